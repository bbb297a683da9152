// The operator switch: what every operator word does. Operands come off the
// stack top first (in `a b -> r`, b is popped first); after every pop the
// robot may have died of a stack fault, and then the operator does nothing
// more: it pushes, stores, prints and branches no more.
//
// Branches set pc to the target minus 1: the dispatch loop's increment lands
// on the target. A return address is the address of the word after the
// branching operator. Every operator costs one instruction, except the free
// ones (they take their charge back) and those that end the turn.
#include <cmath>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/processor/cpu.h"
#include "core/view.h"

namespace {

Word Truth(bool b) { return b ? 1 : 0; }

// Degrees to radians as the battle does it: single precision.
double RadiansOf(Word degreesValue) { return static_cast<double>(radians(static_cast<float>(degreesValue))); }

// A radian angle, rounded to single precision, in whole degrees towards zero.
Word DegreesOf(double rad) { return WordFromFloat(degrees(static_cast<float>(rad))); }

}  // namespace

bool CPU::PopOperands(Word* out, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = Pop();
    if (!IsAlive()) return false;
  }
  return true;
}

bool CPU::PopInterrupt(int* number) {
  const Word reg = Pop();
  if (!IsAlive()) return false;
  *number = static_cast<int>(RegisterToInterrupt(reg));
  return IsAlive();
}

void CPU::ArcOperator(bool sine) {
  Word v[2];
  if (!PopOperands(v, 2)) return;
  const Word a = v[0], b = v[1];
  if (a == 0) {
    const char* infinity = b < 0 ? "-infinity" : "infinity";
    if (sine)
      RobotErrorMessage("Number out of range for arcsin: %s", pc, infinity);
    else
      RobotErrorMessage("Number out of range for arccos: %s", pc, infinity);
    Kill(KILLER_BUGGY);
    return;
  }
  const double q = static_cast<double>(b) / static_cast<double>(a);
  if (q < -1.0 || q > 1.0) {
    if (sine)
      RobotErrorMessage("Number out of range for arcsin: %f", pc, q);
    else
      RobotErrorMessage("Number out of range for arccos: %f", pc, q);
    Kill(KILLER_BUGGY);
    return;
  }
  Push(DegreesOf(sine ? std::asin(q) : std::acos(q)));
}

