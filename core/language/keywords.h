// The robot language's vocabulary, described once.
//
// GX_OPERATORS and GX_REGISTERS list every operator and register in number
// order with its keyword and its synonym (nullptr where there is none). From
// these two lists come:
//   - the enums `Operator` (OP_...) and `Register` (REG_...), numbers as in
//     the bytecode (operator word = 0x78000000 + n, register word =
//     0x79000000 + n, see encoding.h);
//   - the keyword table `Symbols` (156 rows: every operator keyword in
//     operator order, a row's synonym directly after its keyword, then every
//     register keyword likewise, then two empty rows), which the compiler loads;
//   - OperatorKeyword / RegisterKeyword, the first keyword of a number.
// Operator 70 and register 33 have no keyword: no source text produces them.
// The number column must equal the position in its list (checked below).
#pragma once

#include <array>
#include <cstddef>

#include "core/language/encoding.h"
#include "core/word.h"

// X(ENUM, number, keyword, synonym)
#define GX_OPERATORS(X)                       \
  X(OP_PLUS, 0, "+", nullptr)                 \
  X(OP_MINUS, 1, "-", nullptr)                \
  X(OP_TIMES, 2, "*", nullptr)                \
  X(OP_DIVIDE, 3, "/", nullptr)               \
  X(OP_EQUAL, 4, "=", nullptr)                \
  X(OP_NOTEQUAL, 5, "!", "!=")                \
  X(OP_LESS, 6, "<", nullptr)                 \
  X(OP_GREATER, 7, ">", nullptr)              \
  X(OP_ABS, 8, "abs", nullptr)                \
  X(OP_CHS, 9, "chs", nullptr)                \
  X(OP_DIST, 10, "dist", nullptr)             \
  X(OP_MAX, 11, "max", nullptr)               \
  X(OP_MIN, 12, "min", nullptr)               \
  X(OP_MOD, 13, "mod", nullptr)               \
  X(OP_SQRT, 14, "sqrt", nullptr)             \
  X(OP_AND, 15, "and", nullptr)               \
  X(OP_OR, 16, "or", nullptr)                 \
  X(OP_NOT, 17, "not", nullptr)               \
  X(OP_XOR, 18, "xor", "eor")                 \
  X(OP_ARCCOS, 19, "arccos", nullptr)         \
  X(OP_ARCSIN, 20, "arcsin", nullptr)         \
  X(OP_ARCTAN, 21, "arctan", nullptr)         \
  X(OP_COS, 22, "cos", "cosine")              \
  X(OP_SIN, 23, "sin", "sine")                \
  X(OP_TAN, 24, "tan", "tangent")             \
  X(OP_DROP, 25, "drop", nullptr)             \
  X(OP_DROPALL, 26, "dropall", nullptr)       \
  X(OP_DUP, 27, "duplicate", "dup")           \
  X(OP_ROLL, 28, "roll", nullptr)             \
  X(OP_PULL, 29, "pull", nullptr)             \
  X(OP_IF, 30, "if", nullptr)                 \
  X(OP_IFE, 31, "ife", nullptr)               \
  X(OP_IFG, 32, "ifg", nullptr)               \
  X(OP_IFEG, 33, "ifeg", nullptr)             \
  X(OP_CALL, 34, "call", nullptr)             \
  X(OP_JUMP, 35, "jump", "return")            \
  X(OP_FLUSHINT, 36, "flushint", nullptr)     \
  X(OP_INTOFF, 37, "intoff", nullptr)         \
  X(OP_INTON, 38, "inton", nullptr)           \
  X(OP_RTI, 39, "rti", nullptr)               \
  X(OP_SETINT, 40, "setint", nullptr)         \
  X(OP_SETPARAM, 41, "setparam", nullptr)     \
  X(OP_STORE, 42, "store", "sto")             \
  X(OP_RECALL, 43, "recall", nullptr)         \
  X(OP_VSTORE, 44, "vstore", nullptr)         \
  X(OP_VRECALL, 45, "vrecall", nullptr)       \
  X(OP_FSTORE, 46, "fstore", nullptr)         \
  X(OP_FRECALL, 47, "frecall", nullptr)       \
  X(OP_HSTORE, 48, "hstore", nullptr)         \
  X(OP_HRECALL, 49, "hrecall", nullptr)       \
  X(OP_BEEP, 50, "beep", nullptr)             \
  X(OP_DEBUG, 51, "debug", "debugger")        \
  X(OP_ICON, 52, "icon", nullptr)             \
  X(OP_NOP, 53, "nop", nullptr)               \
  X(OP_PRINT, 54, "print", nullptr)           \
  X(OP_SOUND, 55, "sound", nullptr)           \
  X(OP_SWAP, 56, "swap", nullptr)             \
  X(OP_SYNC, 57, "sync", nullptr)             \
  X(OP_SENDSIGNAL, 58, "sendsignal", nullptr) \
  X(OP_END, 59, "END", nullptr)               \
  X(OP_SRECALL, 60, "srecall", nullptr)       \
  X(OP_GETPARAM, 61, "getparam", nullptr)     \
  X(OP_TRECALL, 62, "trecall", nullptr)       \
  X(OP_ARENAX, 63, "arenax", nullptr)         \
  X(OP_ARENAY, 64, "arenay", nullptr)         \
  X(OP_LESSEQUAL, 65, "<=", nullptr)          \
  X(OP_GREATEREQUAL, 66, ">=", nullptr)       \
  X(OP_SIGN, 67, "sign", nullptr)             \
  X(OP_POWER, 68, "^", nullptr)               \
  X(OP_SETCODE, 69, "setcode", nullptr)       \
  X(OP_70, 70, nullptr, nullptr)

