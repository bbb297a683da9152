#include "core/language/linklist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The elements from head to tail, and the element under the cursor ("-" for none).
std::vector<int> Contents(LinkList<int>& list) {
  std::vector<int> out;
  for (list.first(); list.is_item(); list.next()) out.push_back(list.get_data());
  return out;
}

LinkList<int> ListOf(std::initializer_list<int> values) {
  LinkList<int> list;
  for (int v : values) list.list_insert(v);  // the cursor stays on the tail
  return list;
}

// Moves the cursor to the element at index (from 0).
void Seek(LinkList<int>& list, int index) {
  list.first();
  for (int i = 0; i < index; ++i) list.next();
}

TEST(LinkList, NewListIsEmptyWithoutCursor) {
  LinkList<int> list;
  EXPECT_EQ(list.list_length(), 0u);
  EXPECT_FALSE(list.is_item());
  list.first();
  EXPECT_FALSE(list.is_item());
}

TEST(LinkList, NextAndPrevWithoutCursorDoNothing) {
  LinkList<int> list = ListOf({1, 2});
  list.first();
  list.next();
  list.next();
  ASSERT_FALSE(list.is_item());
  list.next();
  EXPECT_FALSE(list.is_item());
  list.prev();
  EXPECT_FALSE(list.is_item());
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
}

TEST(LinkList, InsertIntoEmptyListMakesHeadAndTail) {
  LinkList<int> list;
  ASSERT_TRUE(list.list_insert(7));
  ASSERT_TRUE(list.is_item());
  EXPECT_EQ(list.get_data(), 7);
  EXPECT_FALSE(list.is_prev_item());
  list.next();
  EXPECT_FALSE(list.is_item());
  EXPECT_EQ(list.list_length(), 1u);
}

TEST(LinkList, InsertLinksAfterCursorAndMovesOntoNewNode) {
  LinkList<int> list = ListOf({1, 2, 3});
  EXPECT_EQ(list.get_data(), 3);  // appending leaves the cursor on the tail

  list.first();
  ASSERT_TRUE(list.list_insert(9));
  EXPECT_EQ(list.get_data(), 9);
  EXPECT_TRUE(list.is_prev_item());
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 9, 2, 3}));
  EXPECT_EQ(list.list_length(), 4u);

  // Without a cursor the new node becomes the head.
  ASSERT_FALSE(list.is_item());
  list.list_insert(0);
  EXPECT_FALSE(list.is_prev_item());
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 9, 2, 3}));
}

TEST(LinkList, HeadInsertAlwaysMakesNewHead) {
  LinkList<int> list = ListOf({1, 2, 3});
  Seek(list, 1);
  ASSERT_TRUE(list.list_head_insert(5));
  EXPECT_EQ(list.get_data(), 5);
  EXPECT_FALSE(list.is_prev_item());
  EXPECT_EQ(Contents(list), (std::vector<int>{5, 1, 2, 3}));
}

TEST(LinkList, RemoveMovesCursorToSuccessorElsePredecessor) {
  struct Case {
    std::initializer_list<int> values;
    int cursor;
    std::vector<int> after;
    int cursorAfter;  // -1: no cursor
  } cases[] = {
      {{1, 2, 3}, 1, {1, 3}, 3},
      {{1, 2, 3}, 2, {1, 2}, 2},
      {{1, 2, 3}, 0, {2, 3}, 2},
      {{1}, 0, {}, -1},
  };
  for (const Case& c : cases) {
    LinkList<int> list = ListOf(c.values);
    Seek(list, c.cursor);
    list.list_remove();
    if (c.cursorAfter < 0) {
      EXPECT_FALSE(list.is_item());
    } else {
      ASSERT_TRUE(list.is_item());
      EXPECT_EQ(list.get_data(), c.cursorAfter);
    }
    EXPECT_EQ(list.list_length(), c.after.size());
    EXPECT_EQ(Contents(list), c.after);
  }
}

TEST(LinkList, RemoveTailKeepsTailLinkForAppending) {
  LinkList<int> list = ListOf({1, 2, 3});
  Seek(list, 2);
  list.list_remove();  // cursor on 2, the new tail
  list.list_insert(4);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 4}));
  // Walking backwards from the tail reaches the head.
  Seek(list, 2);
  std::vector<int> back;
  for (; list.is_item(); list.prev()) back.push_back(list.get_data());
  EXPECT_EQ(back, (std::vector<int>{4, 2, 1}));
}

