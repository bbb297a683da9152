// Register reads and writes. Stub: variables, the body registers and the
// history only.
#include "core/arena/globals.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/processor/cpu.h"

namespace {
Word* BodyField(RobotState& s, int reg) {
  switch (reg) {
    case REG_X:
      return &s.x;
    case REG_Y:
      return &s.y;
    case REG_AIM:
      return &s.aim;
    case REG_LOOK:
      return &s.look;
    case REG_SCAN:
      return &s.scan;
    case REG_DAMAGE:
      return &s.damage;
    case REG_ENERGY:
      return &s.energy;
    case REG_SHIELD:
      return &s.shield;
    case REG_SPEEDX:
      return &s.speedx;
    case REG_SPEEDY:
      return &s.speedy;
    default:
      return nullptr;
  }
}
}  // namespace

Word CPU::Recall(Word reg) {
  if (!IsAlive()) return 0;
  if (!bytecode::IsRegister(reg)) {
    Fail("Unknown variable name");
    return 0;
  }
  const int n = bytecode::RegisterOf(reg);
  if (n <= REG_Z) return vars[n];
  if (Word* field = BodyField(working, n)) return *field;
  if (n == REG_CHRONON) return static_cast<Word>(TheArena.GetChronon());
  if (n == REG_ID) return static_cast<Word>(TheArena.GetCurrentRobot());
  return 0;
}

Word CPU::GetVariable(Word reg) {
  if (!bytecode::IsRegister(reg)) return 0;
  if (Word* field = BodyField(committed, bytecode::RegisterOf(reg))) return *field;
  return Recall(reg);
}

Word CPU::GetRealVariable(Word reg) {
  if (!bytecode::IsRegister(reg)) return 0;
  return Recall(reg);
}

void CPU::Store(Word reg, Word value) {
  if (!IsAlive()) return;
  if (!bytecode::IsRegister(reg)) {
    Fail("Unknown variable name");
    return;
  }
  const int n = bytecode::RegisterOf(reg);
  if (n <= REG_Z && n != REG_X && n != REG_Y) vars[n] = value;
}

void CPU::HStore(Word index, Word value) {
  if (index >= kHistoryFirst && index < kHistoryFirst + kHistorySize) history[index - kHistoryFirst] = value;
}

Word CPU::HRecall(Word index) {
  if (index >= kHistoryFirst && index < kHistoryFirst + kHistorySize) return history[index - kHistoryFirst];
  if ((index >= 0 && index <= 11) || index == 100)
    return TournamentHistory(index, TheArena.GetCurrentRobot());
  return 0;
}

void CPU::ClearHistory() {
  for (Word& h : history) h = 0;
}
