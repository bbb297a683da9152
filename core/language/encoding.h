// The bytecode encoding. A word's value alone says what it is:
//
//   -2000000000 .. 2000000000     a number (label references compile to code
//                                 addresses, which are numbers too)
//    2000000001 .. 2000010000     label placeholder, only while compiling
//    0x78000000 + n, n = 0..70    operator n          (operator 70: no keyword)
//    0x79000000 + n, n = 0..72    register n (address) (register 33: no keyword)
//
// A register's value is read by the register word followed by `recall`.
// Every compiled program ends with END.
#pragma once

#include "core/word.h"

namespace bytecode {

constexpr Word kMaxNumber = 2000000000;
constexpr Word kMinNumber = -2000000000;
constexpr Word kFirstPlaceholder = 2000000001;
constexpr Word kLastPlaceholder = 2000010000;
constexpr Word kOperatorBase = 0x78000000;
constexpr Word kRegisterBase = 0x79000000;
constexpr int kOperatorCount = 71;  // 0..70
constexpr int kRegisterCount = 73;  // 0..72

constexpr bool IsNumber(Word w) { return w >= kMinNumber && w <= kMaxNumber; }
constexpr bool IsPlaceholder(Word w) { return w >= kFirstPlaceholder && w <= kLastPlaceholder; }
constexpr bool IsOperator(Word w) { return w >= kOperatorBase && w < kOperatorBase + kOperatorCount; }
constexpr bool IsRegister(Word w) { return w >= kRegisterBase && w < kRegisterBase + kRegisterCount; }
constexpr int OperatorOf(Word w) { return w - kOperatorBase; }
constexpr int RegisterOf(Word w) { return w - kRegisterBase; }
constexpr Word OperatorWord(int n) { return kOperatorBase + n; }
constexpr Word RegisterWord(int n) { return kRegisterBase + n; }

constexpr Word kRecall = OperatorWord(43);  // 0x7800002B
constexpr Word kStore = OperatorWord(42);   // 0x7800002A
constexpr Word kEnd = OperatorWord(59);     // 0x7800003B

}  // namespace bytecode
