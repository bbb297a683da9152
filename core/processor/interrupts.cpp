// Interrupts. Each of the 14 has a handler address (-1: none), a pending
// flag and a parameter; a lower number is more urgent. Conditions are
// evaluated at fixed moments (the start of the robot's turn, writes to aim,
// look, scan, movex and movey, motion, hits, signals); an evaluation that
// finds its condition false clears a flag that was still pending. Before
// every fetch the most urgent pending interrupt with a handler is entered
// like a call that also disables interrupts until `rti`.
//
// Position, damage and shield conditions read the committed state and
// compare signed; range, teammates, robots and chronon compare unsigned, so
// a negative parameter lies above every count.
#include "core/arena/globals.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/processor/cpu.h"

Word CPU::RegisterToInterrupt(Word reg) {
  if (!IsAlive()) return 0;
  switch (bytecode::IsRegister(reg) ? bytecode::RegisterOf(reg) : -1) {
    case REG_COLLISION:
      return INT_COLLISION;
    case REG_WALL:
      return INT_WALL;
    case REG_DAMAGE:
      return INT_DAMAGE;
    case REG_SHIELD:
      return INT_SHIELD;
    case REG_TOP:
      return INT_TOP;
    case REG_BOTTOM:
      return INT_BOTTOM;
    case REG_LEFT:
      return INT_LEFT;
    case REG_RIGHT:
      return INT_RIGHT;
    case REG_RADAR:
      return INT_RADAR;
    case REG_RANGE:
      return INT_RANGE;
    case REG_TEAMMATES:
      return INT_TEAMMATES;
    case REG_ROBOTS:
      return INT_ROBOTS;
    case REG_SIGNAL:
      return INT_SIGNAL;
    case REG_CHRONON:
      return INT_CHRONON;
    default:
      Fail("Invalid interrupt register");
      return 0;
  }
}

void CPU::CheckInterrupt(UWord n) {
  bool met = false;
  switch (n) {
    case INT_COLLISION:
      met = robotCollision;
      break;
    case INT_WALL:
      met = wallCollision;
      break;
    case INT_DAMAGE:
      met = committed.damage < intParam[n];
      break;
    case INT_SHIELD:
      met = committed.shield < intParam[n];
      break;
    case INT_TOP:
      met = committed.y < intParam[n];
      break;
    case INT_BOTTOM:
      met = committed.y > intParam[n];
      break;
    case INT_LEFT:
      met = committed.x < intParam[n];
      break;
    case INT_RIGHT:
      met = committed.x > intParam[n];
      break;
    case INT_RADAR:
      met = RadarCondition();
      break;
    case INT_RANGE:
      met = RangeCondition();
      break;
    case INT_TEAMMATES:  // a robot without a team counts -1: never below
      met = TheArena.GetTeamSize(team) - 1 < Unsigned(intParam[n]);
      break;
    case INT_ROBOTS:
      met = TheArena.GetLiveRobots() < Unsigned(intParam[n]);
      break;
    case INT_SIGNAL:  // evaluated only when a robot of the team signals
      met = true;
      break;
    case INT_CHRONON:
      met = TheArena.GetChronon() >= Unsigned(intParam[n]);
      break;
    default:
      if (!IsAlive()) return;
      RobotErrorMessage("Unknown interrupt %d", pc, static_cast<int>(n));
      Kill(KILLER_BUGGY);
      return;
  }
  intPending[n] = met;
}

// The handler is entered with pc pointing at its first word, so the fetch
// that follows runs it in the same pass at no extra charge. A pending
// interrupt without a handler stays pending and blocks nothing.
bool CPU::GotoInterrupt() {
  if (!intEnabled) return false;
  for (int i = 0; i < kInterruptCount; ++i) {
    if (!intPending[i] || intHandler[i] < 0) continue;
    intEnabled = false;
    Push(pc);
    pc = intHandler[i];
    intPending[i] = false;
    return true;
  }
  return false;
}
