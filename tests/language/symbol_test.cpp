/*
 * Checks Symbol, a key with value and followOn fields, and a HashTable of Symbols. The hash
 * weights each byte by its index and sums the bytes as signed values wrapped to 32 bits. So the
 * first byte never counts, and every one-byte key lands in bucket 0. ReferenceHash restates that
 * rule for comparison. Symbol keeps its own copy of its key and compares by key alone; the table
 * refuses a second equal key, finds keys case-sensitively and returns the stored element.
 */
#include "core/language/symbol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/language/hash.h"

namespace {

// The hash as the game has always computed it: sum of index * signed byte,
// wrapped to 32 bits, read unsigned.
unsigned ReferenceHash(const std::string& key, unsigned buckets) {
  // Summing in 64 bits and then truncating gives the same value as a 32-bit sum that wraps,
  // without signed overflow.
  int64_t sum = 0;
  for (std::size_t i = 0; i < key.size(); ++i)
    sum += static_cast<int64_t>(i) * static_cast<signed char>(key[i]);
  return static_cast<uint32_t>(static_cast<uint64_t>(sum)) % buckets;
}

TEST(SymbolHash, KnownValues) {
  EXPECT_EQ(Symbol("ab").Hash(83), 15u);  // 1 * 'b' = 98, 98 mod 83
  EXPECT_EQ(Symbol("a").Hash(83), 0u);    // the first character never counts
  EXPECT_EQ(Symbol("z").Hash(83), 0u);
  EXPECT_EQ(Symbol().Hash(83), 0u);  // absent key
  EXPECT_EQ(Symbol(SYMBOL{0, nullptr}).Hash(83), 0u);
  EXPECT_EQ(Symbol("").Hash(83), 0u);
}

TEST(SymbolHash, HighBytesCountAsNegative) {
  // 1 * (signed char)0xFF = -1, read as 4294967295.
  EXPECT_EQ(Symbol("a\xff").Hash(83), 4294967295u % 83);
  EXPECT_EQ(Symbol("a\xff").Hash(83), ReferenceHash("a\xff", 83));
}

TEST(SymbolHash, LongKeysWrapWithoutOverflow) {
  // Large enough that the sum passes 2^31 and wraps.
  std::string big(9000, '\x7f');
  std::string negative(9000, '\x80');
  for (const std::string& key : {big, negative}) {
    EXPECT_EQ(Symbol(key.c_str()).Hash(83), ReferenceHash(key, 83));
    // 1000 buckets as well as 83, so the wrapped 32-bit value must match for more than one table
    // size.
    EXPECT_EQ(Symbol(key.c_str()).Hash(1000), ReferenceHash(key, 1000));
  }
}

TEST(Symbol, ConstructorsAndSetters) {
  Symbol empty;
  EXPECT_EQ(empty.key(), nullptr);
  EXPECT_EQ(empty.value, 0);
  EXPECT_EQ(empty.followOn, 0);

  Symbol row(SYMBOL{0x7900001A, "aim"});
  EXPECT_STREQ(row.key(), "aim");
  EXPECT_EQ(row.value, 0x7900001A);
  EXPECT_EQ(row.followOn, 0);

  Symbol full("loop", 2000000001, -1);
  // SetKey replaces the key and resets value and followOn to 0, while Set gives all three at once.
  full.SetKey("next");
  EXPECT_STREQ(full.key(), "next");
  EXPECT_EQ(full.value, 0);
  EXPECT_EQ(full.followOn, 0);
  full.Set("x", 1, 2);
  EXPECT_STREQ(full.key(), "x");
  EXPECT_EQ(full.value, 1);
  EXPECT_EQ(full.followOn, 2);

  // Assigning a SYMBOL row takes its key and value and resets followOn to 0.
  full = SYMBOL{5, nullptr};
  EXPECT_EQ(full.key(), nullptr);
  EXPECT_EQ(full.value, 5);
  EXPECT_EQ(full.followOn, 0);
}

TEST(Symbol, CopiesOwnTheirKey) {
  char buffer[] = "label";
  // The constructor copies the characters, so changing the buffer afterwards leaves the key as it
  // was.
  Symbol a(buffer, 1, 2);
  buffer[0] = 'X';
  EXPECT_STREQ(a.key(), "label");
  Symbol b(a);
  a.SetKey("other");
  EXPECT_STREQ(b.key(), "label");
  EXPECT_EQ(b.followOn, 2);
  // Assigning a symbol to itself must keep its key and fields intact.
  b = b;  // self-assignment keeps everything
  EXPECT_STREQ(b.key(), "label");
  Symbol c;
  c = b;
  EXPECT_STREQ(c.key(), "label");
  EXPECT_EQ(c.value, 1);
}

TEST(Symbol, EqualityComparesKeysOnly) {
  EXPECT_TRUE(Symbol() == Symbol());
  // A null key equals only another null key, never the empty string; keys match by exact
  // characters, so case and the trailing quote both count.
  EXPECT_FALSE(Symbol() == Symbol(""));
  EXPECT_TRUE(Symbol("") == Symbol(""));
  EXPECT_TRUE(Symbol("aim", 1, 2) == Symbol("aim", 3, 4));
  EXPECT_FALSE(Symbol("aim") == Symbol("Aim"));
  EXPECT_FALSE(Symbol("aim") == Symbol("aim'"));
}

TEST(HashTable, InsertRefusesEqualKeyAndKeepsFirst) {
  HashTable<Symbol, const char*> table;
  EXPECT_TRUE(table.InsertItem(Symbol("loop", 1, 2)));
  // The second insert with an equal key returns false and changes nothing: the first value and
  // followOn stay.
  EXPECT_FALSE(table.InsertItem(Symbol("loop", 7, 8)));
  Symbol* found = table.FindItem("loop");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->value, 1);
  EXPECT_EQ(found->followOn, 2);
  EXPECT_EQ(table.Count(), 1u);
}

