// The names of one compilation (an internal header of core/language): every
// keyword, define and label, each stored once and found by a hash of its
// whole text. A name can be a symbol (a keyword, a register form or a define:
// the words it compiles to) and a label at the same time; symbols are looked
// up first, as the compiler has always done.
//
// Names are interned: every distinct text gets one entry whose index stays
// valid while the table lives, so a token looked up once in the first pass
// needs no second lookup later. Keys are compared byte for byte: a token is
// looked up lowered (InternToken), a define's name and value as written
// (Intern), so "Aim" never finds "aim".
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/language/scanner.h"
#include "core/word.h"

class NameTable {
 public:
  struct Entry {
    const char* text;    // the key: static, in the source, or in blocks_
    std::uint64_t tail;  // see scanner::NameKey
    std::uint32_t length;
    std::uint32_t hash;
    std::uint32_t uses;        // tokens that name it (label definitions aside)
    std::uint8_t symbolWords;  // 0: no symbol; else the words it compiles to (1 or 2)
    Word value;                // the first word
    Word followOn;             // the second word of a two-word symbol
    Word placeholder;          // 0: no label of this name; else its placeholder
  };

  NameTable() = default;
  // A copy shares the lowered keys of `other` (it makes none of its own
  // until it interns a new token): `other` must outlive it. Every
  // compilation starts from a copy of the keyword table, which lives as long
  // as the program.
  NameTable(const NameTable& other) : entries_(other.entries_), slots_(other.slots_) {}
  NameTable& operator=(const NameTable&) = delete;
  NameTable(NameTable&&) = default;

  // A table holding the keywords: operators, registers' value forms (two
  // words: the register, then recall) and address forms (the register).
  static NameTable WithKeywords();

  // Room for about `names` names without growing.
  void Reserve(std::size_t names);

  // The entry of text[0, length) as written, made (neither symbol nor label)
  // when there is none. The text must outlive the table.
  std::int32_t Intern(const char* text, std::size_t length) {
    const scanner::NameKey key = scanner::KeyOf(text, length);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
      const std::int32_t slot = slots_[at];
      if (slot == 0) return Add(text, length, key, at);
      const Entry& e = entries_[static_cast<std::size_t>(slot - 1)];
      if (e.tail == key.tail && e.hash == key.hash && e.length == length &&
          (length <= 8 || std::char_traits<char>::compare(e.text, text, length) == 0))
        return slot - 1;
    }
  }

  // The entry of a token's text lowered, given the tail the scanner found
  // (see scanner::NameKey); made when there is none, its key then a lowered
  // copy.
  std::int32_t InternToken(const char* text, std::size_t length, std::uint64_t tail) {
    const scanner::NameKey key = scanner::FinishKey<true>(text, length, tail);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
      const std::int32_t slot = slots_[at];
      if (slot == 0) return Add(LoweredCopy(text, length), length, key, at);
      const Entry& e = entries_[static_cast<std::size_t>(slot - 1)];
      if (e.tail == key.tail && e.hash == key.hash && e.length == length &&
          (length <= 8 || EqualsLowered(e.text, text, length)))
        return slot - 1;
    }
  }

  Entry& operator[](std::int32_t index) { return entries_[static_cast<std::size_t>(index)]; }
  const Entry& operator[](std::int32_t index) const { return entries_[static_cast<std::size_t>(index)]; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  static bool EqualsLowered(const char* key, const char* text, std::size_t length) {
    for (std::size_t k = 0; k < length; ++k)
      if (static_cast<unsigned char>(key[k]) != scanner::kLower[static_cast<unsigned char>(text[k])])
        return false;
    return true;
  }
  const char* LoweredCopy(const char* text, std::size_t length);
  // Appends an entry and puts it into the free slot `at`.
  std::int32_t Add(const char* text, std::size_t length, scanner::NameKey key, std::size_t at);

  // Twice the slots, every entry placed again.
  void Rehash(std::size_t slots);

  std::vector<Entry> entries_;
  // Open addressing with linear probing: entry index + 1, or 0 for a free
  // slot; at most half full, its size a power of two.
  std::vector<std::int32_t> slots_ = std::vector<std::int32_t>(64, 0);
  // The lowered keys of tokens, in blocks that never move.
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t freeLength_ = 0;
};