TEST(LinkList, RemoveWhileWalkingVisitsEveryElementOnce) {
  // The munition loop's pattern: remove the current element, or step on.
  LinkList<int> list = ListOf({1, 2, 3, 4, 5, 6});
  std::vector<int> visited;
  list.first();
  while (list.is_item()) {
    int v = list.get_data();
    visited.push_back(v);
    if (v % 2 == 0) {
      list.list_remove();
      if (v == 6) break;  // the tail's removal leaves the cursor on its predecessor
    } else {
      list.next();
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 3, 5}));
}

// skip passes exactly what next() would while the test holds: from every
// place, for every threshold, stopping on the first element that fails it
// (checked: stopping one late, testing from the successor).
TEST(LinkList, SkipStopsOnTheFirstElementThatFailsTheTest) {
  LinkList<int> list = ListOf({5, 1, 4, 1, 9});
  for (int start = 0; start <= 5; ++start)
    for (int below = 0; below <= 10; ++below) {
      Seek(list, start);
      int expected = start;
      while (expected < 5 && list.get_data() < below) {
        list.next();
        ++expected;
      }
      const bool ends = !list.is_item();
      const int stop = ends ? 0 : list.get_data();
      Seek(list, start);
      int tested = 0;
      list.skip([below, &tested](const int& v) {
        ++tested;
        return v < below;
      });
      ASSERT_EQ(list.is_item(), !ends) << start << " " << below;
      if (!ends) {
        ASSERT_EQ(list.get_data(), stop) << start << " " << below;
        ASSERT_EQ(tested, expected - start + 1) << start << " " << below;
      } else {
        ASSERT_EQ(tested, 5 - start) << start << " " << below;
      }
    }
  EXPECT_EQ(Contents(list), (std::vector<int>{5, 1, 4, 1, 9}));
}

TEST(LinkList, ClearEmptiesAndDropsCursor) {
  LinkList<std::string> list;
  list.list_insert("a");
  list.list_insert("b");
  list.list_clear();
  EXPECT_EQ(list.list_length(), 0u);
  EXPECT_FALSE(list.is_item());
  list.first();
  EXPECT_FALSE(list.is_item());
  list.list_insert("c");
  EXPECT_EQ(list.list_length(), 1u);
}

TEST(LinkList, CopyIsDeepAndKeepsCursorIndex) {
  LinkList<std::string> list;
  list.list_insert("a");
  list.list_insert("b");
  list.list_insert("c");
  list.first();
  list.next();
  LinkList<std::string> copy(list);
  ASSERT_TRUE(copy.is_item());
  EXPECT_EQ(copy.get_data(), "b");
  copy.get_data() = "changed";
  EXPECT_EQ(list.get_data(), "b");
  EXPECT_EQ(copy.list_length(), 3u);
}

TEST(LinkList, RemovedNodeIsReusedAndItsElementDestroyedAtOnce) {
  LinkList<std::shared_ptr<int>> list;
  auto first = std::make_shared<int>(1);
  list.list_insert(first);
  list.list_insert(std::make_shared<int>(2));
  list.first();
  const void* node = &list.get_data();
  list.list_remove();
  EXPECT_EQ(first.use_count(), 1);  // not kept alive by the kept node
  ASSERT_TRUE(list.list_insert(std::make_shared<int>(3)));
  EXPECT_EQ(&list.get_data(), node);
  std::vector<int> values;
  for (list.first(); list.is_item(); list.next()) values.push_back(*list.get_data());
  EXPECT_EQ(values, (std::vector<int>{2, 3}));
  // Removed and kept nodes go with a clear; the list works on.
  list.first();
  list.list_remove();
  list.list_clear();
  EXPECT_EQ(list.list_length(), 0u);
  list.list_insert(first);
  EXPECT_EQ(first.use_count(), 2);
  LinkList<std::shared_ptr<int>> moved(std::move(list));
  moved.first();
  moved.list_remove();
  EXPECT_EQ(first.use_count(), 1);
}

TEST(LinkListDeathTest, DataWithoutCursorStops) {
  LinkList<int> list;
  EXPECT_DEATH(list.get_data(), "is_item\\(\\)");
  EXPECT_DEATH(list.list_remove(), "is_item\\(\\)");
}

}  // namespace