void CPU::ExecuteOperator(int op) {
  Word v[3];
  switch (op) {
    // ---------------------------------------------------------- arithmetic
    // Integer arithmetic wraps modulo 2^32.
    case OP_PLUS:
      if (PopOperands(v, 2)) Push(WrapAdd(v[0], v[1]));
      return;
    case OP_MINUS:
      if (PopOperands(v, 2)) Push(WrapSub(v[0], v[1]));
      return;
    case OP_TIMES:
      if (PopOperands(v, 2)) Push(WrapMul(v[0], v[1]));
      return;
    case OP_DIVIDE:
    case OP_MOD: {
      if (!PopOperands(v, 2)) return;
      const Word a = v[0], b = v[1];
      if (b == 0) {
        Fail("Division by zero");
        return;
      }
      // The one quotient that does not fit: -2147483648 / -1 wraps to
      // itself, with remainder 0.
      if (b == -1) {
        Push(op == OP_DIVIDE ? WrapNeg(a) : 0);
        return;
      }
      Push(op == OP_DIVIDE ? a / b : a % b);
      return;
    }
    case OP_POWER:
      if (PopOperands(v, 2))
        Push(WordFromFloat(std::pow(static_cast<double>(v[0]), static_cast<double>(v[1]))));
      return;
    case OP_ABS:  // the most negative word keeps its value
      if (PopOperands(v, 1)) Push(v[0] < 0 ? WrapNeg(v[0]) : v[0]);
      return;
    case OP_CHS:
      if (PopOperands(v, 1)) Push(WrapNeg(v[0]));
      return;
    case OP_SIGN:
      if (PopOperands(v, 1)) Push(v[0] > 0 ? 1 : v[0] < 0 ? -1 : 0);
      return;
    case OP_MAX:
      if (PopOperands(v, 2)) Push(v[0] > v[1] ? v[0] : v[1]);
      return;
    case OP_MIN:
      if (PopOperands(v, 2)) Push(v[0] < v[1] ? v[0] : v[1]);
      return;
    case OP_DIST:  // single precision, like every distance of the battle
      if (PopOperands(v, 2))
        Push(WordFromFloat(dist(0.0f, 0.0f, static_cast<float>(v[0]), static_cast<float>(v[1]))));
      return;
    case OP_SQRT:
      if (!PopOperands(v, 1)) return;
      if (v[0] < 0) {
        Fail("Square root of negative number");
        return;
      }
      Push(WordFromFloat(std::sqrt(static_cast<double>(v[0]))));
      return;

    // ------------------------------------------------- comparison and logic
    case OP_EQUAL:
      if (PopOperands(v, 2)) Push(Truth(v[0] == v[1]));
      return;
    case OP_NOTEQUAL:
      if (PopOperands(v, 2)) Push(Truth(v[0] != v[1]));
      return;
    case OP_LESS:
      if (PopOperands(v, 2)) Push(Truth(v[0] < v[1]));
      return;
    case OP_LESSEQUAL:
      if (PopOperands(v, 2)) Push(Truth(v[0] <= v[1]));
      return;
    case OP_GREATER:
      if (PopOperands(v, 2)) Push(Truth(v[0] > v[1]));
      return;
    case OP_GREATEREQUAL:
      if (PopOperands(v, 2)) Push(Truth(v[0] >= v[1]));
      return;
    case OP_AND:
      if (PopOperands(v, 2)) Push(Truth(v[0] != 0 && v[1] != 0));
      return;
    case OP_OR:
      if (PopOperands(v, 2)) Push(Truth(v[0] != 0 || v[1] != 0));
      return;
    case OP_XOR:
      if (PopOperands(v, 2)) Push(Truth((v[0] != 0) != (v[1] != 0)));
      return;
    case OP_NOT:
      if (PopOperands(v, 1)) Push(Truth(v[0] == 0));
      return;

    // -------------------------------------------------------- trigonometry
    // Angles in degrees, turned into single-precision radians; the standard
    // library's functions, not the compass tables.
    case OP_SIN:  // a m -> m * sin(a), the product in double precision
      if (PopOperands(v, 2)) Push(WordFromFloat(static_cast<double>(v[1]) * std::sin(RadiansOf(v[0]))));
      return;
    case OP_COS:
      if (PopOperands(v, 2)) Push(WordFromFloat(static_cast<double>(v[1]) * std::cos(RadiansOf(v[0]))));
      return;
    case OP_TAN: {  // a m -> tan(a) * m in single precision, clamped to +-2000000000
      if (!PopOperands(v, 2)) return;
      // Clamping before the rounding gives the same result (2000000000 is a
      // single-precision number) and keeps the conversion in range.
      double t = std::tan(RadiansOf(v[0])) * static_cast<double>(v[1]);
      if (t > 2000000000.0) t = 2000000000.0;
      if (t < -2000000000.0) t = -2000000000.0;
      Push(WordFromFloat(static_cast<float>(t)));
      return;
    }
    case OP_ARCSIN:
      ArcOperator(true);
      return;
    case OP_ARCCOS:
      ArcOperator(false);
      return;
    case OP_ARCTAN: {  // a b -> the compass bearing of (a, b), y growing downwards
      if (!PopOperands(v, 2)) return;
      // -b taken exactly (also for -2147483648), and 0 rather than -0 so that
      // (0, 0) gives 0.
      const double minusB = v[1] == 0 ? 0.0 : -static_cast<double>(v[1]);
      Push(DegreesOf(std::atan2(static_cast<double>(v[0]), minusB)));
      return;
    }

    // --------------------------------------------------------------- stack
    case OP_DROP:
      Pop();
      return;
    case OP_DROPALL:
      stackCount = 0;
      return;
    case OP_DUP: {
      const Word top = Peek();
      if (IsAlive()) Push(top);
      return;
    }
    case OP_SWAP:
      if (!PopOperands(v, 2)) return;
      Push(v[1]);
      Push(v[0]);
      return;
    case OP_ROLL:
      if (PopOperands(v, 1)) Roll(v[0]);
      return;
    case OP_PULL:
      if (PopOperands(v, 1)) Pull(v[0]);
      return;

    // ----------------------------------------------------- flow of control
    case OP_JUMP:  // also `return`: a return address is an ordinary word
      if (PopOperands(v, 1)) pc = WrapSub(v[0], 1);
      return;
    case OP_CALL:
      if (!PopOperands(v, 1)) return;
      Push(WrapAdd(pc, 1));
      if (IsAlive()) pc = WrapSub(v[0], 1);
      return;
    case OP_IFG:  // q t ->
      if (PopOperands(v, 2) && v[0] != 0) pc = WrapSub(v[1], 1);
      return;
    case OP_IF:  // q t -> (ret): a conditional call
      if (!PopOperands(v, 2) || v[0] == 0) return;
      Push(WrapAdd(pc, 1));
      if (IsAlive()) pc = WrapSub(v[1], 1);
      return;
    case OP_IFEG:  // q t f ->
      if (PopOperands(v, 3)) pc = WrapSub(v[0] != 0 ? v[1] : v[2], 1);
      return;
    case OP_IFE:  // q t f -> ret: a call either way
      if (!PopOperands(v, 3)) return;
      Push(WrapAdd(pc, 1));
      if (IsAlive()) pc = WrapSub(v[0] != 0 ? v[1] : v[2], 1);
      return;
    case OP_SYNC:  // the rest of the budget is lost
      endTurn = true;
      return;
    case OP_NOP:
      return;
    case OP_END:
      Fail("\"End\" instruction encountered.  Terminating robot.");
      return;

    // ---------------------------------------------------------- interrupts
    case OP_INTON:
      intEnabled = true;
      return;
    case OP_INTOFF:
      intEnabled = false;
      return;
    case OP_RTI:
      if (!PopOperands(v, 1)) return;
      intEnabled = true;
      pc = WrapSub(v[0], 1);
      return;
    case OP_FLUSHINT:
      for (bool& pending : intPending) pending = false;
      return;
    case OP_SETINT: {  // t r ->; a handler of -1 removes it
      int n;
      if (PopInterrupt(&n) && PopOperands(v, 1)) intHandler[n] = v[0];
      return;
    }
    case OP_SETPARAM: {  // v r ->
      int n;
      if (PopInterrupt(&n) && PopOperands(v, 1)) intParam[n] = v[0];
      return;
    }
    case OP_GETPARAM: {  // r -> v
      int n;
      if (PopInterrupt(&n)) Push(intParam[n]);
      return;
    }
    case OP_70: {  // r -> t: the handler address (no keyword)
      int n;
      if (PopInterrupt(&n)) Push(intHandler[n]);
      return;
    }

    // ------------------------------------------------ registers and memories
    case OP_STORE:  // v r ->
      if (PopOperands(v, 2)) Store(v[1], v[0]);
      return;
    case OP_RECALL: {
      if (!PopOperands(v, 1)) return;
      const Word value = Recall(v[0]);
      if (IsAlive()) Push(value);
      return;
    }
    case OP_VSTORE:  // v i ->; outside 0..100 the value is discarded
      if (PopOperands(v, 2) && v[1] >= 0 && v[1] < kVectorSize) vector[v[1]] = v[0];
      return;
    case OP_VRECALL:
      if (PopOperands(v, 1)) Push(v[0] >= 0 && v[0] < kVectorSize ? vector[v[0]] : 0);
      return;
    case OP_FSTORE: {  // v i ->: every robot of the team keeps its own copy, the dead too
      if (!PopOperands(v, 2)) return;
      if (v[1] < 0 || v[1] >= kTeamMemorySize || team == 0) return;
      for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
        CPU& member = TheArena.GetPhysicalRobot(i);
        if (member.team == team) member.teamMemory[v[1]] = v[0];
      }
      return;
    }
    case OP_FRECALL:
      if (PopOperands(v, 1)) Push(v[0] >= 0 && v[0] < kTeamMemorySize ? teamMemory[v[0]] : 0);
      return;
    case OP_TRECALL: {  // r -> v: the partner's register in a team of two
      if (!PopOperands(v, 1)) return;
      Word value = 0;
      if (team != 0 && TheArena.GetTeamSize(team) == 2) {
        for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
          CPU& member = TheArena.GetPhysicalRobot(i);
          if (&member != this && member.team == team && member.IsAlive()) {
            value = member.GetVariable(v[0]);
            break;
          }
        }
      }
      Push(value);
      return;
    }
    case OP_HSTORE:  // v i ->
      if (PopOperands(v, 2)) HStore(v[1], v[0]);
      return;
    case OP_HRECALL:
      if (PopOperands(v, 1)) Push(HRecall(v[0]));
      return;
    case OP_SRECALL: {
      if (!PopOperands(v, 1)) return;
      const Word value = Scan(v[0]);
      if (IsAlive()) Push(value);
      return;
    }
    case OP_ARENAX:
      Push(TheArena.GetWidth());
      return;
    case OP_ARENAY:
      Push(TheArena.GetHeight());
      return;

    // --------------------------------------------- robot actions and messages
    case OP_ICON: {  // n ->, free
      instructions = WrapSub(instructions, 1);
      if (!PopOperands(v, 1)) return;
      const Word n = v[0];
      iconOverride = n;
      const UWord current = TheArena.GetCurrentRobot();
      if (TheArena.GetRobot(current).IsIcon(n)) {
        ShowIcon(n);
      } else if (n == -1) {  // automatic icons resume
        ShowIcon(committed.shield != 0 ? -kRoleShieldsUp : -kRoleShieldsDown);
      } else {
        RobotErrorMessage("Invalid icon number %d", pc, static_cast<int>(n));
        Kill(KILLER_BUGGY);
      }
      return;
    }
    case OP_SOUND:  // n ->, free
      instructions = WrapSub(instructions, 1);
      if (PopOperands(v, 1)) TheArena.GetRobot(TheArena.GetCurrentRobot()).PlaySound(v[0]);
      return;
    case OP_BEEP:  // free
      instructions = WrapSub(instructions, 1);
      BeepAtUser();
      return;
    case OP_PRINT: {  // v -> v, free
      instructions = WrapSub(instructions, 1);
      const Word value = Peek();
      if (IsAlive()) RobotPrint(value);
      return;
    }
    case OP_DEBUG:
      // Under the debugger the battle pauses and the turn ends after this
      // word; otherwise it costs nothing.
      if (TheArena.GetDebuggee() >= 0 && Unsigned(TheArena.GetDebuggee()) == TheArena.GetCurrentRobot()) {
        view::PauseBattle();
        endTurn = true;
      } else {
        instructions = WrapSub(instructions, 1);
      }
      return;
    case OP_SENDSIGNAL:  // every robot of the team, this one and the dead included
      if (team == 0) return;
      for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
        CPU& member = TheArena.GetPhysicalRobot(i);
        if (member.team == team) member.CheckInterrupt(INT_SIGNAL);
      }
      return;

    // ----------------------------------------------------------------- code
    case OP_SETCODE:  // v a ->: self-modifying code, until the next battle
      if (!PopOperands(v, 2)) return;
      if (v[1] < 0 || v[1] >= codeLength) {
        RobotErrorMessage("\"setcode\" address out of range: %d", pc, static_cast<int>(v[1]));
        Kill(KILLER_BUGGY);
        return;
      }
      code[v[1]] = v[0];
      return;

    default:
      // The dispatch loop hands over only the numbers 0 to kMaxOperator,
      // and every one of them has its case above.
      return;
  }
}
