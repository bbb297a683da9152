// THE operator switch. Stub: only the operators the battle loop's tests need
// have their bodies yet; every other operator falls into the marked default.
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/processor/cpu.h"

void CPU::ExecuteOperator(int op) {
  switch (op) {
    case OP_PLUS: {
      Word b = Pop();
      if (!IsAlive()) return;
      Word a = Pop();
      if (!IsAlive()) return;
      Push(WrapAdd(a, b));
      return;
    }
    case OP_DROP:
      Pop();
      return;
    case OP_JUMP: {
      Word t = Pop();
      if (!IsAlive()) return;
      pc = WrapSub(t, 1);
      return;
    }
    case OP_STORE: {
      Word reg = Pop();
      if (!IsAlive()) return;
      Word v = Pop();
      if (!IsAlive()) return;
      Store(reg, v);
      return;
    }
    case OP_RECALL: {
      Word reg = Pop();
      if (!IsAlive()) return;
      Push(Recall(reg));
      return;
    }
    case OP_NOP:
      return;
    case OP_SYNC:
      endTurn = true;
      return;
    case OP_PRINT: {
      Word v = Peek();
      if (!IsAlive()) return;
      RobotPrint(v);
      instructions = WrapSub(instructions, 1);  // free
      return;
    }
    case OP_END:
      Fail("\"End\" instruction encountered.  Terminating robot.");
      return;
    default:
      // ====== NOT YET IMPLEMENTED: the remaining operators ======
      return;
  }
}
