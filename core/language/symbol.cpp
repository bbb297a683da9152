/*
 * Holds one compiler table entry. Every constructor and setter passes the key through AssignKey,
 * which records separately whether a key exists, so a null key and an empty key stay distinct.
 * Hash and operator== check that flag before they read the text.
 */
#include "core/language/symbol.h"

#include <cstring>

Symbol::Symbol(const char* key) { AssignKey(key); }

Symbol::Symbol(const char* key, Word value, Word followOn) : value(value), followOn(followOn) {
  AssignKey(key);
}

Symbol::Symbol(const SYMBOL& row) : value(row.value) { AssignKey(row.name); }

Symbol& Symbol::operator=(const SYMBOL& row) {
  AssignKey(row.name);
  value = row.value;
  followOn = 0;
  return *this;
}

void Symbol::Set(const char* key, Word newValue, Word newFollowOn) {
  AssignKey(key);
  value = newValue;
  followOn = newFollowOn;
}

void Symbol::SetKey(const char* key) {
  AssignKey(key);
  value = 0;
  followOn = 0;
}

void Symbol::AssignKey(const char* key) {
  hasKey_ = key != nullptr;
  if (hasKey_)
    key_.assign(key);
  else
    key_.clear();
}

unsigned Symbol::Hash(unsigned buckets) const {
  if (!hasKey_ || buckets == 0) return 0;
  // Unsigned accumulation gives the same wrapped 32-bit sum without signed
  // overflow.
  UWord sum = 0;
  UWord index = 0;
  for (char ch : key_) {
    // Each char is sign-extended, so a byte above 0x7F lowers the sum. Example: "ab" with 10
    // buckets gives 0·97 + 1·98 = 98, and the result is 8.
    sum += index * static_cast<UWord>(static_cast<int32_t>(static_cast<signed char>(ch)));
    ++index;
  }
  return sum % buckets;
}

bool operator==(const Symbol& a, const Symbol& b) {
  if (!a.HasKey() || !b.HasKey()) return a.HasKey() == b.HasKey();
  return std::strcmp(a.key(), b.key()) == 0;
}
