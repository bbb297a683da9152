// Operator cases shared by the processor's unit tests and the command-line
// test: a program, the values it prints, and the fault it reports (empty:
// none) at the 0-based instruction `at`. -2147483648 cannot be written in
// source; the programs make it as -2000000000 147483648 -.
#pragma once

#include <climits>
#include <ostream>
#include <vector>

#include "core/word.h"

// One table row: the fixture runs `source` alone, compares what the robot printed with `prints`,
// and expects either no fault or exactly one fault with the text `fault` at word `at`. The robot
// must then be dead and killed as buggy.
struct ProgramCase {
  // The program text. The fixture appends the idle tail before compiling, so a program that
  // finishes spins on sync instead of reaching End within the chronons run.
  const char* source;
  // The printed values in the order they were printed. A faulting program lists only what it
  // printed before the fault, so every faulting case here has an empty list.
  std::vector<Word> prints;
  // The empty default means no fault is expected. Otherwise it must equal the message with its "
  // at instruction N" part cut off, as the fixture's Faults() trims it.
  const char* fault = "";
  // This is checked only when `fault` is set. It counts words, not characters: in "5 0 / print"
  // the words 5, 0 and / are 0, 1 and 2, so the division fails at 2.
  Word at = 0;
};

// Test frameworks print a parameter through this operator, so a failing case is named by its
// quoted program rather than by its raw bytes.
inline std::ostream& operator<<(std::ostream& os, const ProgramCase& c) {
  return os << '"' << c.source << '"';
}

// Word arithmetic wraps instead of faulting: 2000000000 + 2000000000 = 4000000000, less
// 4294967296, gives -294967296. Division truncates toward zero (7 / -2 = -3), and mod takes the
// dividend's sign (-7 mod 2 = -1). A negative exponent gives 0, but 0 to the -1 gives INT_MIN. abs
// and chs of INT_MIN stay INT_MIN. sign replaces only the top of the stack, so the print after the
// drop shows the 9 left beneath it.
inline const ProgramCase kArithmetic[] = {
    {"1 2 + print", {3}},
    {"2000000000 2000000000 + print", {-294967296}},
    {"5 7 - print", {-2}},
    {"-2000000000 2000000000 - print", {294967296}},
    {"6 -7 * print", {-42}},
    {"100000 100000 * print", {1410065408}},
    {"7 -2 / print", {-3}},
    {"-7 2 / print", {-3}},
    {"7 -2 mod print", {1}},
    {"-7 2 mod print", {-1}},
    // The one quotient that does not fit wraps; its remainder is 0.
    {"-2000000000 147483648 - -1 / print", {INT_MIN}},
    {"-2000000000 147483648 - -1 mod print", {0}},
    {"5 0 / print", {}, "Division by zero", 2},
    {"5 0 mod print", {}, "Division by zero", 2},
    {"2 10 ^ print", {1024}},
    {"-2 3 ^ print", {-8}},
    {"2 31 ^ print", {INT_MIN}},
    {"2 -1 ^ print", {0}},
    {"0 -1 ^ print", {INT_MIN}},
    {"-5 abs print", {5}},
    {"-2000000000 147483648 - abs print", {INT_MIN}},
    {"5 chs print", {-5}},
    {"-2000000000 147483648 - chs print", {INT_MIN}},
    {"9 0 sign print drop print", {0, 9}},
    {"9 5 sign print drop print", {1, 9}},
    {"9 -5 sign print drop print", {-1, 9}},
    {"3 8 max print", {8}},
    {"-3 -8 max print", {-3}},
    {"3 8 min print", {3}},
    {"3 4 dist print", {5}},
    {"-5 12 dist print", {13}},
    {"17 sqrt print", {4}},
    {"0 sqrt print", {0}},
    {"-1 sqrt print", {}, "Square root of negative number", 1},
    {"+", {}, "Stack underflow", 0},
    {"1 *", {}, "Stack underflow", 1},
};