// X(ENUM, number, keyword, synonym). The keyword is the value form; the
// compiler adds the address form (keyword followed by an apostrophe).
#define GX_REGISTERS(X)                        \
  X(REG_A, 0, "a", nullptr)                    \
  X(REG_B, 1, "b", nullptr)                    \
  X(REG_C, 2, "c", nullptr)                    \
  X(REG_D, 3, "d", nullptr)                    \
  X(REG_E, 4, "e", nullptr)                    \
  X(REG_F, 5, "f", nullptr)                    \
  X(REG_G, 6, "g", nullptr)                    \
  X(REG_H, 7, "h", nullptr)                    \
  X(REG_I, 8, "i", nullptr)                    \
  X(REG_J, 9, "j", nullptr)                    \
  X(REG_K, 10, "k", nullptr)                   \
  X(REG_L, 11, "l", nullptr)                   \
  X(REG_M, 12, "m", nullptr)                   \
  X(REG_N, 13, "n", nullptr)                   \
  X(REG_O, 14, "o", nullptr)                   \
  X(REG_P, 15, "p", nullptr)                   \
  X(REG_Q, 16, "q", nullptr)                   \
  X(REG_R, 17, "r", nullptr)                   \
  X(REG_S, 18, "s", nullptr)                   \
  X(REG_T, 19, "t", nullptr)                   \
  X(REG_U, 20, "u", nullptr)                   \
  X(REG_V, 21, "v", nullptr)                   \
  X(REG_W, 22, "w", nullptr)                   \
  X(REG_X, 23, "x", nullptr)                   \
  X(REG_Y, 24, "y", nullptr)                   \
  X(REG_Z, 25, "z", nullptr)                   \
  X(REG_AIM, 26, "aim", nullptr)               \
  X(REG_BOTTOM, 27, "bottom", "bot")           \
  X(REG_CHRONON, 28, "chronon", nullptr)       \
  X(REG_COLLISION, 29, "collision", nullptr)   \
  X(REG_DAMAGE, 30, "damage", nullptr)         \
  X(REG_DOPPLER, 31, "doppler", nullptr)       \
  X(REG_ENERGY, 32, "energy", nullptr)         \
  X(REG_33, 33, nullptr, nullptr)              \
  X(REG_FRIEND, 34, "friend", nullptr)         \
  X(REG_ID, 35, "id", nullptr)                 \
  X(REG_SIGNAL, 36, "signal", nullptr)         \
  X(REG_LEFT, 37, "left", nullptr)             \
  X(REG_LOOK, 38, "look", nullptr)             \
  X(REG_MOVEX, 39, "movex", nullptr)           \
  X(REG_MOVEY, 40, "movey", nullptr)           \
  X(REG_RADAR, 41, "radar", nullptr)           \
  X(REG_RANDOM, 42, "random", nullptr)         \
  X(REG_RANGE, 43, "range", nullptr)           \
  X(REG_RIGHT, 44, "right", nullptr)           \
  X(REG_ROBOTS, 45, "robots", nullptr)         \
  X(REG_SCAN, 46, "scan", nullptr)             \
  X(REG_SHIELD, 47, "shield", nullptr)         \
  X(REG_SPEEDX, 48, "speedx", nullptr)         \
  X(REG_SPEEDY, 49, "speedy", nullptr)         \
  X(REG_TEAMMATES, 50, "teammates", nullptr)   \
  X(REG_TOP, 51, "top", nullptr)               \
  X(REG_WALL, 52, "wall", nullptr)             \
  X(REG_DEFLECTION, 53, "deflection", nullptr) \
  X(REG_FIRE, 54, "fire", nullptr)             \
  X(REG_MINE, 55, "mine", nullptr)             \
  X(REG_FLAME, 56, "flame", nullptr)           \
  X(REG_LASER, 57, "laser", nullptr)           \
  X(REG_GLUEBALL, 58, "glueball", "glue")      \
  X(REG_PAINTBALL, 59, "paintball", "paint")   \
  X(REG_REFLECTOR, 60, "reflector", nullptr)   \
  X(REG_NEAREST, 61, "nearest", nullptr)       \
  X(REG_FOLLOW, 62, "follow", nullptr)         \
  X(REG_ARMOR, 63, "armor", nullptr)           \
  X(REG_BULLET, 64, "bullet", nullptr)         \
  X(REG_NIKPMUP, 65, "nikpmup", nullptr)       \
  X(REG_MISSILE, 66, "missile", nullptr)       \
  X(REG_GRENADE, 67, "grenade", nullptr)       \
  X(REG_FEEDBACK, 68, "feedback", nullptr)     \
  X(REG_APPROACH, 69, "approach", nullptr)     \
  X(REG_NUKE, 70, "nuke", nullptr)             \
  X(REG_HELLBORE, 71, "hellbore", nullptr)     \
  X(REG_STUNNER, 72, "stunner", nullptr)

