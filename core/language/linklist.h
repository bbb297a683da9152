// LinkList<T>: a doubly linked list that carries one built-in cursor.
//
// The list is walked, read, extended and shrunk through its one cursor:
//   - list_insert links the new node directly after the cursor (as the head
//     when there is no cursor) and leaves the cursor on the new node;
//   - list_remove destroys the node at the cursor and moves the cursor to its
//     successor, else its predecessor, else to none.
// The arena's munition loop relies on this movement. The list owns its nodes
// and holds each element by value (a copy made on insertion). A removed node
// is kept for the next insertion, so a list that shrinks and grows again
// allocates only beyond the most nodes it held since it was last cleared;
// list_clear gives every node back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace linklist_detail {
// Using a list without a cursor where one is needed is a programming error;
// it stops the program in every build, never reads through a null node.
[[noreturn]] inline void AssertionFailed(const char* condition) {
  std::fprintf(stderr, "linklist: assertion \"%s\" failed\n", condition);
  std::abort();
}
}  // namespace linklist_detail

#define GX_LINKLIST_ASSERT(cond) ((cond) ? static_cast<void>(0) : linklist_detail::AssertionFailed(#cond))

template <typename T>
class LinkList {
 public:
  LinkList() = default;
  ~LinkList() { list_clear(); }

  // A copy holds copies of the elements, with its cursor at the same index.
  LinkList(const LinkList& other) { CopyFrom(other); }
  LinkList& operator=(const LinkList& other) {
    if (this != &other) {
      list_clear();
      CopyFrom(other);
    }
    return *this;
  }
  LinkList(LinkList&& other) noexcept { Steal(other); }
  LinkList& operator=(LinkList&& other) noexcept {
    if (this != &other) {
      list_clear();
      Steal(other);
    }
    return *this;
  }

  void first() { cursor = head; }
  void next() {
    if (cursor != nullptr) cursor = cursor->next;
  }
  void prev() {
    if (cursor != nullptr) cursor = cursor->prev;
  }
  bool is_item() const { return cursor != nullptr; }
  // Moves the cursor on past the elements for which passed(element) is true:
  // next() while is_item() and passed(get_data()).
  template <typename Passed>
  void skip(Passed passed) {
    Node* node = cursor;
    while (node != nullptr && passed(static_cast<const T&>(node->data))) node = node->next;
    cursor = node;
  }
  bool is_prev_item() const { return cursor != nullptr && cursor->prev != nullptr; }

  T& get_data() {
    GX_LINKLIST_ASSERT(is_item());
    return cursor->data;
  }
  const T& get_data() const {
    GX_LINKLIST_ASSERT(is_item());
    return cursor->data;
  }

  // False only when no node is kept and none can be allocated; the list is
  // then unchanged.
  bool list_insert(const T& item) {
    Node* node = spare;
    if (node != nullptr) {
      ::new (static_cast<void*>(&node->data)) T(item);
      spare = node->next;
      node->next = nullptr;
    } else {
      try {
        node = new Node(item);
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
    if (cursor == nullptr) {
      node->next = head;
      if (head != nullptr) head->prev = node;
      head = node;
      if (tail == nullptr) tail = node;
    } else {
      node->prev = cursor;
      node->next = cursor->next;
      if (cursor->next != nullptr)
        cursor->next->prev = node;
      else
        tail = node;
      cursor->next = node;
    }
    cursor = node;
    ++count;
    return true;
  }

  bool list_head_insert(const T& item) {
    cursor = nullptr;
    return list_insert(item);
  }

  void list_remove() {
    GX_LINKLIST_ASSERT(is_item());
    Node* node = cursor;
    if (node->prev != nullptr)
      node->prev->next = node->next;
    else
      head = node->next;
    if (node->next != nullptr)
      node->next->prev = node->prev;
    else
      tail = node->prev;
    cursor = node->next != nullptr ? node->next : node->prev;
    node->data.~T();
    node->prev = nullptr;
    node->next = spare;
    spare = node;
    --count;
  }

  // Removes every element and frees every node, the kept ones included.
  void list_clear() {
    while (head != nullptr) {
      cursor = head;
      list_remove();
    }
    cursor = nullptr;
    while (spare != nullptr) delete std::exchange(spare, spare->next);
  }

  unsigned long list_length() const { return count; }

  // An opaque mark of the cursor's node, to put the cursor back after a walk.
  // Valid while that node stays in the list.
  class Mark {
    friend class LinkList;
    const void* node = nullptr;
  };
  Mark mark_cursor() const {
    Mark m;
    m.node = cursor;
    return m;
  }
  void restore_cursor(Mark m) { cursor = static_cast<Node*>(const_cast<void*>(m.node)); }

 private:
  // A kept node holds no element: data lives from insertion to removal.
  struct Node {
    explicit Node(const T& item) : data(item) {}
    ~Node() {}
    union {
      T data;
    };
    Node* next = nullptr;
    Node* prev = nullptr;
  };

  void CopyFrom(const LinkList& other) {
    Node* mark = nullptr;
    for (Node* n = other.head; n != nullptr; n = n->next) {
      cursor = tail;
      if (!list_insert(n->data)) break;
      if (n == other.cursor) mark = cursor;
    }
    cursor = mark;
  }
  void Steal(LinkList& other) {
    spare = std::exchange(other.spare, nullptr);
    head = std::exchange(other.head, nullptr);
    tail = std::exchange(other.tail, nullptr);
    cursor = std::exchange(other.cursor, nullptr);
    count = std::exchange(other.count, 0);
  }

  Node* head = nullptr;
  Node* tail = nullptr;
  Node* cursor = nullptr;
  // Removed nodes kept for reuse, linked through next.
  Node* spare = nullptr;
  unsigned long count = 0;
};