// Every comparison and logic operator pushes 1 or 0, and any nonzero operand counts as true: 2 and
// -7 gives 1. `!` and `!=` both test inequality, and `xor` and `eor` both give 1 when exactly one
// operand is nonzero. `not` needs one operand, so alone it underflows at word 0.
inline const ProgramCase kLogic[] = {
    {"3 5 < print", {1}},
    {"5 3 < print", {0}},
    {"-1 1 < print", {1}},
    {"5 5 <= print", {1}},
    {"6 5 <= print", {0}},
    {"5 5 > print", {0}},
    {"6 5 > print", {1}},
    {"5 5 >= print", {1}},
    {"4 5 >= print", {0}},
    {"5 5 = print", {1}},
    {"5 6 = print", {0}},
    {"5 6 ! print", {1}},
    {"5 5 != print", {0}},
    {"2 -7 and print", {1}},
    {"0 7 and print", {0}},
    {"0 0 or print", {0}},
    {"0 -3 or print", {1}},
    {"4 3 xor print", {0}},
    {"0 3 eor print", {1}},
    {"0 0 xor print", {0}},
    {"0 not print", {1}},
    {"-5 not print", {0}},
    {"not", {}, "Stack underflow", 0},
};

// Degrees become single-precision radians first: 60 and 180 degrees land a
// hair past the exact angle, so the truncated products fall one short.
inline const ProgramCase kTrigonometry[] = {
    {"30 100 sin print", {50}},
    {"45 100 sine print", {70}},
    {"45 1000 sin print", {707}},
    {"90 1000 cos print", {0}},
    {"0 100 cos print", {100}},
    {"60 100 cosine print", {49}},
    {"180 100 cos print", {-99}},
    {"89 100000000 tan print", {2000000000}},
    {"-89 100000000 tangent print", {-2000000000}},
    {"90 1 tan print", {-22877332}},
    {"45 1000 tan print", {1000}},
    {"2 1 arcsin print", {30}},
    {"2 1 arccos print", {60}},
    {"1 1 arcsin print", {90}},
    {"1 -1 arcsin print", {-90}},
    {"1 -1 arccos print", {180}},
    {"0 5 arccos print", {}, "Number out of range for arccos: infinity", 2},
    {"0 0 arccos print", {}, "Number out of range for arccos: infinity", 2},
    {"0 -5 arcsin print", {}, "Number out of range for arcsin: -infinity", 2},
    {"2 5 arcsin print", {}, "Number out of range for arcsin: 2.500000", 2},
    {"-4 5 arccos print", {}, "Number out of range for arccos: -1.250000", 2},
    {"3 -4 arctan print", {36}},
    {"1 1 arctan print", {135}},
    {"-1 0 arctan print", {-90}},
    {"0 -1 arctan print", {0}},
    {"1 0 arctan print", {90}},
    {"0 1 arctan print", {180}},
    {"0 0 arctan print", {0}},
    // -b is taken exactly: (0, -2147483648) points straight up.
    {"0 -2000000000 147483648 - arctan print", {0}},
    {"1 arctan", {}, "Stack underflow", 1},
};

// The printed values show the stack from the top down.
inline const ProgramCase kStack[] = {
    {"1 2 drop print", {1}},
    {"1 2 swap print drop print", {1, 2}},
    {"7 dup print drop print", {7, 7}},
    {"1 2 3 2 roll print drop print drop print", {2, 1, 3}},
    {"1 2 3 0 roll print drop print drop print", {3, 2, 1}},
    {"1 2 3 3 pull print drop print drop print", {1, 3, 2}},
    {"1 2 3 1 pull print drop print drop print", {3, 2, 1}},
    {"1 2 3 1 roll print drop print drop print", {2, 3, 1}},
    {"1 2 3 2 pull print drop print drop print", {2, 3, 1}},
    {"1 2 3 4 5 4 roll print drop print drop print drop print drop print", {4, 3, 2, 1, 5}},
    {"1 2 3 4 5 5 pull print drop print drop print drop print drop print", {1, 5, 4, 3, 2}},
    {"1 2 3 4 5 3 pull print drop print drop print drop print drop print", {3, 5, 4, 2, 1}},
    {"1 2 3 0 pull", {}, "Stack underflow", 4},
    {"1 2 3 3 roll", {}, "Stack underflow", 4},
    {"1 2 3 -1 roll", {}, "Stack underflow", 4},
    {"dup", {}, "Stack underflow", 0},
    {"drop", {}, "Stack underflow", 0},
    {"1 2 dropall drop", {}, "Stack underflow", 3},
    {"print", {}, "Stack underflow", 0},
};
