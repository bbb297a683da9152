/*
 * Builds and grows the name table. Interned names sit in an open-addressed slot array kept at most
 * half full, and the lowered keys of tokens go into blocks handed out in order. WithKeywords fills
 * a table from the keyword rows, giving each register a two-word value form and a one-word address
 * form.
 */
#include "core/language/nametable.h"

#include <cstring>

#include "core/language/encoding.h"
#include "core/language/keywords.h"

const char* NameTable::LoweredCopy(const char* text, std::size_t length) {
  if (length > freeLength_) {
    // Blocks are at least 16384 bytes, and a longer name gets a block of exactly its length;
    // whatever was left in the previous block is never used again.
    const std::size_t size = length > 16384 ? length : 16384;
    blocks_.emplace_back(new char[size]);
    free_ = blocks_.back().get();
    freeLength_ = size;
  }
  char* key = free_;
  for (std::size_t k = 0; k < length; ++k) key[k] = scanner::ToLower(text[k]);
  free_ += length;
  freeLength_ -= length;
  return key;
}

std::int32_t NameTable::Add(const char* text, std::size_t length, scanner::NameKey key, std::size_t at) {
  entries_.push_back(Entry{text, key.tail, static_cast<std::uint32_t>(length), key.hash, 0, 0, 0, 0, 0});
  const std::int32_t index = static_cast<std::int32_t>(entries_.size() - 1);
  // With 64 slots, entries 1 to 32 go straight into the probed slot. The 33rd doubles the table to
  // 128 slots, and Rehash places all 33 entries again, so `at` is then unused.
  if (entries_.size() * 2 <= slots_.size()) {
    slots_[at] = index + 1;
  } else {
    Rehash(slots_.size() * 2);  // places the new entry too
  }
  return index;
}

void NameTable::Rehash(std::size_t slots) {
  slots_.assign(slots, 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    std::size_t free = entries_[k].hash & mask;
    while (slots_[free] != 0) free = (free + 1) & mask;
    slots_[free] = static_cast<std::int32_t>(k) + 1;
  }
}

void NameTable::Reserve(std::size_t names) {
  entries_.reserve(names);
  std::size_t slots = slots_.size();
  while (slots < names * 2) slots *= 2;
  if (slots != slots_.size()) Rehash(slots);
}

NameTable NameTable::WithKeywords() {
  // The address forms ("aim'") need texts of their own that live as long as
  // the program.
  static const std::vector<std::string> addressForms = [] {
    std::vector<std::string> forms;
    for (const SYMBOL& row : Symbols)
      if (row.name != nullptr && bytecode::IsRegister(row.value))
        forms.push_back(std::string(row.name) + "'");
    return forms;
  }();
  NameTable table;
  std::size_t form = 0;
  for (const SYMBOL& row : Symbols) {
    if (row.name == nullptr) continue;  // the empty rows name nothing
    const std::int32_t name = table.Intern(row.name, std::strlen(row.name));
    table[name].value = row.value;
    if (bytecode::IsRegister(row.value)) {
      // The value form reads the register; the address form is the register.
      table[name].symbolWords = 2;
      table[name].followOn = bytecode::kRecall;
      // addressForms was built by the same walk over Symbols with the same tests, so the form-th
      // entry belongs to this row.
      const std::string& address = addressForms[form++];
      const std::int32_t a = table.Intern(address.c_str(), address.size());
      table[a].symbolWords = 1;
      table[a].value = row.value;
    } else {
      table[name].symbolWords = 1;
    }
  }
  return table;
}
