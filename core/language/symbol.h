// Symbol: an entry of the compiler's tables. It owns its key (the name looked
// up), which may be absent, and carries the first word the name compiles to
// (`value`) and the second (`followOn`, 0 for one-word names). For a label,
// `value` is its placeholder and `followOn` its code address, or -1 while the
// label is only referenced.
#pragma once

#include <string>

#include "core/language/keywords.h"
#include "core/word.h"

class Symbol {
 public:
  Symbol() = default;
  // A null key is an absent key.
  explicit Symbol(const char* key);
  Symbol(const char* key, Word value, Word followOn);
  explicit Symbol(const SYMBOL& row);  // a row without a name gives an absent key

  Symbol& operator=(const SYMBOL& row);

  void Set(const char* key, Word value, Word followOn);
  // Replaces the key; value and followOn become 0.
  void SetKey(const char* key);

  // nullptr when the key is absent.
  const char* key() const { return hasKey_ ? key_.c_str() : nullptr; }
  bool HasKey() const { return hasKey_; }

  // 0 for an absent key; otherwise the sum over the characters of (index from
  // 0) times (character code as a signed 8-bit value), wrapped to 32 bits and
  // taken as unsigned, modulo buckets. The first character never contributes.
  unsigned Hash(unsigned buckets) const;

  Word value = 0;
  Word followOn = 0;

 private:
  void AssignKey(const char* key);

  std::string key_;
  bool hasKey_ = false;
};

// Both keys absent, or both present and equal (case-sensitive).
bool operator==(const Symbol& a, const Symbol& b);
inline bool operator!=(const Symbol& a, const Symbol& b) { return !(a == b); }
