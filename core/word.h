// The robot word: every bytecode word, register and stack entry of a robot
// is a signed 32-bit integer; "unsigned" robot values are its 32-bit unsigned
// reading. Robot arithmetic wraps: compute through UWord, never rely on
// signed overflow.
#pragma once

#include <cstdint>

using Word = int32_t;
using UWord = uint32_t;

constexpr Word WordFromUnsigned(UWord u) { return static_cast<Word>(u); }
constexpr UWord Unsigned(Word w) { return static_cast<UWord>(w); }

constexpr Word WrapAdd(Word a, Word b) { return static_cast<Word>(Unsigned(a) + Unsigned(b)); }
constexpr Word WrapSub(Word a, Word b) { return static_cast<Word>(Unsigned(a) - Unsigned(b)); }
constexpr Word WrapMul(Word a, Word b) { return static_cast<Word>(Unsigned(a) * Unsigned(b)); }
constexpr Word WrapNeg(Word a) { return static_cast<Word>(0u - Unsigned(a)); }

// Converts a floating value to a word: truncation towards zero; a value out of
// the word's range (or not a number) becomes -2147483648.
template <typename F>
constexpr Word WordFromFloat(F f) {
  if (!(f > static_cast<F>(-2147483649.0L) && f < static_cast<F>(2147483648.0L))) return INT32_MIN;
  return static_cast<Word>(f);
}
