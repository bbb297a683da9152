#include "core/messages.h"
#include "core/processor/cpu.h"

// A stack fault kills the robot; a robot that already died in the same
// operator reports nothing more.

void CPU::Pull(Word n) {
  if (n < 1 || n > stackCount) {
    Fail("Stack underflow");
    return;
  }
  const Word k = stackCount;
  const Word w = stack[k - n];
  for (Word i = k - n; i < k - 1; ++i) stack[i] = stack[i + 1];
  stack[k - 1] = w;
}

void CPU::Roll(Word n) {
  if (n < 0 || n > stackCount - 1) {
    Fail("Stack underflow");
    return;
  }
  const Word k = stackCount;
  const Word w = stack[k - 1];
  for (Word i = k - 1; i > k - n - 1; --i) stack[i] = stack[i - 1];
  stack[k - n - 1] = w;
}
