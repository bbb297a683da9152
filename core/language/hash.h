// HashTable<K, V>: a fixed-size chained hash table of 83 LinkList buckets.
//
// K holds its own key of type V and supplies:
//   - a constructor K(V) making an element that carries only the key,
//   - `unsigned Hash(unsigned buckets) const` (an absent key hashes to 0),
//   - `operator==` comparing keys.
// A key occurs at most once in a table. Each element is copied into its node.
#pragma once

#include "core/language/linklist.h"

template <typename K, typename V>
class HashTable {
 public:
  static constexpr unsigned kBuckets = 83;

  // False when an element with an equal key is present (nothing is inserted)
  // or when the node cannot be allocated.
  bool InsertItem(const K& item) {
    LinkList<K>& bucket = buckets[item.Hash(kBuckets)];
    for (bucket.first(); bucket.is_item(); bucket.next())
      if (bucket.get_data() == item) return false;
    return bucket.list_insert(item);
  }

  // The stored element whose key equals `key`, or nullptr. The bucket's cursor
  // is left on the element found, or restored when nothing is found.
  K* FindItem(V key) {
    const K probe(key);
    LinkList<K>& bucket = buckets[probe.Hash(kBuckets)];
    const auto mark = bucket.mark_cursor();
    for (bucket.first(); bucket.is_item(); bucket.next())
      if (bucket.get_data() == probe) return &bucket.get_data();
    bucket.restore_cursor(mark);
    return nullptr;
  }

  void Empty() {
    for (LinkList<K>& bucket : buckets) bucket.list_clear();
  }

  // The number of elements in all buckets.
  unsigned long Count() const {
    unsigned long n = 0;
    for (const LinkList<K>& bucket : buckets) n += bucket.list_length();
    return n;
  }

 private:
  LinkList<K> buckets[kBuckets];
};