// Operator numbers: the word of operator n is bytecode::OperatorWord(n).
enum Operator : int {
#define GX_ENUM_ENTRY(name, number, keyword, synonym) name = number,
  GX_OPERATORS(GX_ENUM_ENTRY)
};

// Register numbers: the word of register n is bytecode::RegisterWord(n).
enum Register : int { GX_REGISTERS(GX_ENUM_ENTRY) };
#undef GX_ENUM_ENTRY

// One row of the keyword table: the word a keyword compiles to and the
// keyword as written in source (lowercase, except "END"). A row without a
// name (nullptr) is empty and compiles nothing.
struct SYMBOL {
  Word value;
  const char* name;
};

// One operator's or register's entry in the lists above.
struct KeywordEntry {
  int number;
  const char* keyword;  // nullptr: none
  const char* synonym;  // nullptr: none
};

namespace keywords {

#define GX_KEYWORD_ENTRY(name, number, keyword, synonym) KeywordEntry{number, keyword, synonym},
inline constexpr KeywordEntry kOperators[] = {GX_OPERATORS(GX_KEYWORD_ENTRY)};
inline constexpr KeywordEntry kRegisters[] = {GX_REGISTERS(GX_KEYWORD_ENTRY)};
#undef GX_KEYWORD_ENTRY

static_assert(std::size(kOperators) == bytecode::kOperatorCount, "71 operators");
static_assert(std::size(kRegisters) == bytecode::kRegisterCount, "73 registers");

constexpr bool NumbersInOrder() {
  for (std::size_t i = 0; i < std::size(kOperators); ++i)
    if (kOperators[i].number != static_cast<int>(i)) return false;
  for (std::size_t i = 0; i < std::size(kRegisters); ++i)
    if (kRegisters[i].number != static_cast<int>(i)) return false;
  return true;
}
static_assert(NumbersInOrder(), "each list's number column equals the position");

constexpr std::size_t CountKeywords(const KeywordEntry* list, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) count += (list[i].keyword != nullptr) + (list[i].synonym != nullptr);
  return count;
}

inline constexpr std::size_t kOperatorKeywordCount = CountKeywords(kOperators, std::size(kOperators));
inline constexpr std::size_t kRegisterKeywordCount = CountKeywords(kRegisters, std::size(kRegisters));
static_assert(kOperatorKeywordCount == 79, "79 operator keywords");
static_assert(kRegisterKeywordCount == 75, "75 register keywords");

// Rows of `Symbols`: the keywords, then two empty rows.
inline constexpr std::size_t kSymbolRows = kOperatorKeywordCount + kRegisterKeywordCount + 2;
static_assert(kSymbolRows == 156, "156 rows");

constexpr std::array<SYMBOL, kSymbolRows> BuildSymbols() {
  std::array<SYMBOL, kSymbolRows> rows{};
  std::size_t r = 0;
  for (const KeywordEntry& e : kOperators) {
    if (e.keyword != nullptr) rows[r++] = SYMBOL{bytecode::OperatorWord(e.number), e.keyword};
    if (e.synonym != nullptr) rows[r++] = SYMBOL{bytecode::OperatorWord(e.number), e.synonym};
  }
  for (const KeywordEntry& e : kRegisters) {
    if (e.keyword != nullptr) rows[r++] = SYMBOL{bytecode::RegisterWord(e.number), e.keyword};
    if (e.synonym != nullptr) rows[r++] = SYMBOL{bytecode::RegisterWord(e.number), e.synonym};
  }
  while (r < kSymbolRows) rows[r++] = SYMBOL{0, nullptr};
  return rows;
}

}  // namespace keywords

// The keyword table the compiler loads (see init_compiler).
inline constexpr std::array<SYMBOL, keywords::kSymbolRows> Symbols = keywords::BuildSymbols();

// The first keyword of operator / register n, or nullptr when n has none or
// is out of range (for help texts and debugging output).
constexpr const char* OperatorKeyword(int n) {
  return n >= 0 && n < bytecode::kOperatorCount ? keywords::kOperators[n].keyword : nullptr;
}
constexpr const char* RegisterKeyword(int n) {
  return n >= 0 && n < bytecode::kRegisterCount ? keywords::kRegisters[n].keyword : nullptr;
}
// The first keyword of a bytecode word that is an operator or a register,
// nullptr for any other word.
constexpr const char* WordKeyword(Word w) {
  if (bytecode::IsOperator(w)) return OperatorKeyword(bytecode::OperatorOf(w));
  if (bytecode::IsRegister(w)) return RegisterKeyword(bytecode::RegisterOf(w));
  return nullptr;
}
