/*
 * Checks the keyword table Symbols against a fixed order and against sample word values, then
 * checks the lookups from a number back to its keyword and the enum numbers that name operators
 * and registers. Operators and registers share one table, with the operators first. Synonyms are
 * separate rows carrying the same word, so for a shared number the earlier row is the keyword that
 * OperatorKeyword, RegisterKeyword and WordKeyword return. Two numbers, OP_70 and REG_33, have no
 * row at all.
 */
#include "core/language/keywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/language/encoding.h"

namespace {

// The keywords in table order: operators (a row's synonym directly after
// it), then registers.
const char* const kExpectedOrder[] = {
    "+", "-", "*", "/", "=", "!", "!=", "<", ">", "abs", "chs", "dist", "max", "min", "mod", "sqrt", "and",
    "or", "not", "xor", "eor", "arccos", "arcsin", "arctan", "cos", "cosine", "sin", "sine", "tan", "tangent",
    "drop", "dropall", "duplicate", "dup", "roll", "pull", "if", "ife", "ifg", "ifeg", "call", "jump",
    "return", "flushint", "intoff", "inton", "rti", "setint", "setparam", "store", "sto", "recall", "vstore",
    "vrecall", "fstore", "frecall", "hstore", "hrecall", "beep", "debug", "debugger", "icon", "nop", "print",
    "sound", "swap", "sync", "sendsignal", "END", "srecall", "getparam", "trecall", "arenax", "arenay",
    "<=", ">=", "sign", "^", "setcode",
    // registers
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u",
    "v", "w", "x", "y", "z", "aim", "bottom", "bot", "chronon", "collision", "damage", "doppler", "energy",
    "friend", "id", "signal", "left", "look", "movex", "movey", "radar", "random", "range", "right", "robots",
    "scan", "shield", "speedx", "speedy", "teammates", "top", "wall", "deflection", "fire", "mine", "flame",
    "laser", "glueball", "glue", "paintball", "paint", "reflector", "nearest", "follow", "armor", "bullet",
    "nikpmup", "missile", "grenade", "feedback", "approach", "nuke", "hellbore", "stunner"};

TEST(Keywords, SymbolsRowsInOrderWithTwoEmptyRows) {
  // The table has 156 rows but only 154 expected names: the two extra rows are the null-named,
  // zero-valued rows at the end.
  ASSERT_EQ(Symbols.size(), 156u);
  ASSERT_EQ(std::size(kExpectedOrder), 154u);
  // Row i must hold the i-th expected name, so a reordering, or a synonym moved away from its row,
  // fails here.
  for (std::size_t i = 0; i < 154; ++i) {
    ASSERT_NE(Symbols[i].name, nullptr) << i;
    EXPECT_STREQ(Symbols[i].name, kExpectedOrder[i]) << "row " << i;
  }
  for (std::size_t i = 154; i < 156; ++i) {
    EXPECT_EQ(Symbols[i].name, nullptr);
    EXPECT_EQ(Symbols[i].value, 0);
  }
}

TEST(Keywords, SpotCheckedWords) {
  struct Case {
    const char* keyword;
    Word word;
  } cases[] = {
      {"+", 0x78000000},       {"!=", 0x78000005},      {"eor", 0x78000012},  {"xor", 0x78000012},
      {"dup", 0x7800001B},     {"return", 0x78000023},  {"jump", 0x78000023}, {"sto", 0x7800002A},
      {"recall", 0x7800002B},  {"END", 0x7800003B},     {"^", 0x78000044},    {"setcode", 0x78000045},
      {"a", 0x79000000},       {"z", 0x79000019},       {"aim", 0x7900001A},  {"bot", 0x7900001B},
      {"energy", 0x79000020},  {"friend", 0x79000022},  {"glue", 0x7900003A}, {"paint", 0x7900003B},
      {"nikpmup", 0x79000041}, {"stunner", 0x79000048},
  };
  // Every row with the keyword is checked, so synonyms such as eor and xor, or return and jump,
  // must carry the same word; a keyword missing from the table fails through found.
  for (const Case& c : cases) {
    bool found = false;
    for (const SYMBOL& row : Symbols)
      if (row.name != nullptr && std::string(row.name) == c.keyword) {
        EXPECT_EQ(row.value, c.word) << c.keyword;
        found = true;
      }
    EXPECT_TRUE(found) << c.keyword;
  }
}

TEST(Keywords, EveryNumberButTheTwoUnnamedHasAKeyword) {
  // A set keeps each distinct word once: 154 named rows give 70 + 72 = 142 distinct words, so 12
  // rows are synonyms of another row.
  std::set<Word> words;
  for (const SYMBOL& row : Symbols)
    if (row.name != nullptr) words.insert(row.value);
  for (int n = 0; n < bytecode::kOperatorCount; ++n)
    EXPECT_EQ(words.count(bytecode::OperatorWord(n)), n == OP_70 ? 0u : 1u) << "operator " << n;
  for (int n = 0; n < bytecode::kRegisterCount; ++n)
    EXPECT_EQ(words.count(bytecode::RegisterWord(n)), n == REG_33 ? 0u : 1u) << "register " << n;
  // The distinct words must number exactly 70 operators plus 72 registers, so a single named row
  // with any other word would fail.
  EXPECT_EQ(words.size(), 70u + 72u);
}

TEST(Keywords, FirstKeywordOfANumber) {
  // OP_DUP has the rows duplicate and dup, and the earlier row, duplicate, is returned; jump is
  // likewise returned over return, which shares its word.
  EXPECT_STREQ(OperatorKeyword(OP_DUP), "duplicate");
  EXPECT_STREQ(OperatorKeyword(OP_JUMP), "jump");
  EXPECT_STREQ(OperatorKeyword(OP_END), "END");
  EXPECT_EQ(OperatorKeyword(OP_70), nullptr);
  // -1 and 71 name no row and give nullptr, as the unnamed OP_70 does.
  EXPECT_EQ(OperatorKeyword(71), nullptr);
  EXPECT_EQ(OperatorKeyword(-1), nullptr);
  EXPECT_STREQ(RegisterKeyword(REG_BOTTOM), "bottom");
  EXPECT_STREQ(RegisterKeyword(REG_STUNNER), "stunner");
  EXPECT_EQ(RegisterKeyword(REG_33), nullptr);
  EXPECT_EQ(RegisterKeyword(73), nullptr);
  EXPECT_STREQ(WordKeyword(bytecode::kRecall), "recall");
  EXPECT_STREQ(WordKeyword(bytecode::RegisterWord(REG_AIM)), "aim");
  // 5 is neither an operator word nor a register word, so WordKeyword finds no row.
  EXPECT_EQ(WordKeyword(5), nullptr);
}

TEST(Keywords, EnumNumbersMatchTheBytecode) {
  // The enum numbers fed to OperatorWord must land on the bytecode constants; the literal numbers
  // below pin a few entries, so a shifted enum shows up.
  EXPECT_EQ(bytecode::OperatorWord(OP_RECALL), bytecode::kRecall);
  EXPECT_EQ(bytecode::OperatorWord(OP_STORE), bytecode::kStore);
  EXPECT_EQ(bytecode::OperatorWord(OP_END), bytecode::kEnd);
  EXPECT_EQ(OP_SETINT, 40);
  EXPECT_EQ(OP_SENDSIGNAL, 58);
  EXPECT_EQ(OP_POWER, 68);
  EXPECT_EQ(REG_FRIEND, 34);
  EXPECT_EQ(REG_WALL, 52);
  EXPECT_EQ(REG_HELLBORE, 71);
}

}  // namespace