TEST(HashTable, FindIsCaseSensitiveAndReturnsStoredElement) {
  HashTable<Symbol, const char*> table;
  table.InsertItem(Symbol("speed", 3, 0));
  EXPECT_EQ(table.FindItem("Speed"), nullptr);
  EXPECT_EQ(table.FindItem("spee"), nullptr);
  Symbol* found = table.FindItem("speed");
  ASSERT_NE(found, nullptr);
  // FindItem returns a pointer into the table, so writing through it changes what later finds see.
  found->followOn = 9;  // changes the stored element itself
  EXPECT_EQ(table.FindItem("speed")->followOn, 9);
}

TEST(HashTable, CollidingKeysShareABucket) {
  // Every one-character key hashes to bucket 0.
  HashTable<Symbol, const char*> table;
  for (char c = 'a'; c <= 'z'; ++c) {
    const char key[2] = {c, '\0'};
    ASSERT_TRUE(table.InsertItem(Symbol(key, c, 0)));
  }
  // A symbol with a null key can be stored once; a second one is refused as equal.
  ASSERT_TRUE(table.InsertItem(Symbol(SYMBOL{0, nullptr})));
  EXPECT_FALSE(table.InsertItem(Symbol(SYMBOL{0, nullptr})));  // a second absent key
  for (char c = 'a'; c <= 'z'; ++c) {
    const char key[2] = {c, '\0'};
    Symbol* found = table.FindItem(key);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, c);
  }
  // 26 letters plus the null key share one bucket, yet each letter is found by its own key.
  EXPECT_EQ(table.Count(), 27u);
}

TEST(HashTable, EmptyForgetsEveryKey) {
  HashTable<Symbol, const char*> table;
  const char* keys[] = {"a", "ab", "aim'", "start", "x:y"};
  for (const char* k : keys) ASSERT_TRUE(table.InsertItem(Symbol(k)));
  table.Empty();
  EXPECT_EQ(table.Count(), 0u);
  for (const char* k : keys) EXPECT_EQ(table.FindItem(k), nullptr);
  // After Empty the keys are free again, so every insert succeeds.
  for (const char* k : keys) EXPECT_TRUE(table.InsertItem(Symbol(k)));
}

}  // namespace
