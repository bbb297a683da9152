// A robot's turn: the dispatch loop and the one operator switch, what every
// word does. Operands come off the stack top first (in `a b -> r`, b is popped
// first); once an operator finds too few, the robot dies of a stack fault and
// the operator does nothing more: it pushes, stores, prints and branches no
// more.
//
// A branch goes on at its target without the step past its own word. A
// return address is the address of the word after the branching operator. Every operator costs one
// instruction, except the free ones (they take their charge back) and those that end the turn.
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/processor/cpu.h"
#include "core/processor/registerfile.h"
#include "core/view.h"

namespace {

Word Truth(bool b) { return b ? 1 : 0; }

// Degrees to radians as the battle does it: single precision.
double RadiansOf(Word degreesValue) { return static_cast<double>(radians(static_cast<float>(degreesValue))); }

// A radian angle, rounded to single precision, in whole degrees towards zero.
Word DegreesOf(double rad) { return WordFromFloat(degrees(static_cast<float>(rad))); }

// sin and cos of the angles robots use most, -360 to 719 degrees, worked out
// once by the very functions the operators call, so that a table entry is the
// operator's value to the last bit; other angles call the library. Each table
// is filled by its own function, so that the compiler cannot pair a sin with a
// cos into one sincos call (whose last bit need not agree).
constexpr Word kTrigLow = -360;
constexpr UWord kTrigCount = 1080;

[[gnu::noinline]] double SineOf(Word degreesValue) { return std::sin(RadiansOf(degreesValue)); }
[[gnu::noinline]] double CosineOf(Word degreesValue) { return std::cos(RadiansOf(degreesValue)); }

struct TrigTables {
  double sine[kTrigCount];
  double cosine[kTrigCount];
  TrigTables() {
    for (UWord i = 0; i < kTrigCount; ++i) sine[i] = SineOf(static_cast<Word>(i) + kTrigLow);
    for (UWord i = 0; i < kTrigCount; ++i) cosine[i] = CosineOf(static_cast<Word>(i) + kTrigLow);
  }
};

const TrigTables kTrig;

double SineOperand(Word a) {
  const UWord i = Unsigned(a) - Unsigned(kTrigLow);
  return i < kTrigCount ? kTrig.sine[i] : SineOf(a);
}
double CosineOperand(Word a) {
  const UWord i = Unsigned(a) - Unsigned(kTrigLow);
  return i < kTrigCount ? kTrig.cosine[i] : CosineOf(a);
}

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

// One robot's turn: the dispatch loop and the one operator switch.
//
// The turn's hot state lives in locals: ip (pc), depth (stackCount), left
// (what the CPU budget has left, counted down), the code and its length.
// Before anything outside this function can read or change them (a robot
// error, an interrupt, the register, arena and message operators, the end of
// the turn) they are written back (save), and they are read again after it
// (load). The stack is addressed through the CPU itself, which keeps a
// register free in the loop.
//
// The checks made before a fetch (the robot's death, its energy, a pending
// interrupt) can only change through those outside calls, so they run at the
// start of the turn and after each of them rather than before every word:
// the operators handled here in place change none of them, except by a stack
// fault or an arithmetic error, which goes out through Fail.
//
// The code holds one word more than the program, kPastEnd, an unknown
// operator: straight-line code needs no bounds check, since running past the
// end decodes as an unknown operator, which then tells the two apart.
//
// kAlive is false for a robot that runs with damage 0 or less without having
// been killed (hardware of DAMAGE0 outside a tournament): then an operator
// takes at most one operand and does nothing more, a push that does not fit
// is lost, and neither a stack fault nor END stops it.
//
// kProbed (the debuggee only) asks the probe before every word, after the
// checks: the loop goes back to them after each word, which changes nothing
// since they pass as before. The probe may suspend the turn before a word;
// the next call enters again at that word without the checks and without
// asking. The plain instantiation compiles none of this.
template <bool kAlive, bool kProbed>
void CPU::RunTurn() {
  constexpr Word kSoundWord = bytecode::OperatorWord(OP_SOUND);
  constexpr Word kIconWord = bytecode::OperatorWord(OP_ICON);
  Word(&s)[kStackSize] = stack;
  const Word* words = code;
  std::size_t length = Unsigned(codeLength);
  // The instructions left of the CPU budget, counted down in 64 bits: the
  // charged count (instructions) is the budget less this. Free operators take
  // their charge back, so the count may dip below zero.
  // A plain turn (SimulateChronon's) starts with none charged, and makes
  // sensorTurn odd while it runs.
  int64_t left = int64_t{hardware.cpu} - (kProbed ? instructions : 0);
  if constexpr (!kProbed) ++sensorTurn;
  // pc as an index of 64 bits (0 to 2^32 - 1).
  std::size_t ip = Unsigned(pc);
  std::ptrdiff_t depth = stackCount;
  auto load = [&] {
    words = code;
    length = Unsigned(codeLength);
    ip = Unsigned(pc);
    depth = stackCount;
    left = int64_t{hardware.cpu} - instructions;
  };
  auto save = [&] {
    pc = static_cast<Word>(static_cast<UWord>(ip));
    stackCount = static_cast<Word>(depth);
    instructions = static_cast<Word>(int64_t{hardware.cpu} - left);
  };
  auto spent = [&] { return left <= 0; };
  // Charges a word and tells whether that spent the budget: a word runs only
  // with some budget left, so the count reaches 0 exactly.
  auto spend = [&] { return __builtin_expect(--left == 0, 0); };
  // Whether word w is sound or icon: the push before either is free.
  auto soundOrIcon = [](Word w) {
    const UWord k = Unsigned(w) - Unsigned(kIconWord);
    return __builtin_expect(k <= Unsigned(kSoundWord - kIconWord), 0) && (w == kIconWord || w == kSoundWord);
  };
  // A push is charged when it runs; the sound or icon that runs right after
  // it gives that charge back. enteredAt is where the words run without a
  // break began: after the checks, or at a branch's target. From there on
  // each word ran right after the word before it, and only words handled in
  // place ran: setcode, the only way a word can turn into sound or icon,
  // leaves the loop, and the checks follow. So sound or icon past enteredAt
  // whose word before is a number or register reference runs right after its
  // push. (A push that spent the budget before sound or icon makes itself
  // free: it moves enteredAt past itself.) Branches are far rarer than pushes.
  std::size_t enteredAt = 0;
  auto afterPush = [&] {
    return ip != enteredAt && Unsigned(words[ip - 1]) - Unsigned(bytecode::kOperatorBase) > 0xFFFFFFu;
  };
  // Register references decode above the operators: op - kFirstRegisterOp
  // is the register's number.
  constexpr UWord kFirstRegisterOp = Unsigned(bytecode::kRegisterBase) - Unsigned(bytecode::kOperatorBase);
  constexpr UWord kLastRegisterOp = kFirstRegisterOp + bytecode::kRegisterCount - 1;
  static constexpr RegisterPlaces kPlaces = MakeRegisterPlaces(offsetof(CPU, vars), offsetof(CPU, working));
  const char* fault = nullptr;
  Word word = 0;
  UWord regNumber = 0;  // a recall's or store's register
  Word storeValue = 0;
  Word v[3];
  bool resumed = false;
  if constexpr (kProbed) {
    resumed = turnSuspended;
    turnSuspended = false;
  }

// Takes k operands off the stack. A robot whose stack holds fewer dies of
// underflow (having popped them all); a robot running dead takes one and the
// operator does nothing more.
#define GX_OPERANDS(k)               \
  do {                               \
    if constexpr (!kAlive) {         \
      if (depth > 0) --depth;        \
      goto next;                     \
    }                                \
    if (depth < (k)) goto underflow; \
  } while (0)
// a -> r and a b -> r, the result in place of the operands.
#define GX_UNARY(expr)           \
  {                              \
    GX_OPERANDS(1);              \
    const Word a = s[depth - 1]; \
    s[depth - 1] = (expr);       \
    goto next;                   \
  }
#define GX_BINARY(expr)          \
  {                              \
    GX_OPERANDS(2);              \
    const Word a = s[depth - 2]; \
    const Word b = s[depth - 1]; \
    --depth;                     \
    s[depth - 1] = (expr);       \
    goto next;                   \
  }

  for (;;) {
    if (kProbed && resumed) {
      // The checks and the probe were passed for this word before the turn
      // was suspended.
      resumed = false;
    } else {
      // The checks before a fetch.
      if (spent() || killer != 0) break;
      if (working.energy < 0) {
        if (working.energy < -200) Kill(KILLER_OVERLOADED);
        break;  // otherwise resumes once regeneration brings it back to 0
      }
      if (intEnabled) {
        save();
        GotoInterrupt();
        load();
        if (killer != 0) break;  // entering the handler overflowed the stack
      }
      if constexpr (kProbed) {
        save();
        if (probe->BeforeWord(*this)) {
          turnSuspended = true;
          return;
        }
      }
    }
    for (;;) {
      enteredAt = ip;
      if (ip >= length) goto invalidAddress;
      word = words[ip];
    decode:
      // Modulo 2^32: every number and register reference lies above the
      // operator range.
      const UWord op = Unsigned(word) - Unsigned(bytecode::kOperatorBase);
      if (__builtin_expect(op > static_cast<UWord>(kMaxOperator), 0)) {
        if (op > kLastRegisterOp) {
        push:
          // A number or a register reference: pushed as it is. Before sound
          // and icon the push is free. The word after it is the next to run.
          if (depth >= kStackSize) goto overflow;
          s[depth] = word;
          word = words[++ip];
          ++depth;  // after the fetch: saves gcc a register copy
          if constexpr (kProbed) {
            if (!soundOrIcon(word)) --left;
            break;
          }
          if (spend()) {
            // Spent unless the push was free: then the budget is as it was.
            if (!soundOrIcon(word)) break;
            ++left;
            enteredAt = ip;
            goto decode;
          }
          goto decode;
        }
        if (op >= kFirstRegisterOp) {
          // A register reference, pushed as a number is. Followed by recall
          // (the push and the recall each charged), a live robot reads the
          // register right here, without the dispatch: a variable or body
          // word goes on the stack instead of the reference. When the push
          // spends the budget, the reference stays and the recall waits for
          // the next turn. (A plain if: the labels it jumps to are used in
          // every instance.)
          if (kAlive && !kProbed) {
            if (depth >= kStackSize) goto overflow;
            const Word following = words[ip + 1];
            if (following == bytecode::kRecall && left > 1) {
              // The push is charged here, the recall at next.
              regNumber = op - kFirstRegisterOp;
              ++ip;
              --left;
              if (const int at = kPlaces.at[regNumber]; at != 0) {
                s[depth++] = *reinterpret_cast<const Word*>(reinterpret_cast<const char*>(this) + at);
                goto next;
              }
              s[depth++] = word;
              goto recallComputed;
            }
            if (following == bytecode::kStore && depth > 0 && left > 1) {
              // The same for store: the value under the reference is stored.
              regNumber = op - kFirstRegisterOp;
              ++ip;
              --left;
              storeValue = s[--depth];
              goto storeTo;
            }
            s[depth] = word;
            ++depth;
            ++ip;
            word = following;
            if (spend()) {
              if (!soundOrIcon(word)) break;
              ++left;
              enteredAt = ip;
            }
            goto decode;
          }
          goto push;
        }
        // An unknown operator, or the word past the end of the code.
        if (ip >= length) goto invalidAddress;
        save();
        RobotErrorMessage("Unknown instruction %ld encountered", pc, static_cast<long>(word));
        Kill(KILLER_BUGGY);
        load();
        goto outside;
      }
      // Cases shared by two operators tell them apart by word, not op: op is
      // then dead after the dispatch and needs no register copy.
      switch (op) {
        // -------------------------------------------------------- arithmetic
        // Integer arithmetic wraps modulo 2^32.
        case OP_PLUS:
          GX_BINARY(WrapAdd(a, b))
        case OP_MINUS:
          GX_BINARY(WrapSub(a, b))
        case OP_TIMES:
          GX_BINARY(WrapMul(a, b))
        case OP_DIVIDE:
        case OP_MOD: {
          GX_OPERANDS(2);
          const Word a = s[depth - 2], b = s[depth - 1];
          depth -= 2;
          if (b == 0) {
            fault = "Division by zero";
            goto faulted;
          }
          // The one quotient that does not fit: -2147483648 / -1 wraps to
          // itself, with remainder 0.
          if (word == bytecode::OperatorWord(OP_DIVIDE))
            s[depth++] = b == -1 ? WrapNeg(a) : a / b;
          else
            s[depth++] = b == -1 ? 0 : a % b;
          goto next;
        }
        case OP_POWER:
          GX_BINARY(WordFromFloat(std::pow(static_cast<double>(a), static_cast<double>(b))))
        case OP_ABS:  // the most negative word keeps its value
          GX_UNARY(a < 0 ? WrapNeg(a) : a)
        case OP_CHS:
          GX_UNARY(WrapNeg(a))
        case OP_SIGN:
          GX_UNARY(a > 0 ? 1 : a < 0 ? -1 : 0)
        case OP_MAX:
          GX_BINARY(a > b ? a : b)
        case OP_MIN:
          GX_BINARY(a < b ? a : b)
        case OP_DIST:  // single precision, like every distance of the battle
          GX_BINARY(WordFromFloat(dist(0.0f, 0.0f, static_cast<float>(a), static_cast<float>(b))))
        case OP_SQRT: {
          GX_OPERANDS(1);
          const Word a = s[depth - 1];
          if (a < 0) {
            --depth;
            fault = "Square root of negative number";
            goto faulted;
          }
          s[depth - 1] = WordFromFloat(std::sqrt(static_cast<double>(a)));
          goto next;
        }

        // --------------------------------------------- comparison and logic
        case OP_EQUAL:
          GX_BINARY(Truth(a == b))
        case OP_NOTEQUAL:
          GX_BINARY(Truth(a != b))
        case OP_LESS:
          GX_BINARY(Truth(a < b))
        case OP_LESSEQUAL:
          GX_BINARY(Truth(a <= b))
        case OP_GREATER:
          GX_BINARY(Truth(a > b))
        case OP_GREATEREQUAL:
          GX_BINARY(Truth(a >= b))
        case OP_AND:
          GX_BINARY(Truth(a != 0 && b != 0))
        case OP_OR:
          GX_BINARY(Truth(a != 0 || b != 0))
        case OP_XOR:
          GX_BINARY(Truth((a != 0) != (b != 0)))
        case OP_NOT:
          GX_UNARY(Truth(a == 0))

        // ---------------------------------------------------- trigonometry
        // Angles in degrees, turned into single-precision radians; the
        // standard library's functions, not the compass tables.
        case OP_SIN:  // a m -> m * sin(a), the product in double precision
          GX_BINARY(WordFromFloat(static_cast<double>(b) * SineOperand(a)))
        case OP_COS:
          GX_BINARY(WordFromFloat(static_cast<double>(b) * CosineOperand(a)))
        case OP_TAN: {  // a m -> tan(a) * m in single precision, clamped to +-2000000000
          GX_OPERANDS(2);
          const Word a = s[depth - 2], b = s[depth - 1];
          --depth;
          // Clamping before the rounding gives the same result (2000000000 is
          // a single-precision number) and keeps the conversion in range.
          double t = std::tan(RadiansOf(a)) * static_cast<double>(b);
          if (t > 2000000000.0) t = 2000000000.0;
          if (t < -2000000000.0) t = -2000000000.0;
          s[depth - 1] = WordFromFloat(static_cast<float>(t));
          goto next;
        }
        case OP_ARCSIN:
        case OP_ARCCOS:
          save();
          ArcOperator(word == bytecode::OperatorWord(OP_ARCSIN));
          load();
          goto outside;
        case OP_ARCTAN:  // a b -> the compass bearing of (a, b), y growing downwards
          // -b taken exactly (also for -2147483648), and 0 rather than -0 so
          // that (0, 0) gives 0.
          GX_BINARY(WholeDegreeBearing(static_cast<double>(a), b == 0 ? 0.0 : -static_cast<double>(b)))

        // ----------------------------------------------------------- stack
        case OP_DROP:
          GX_OPERANDS(1);
          --depth;
          goto next;
        case OP_DROPALL:
          depth = 0;
          goto next;
        case OP_DUP:
          if constexpr (!kAlive) goto next;
          if (depth < 1) goto underflow;
          if (depth >= kStackSize) {
            fault = "Stack overflow";
            goto faulted;
          }
          s[depth] = s[depth - 1];
          ++depth;
          goto next;
        case OP_SWAP: {
          GX_OPERANDS(2);
          const Word b = s[depth - 1];
          s[depth - 1] = s[depth - 2];
          s[depth - 2] = b;
          goto next;
        }
        case OP_ROLL: {  // the top word sinks n places, 0 <= n <= depth - 1
          GX_OPERANDS(1);
          const Word n = s[--depth];
          if (n < 0 || n > depth - 1) {
            fault = "Stack underflow";
            goto faulted;
          }
          // One word is moved in place: cheaper than a call to memmove.
          Word* const top = s + depth - 1;
          const Word w = *top;
          if (n <= 1)
            *top = top[-n];
          else
            std::memmove(top - n + 1, top - n, sizeof(Word) * static_cast<std::size_t>(n));
          top[-n] = w;
          goto next;
        }
        case OP_PULL: {  // the word at depth n comes to the top, 1 <= n <= depth
          GX_OPERANDS(1);
          const Word n = s[--depth];
          if (n < 1 || n > depth) {
            fault = "Stack underflow";
            goto faulted;
          }
          Word* const top = s + depth - 1;  // as in roll: one word in place
          const Word w = top[1 - n];
          if (n <= 2)
            top[1 - n] = *top;
          else
            std::memmove(top + 1 - n, top + 2 - n, sizeof(Word) * static_cast<std::size_t>(n - 1));
          *top = w;
          goto next;
        }

        // ------------------------------------------------- flow of control
        // The operands are gone before a return address goes on, so it
        // always fits.
        case OP_JUMP:  // also `return`: a return address is an ordinary word
          GX_OPERANDS(1);
          ip = Unsigned(s[--depth]);
          goto jumped;
        case OP_CALL: {
          GX_OPERANDS(1);
          const Word target = s[depth - 1];
          s[depth - 1] = static_cast<Word>(ip + 1);
          ip = Unsigned(target);
          goto jumped;
        }
        case OP_IFG:  // q t ->
          GX_OPERANDS(2);
          depth -= 2;
          if (s[depth] == 0) goto next;
          ip = Unsigned(s[depth + 1]);
          goto jumped;
        case OP_IF: {  // q t -> (ret): a conditional call
          GX_OPERANDS(2);
          depth -= 2;
          if (s[depth] == 0) goto next;
          const Word target = s[depth + 1];
          s[depth++] = static_cast<Word>(ip + 1);
          ip = Unsigned(target);
          goto jumped;
        }
        case OP_IFEG:  // q t f ->
          GX_OPERANDS(3);
          depth -= 3;
          ip = Unsigned(s[depth] != 0 ? s[depth + 1] : s[depth + 2]);
          goto jumped;
        case OP_IFE: {  // q t f -> ret: a call either way
          GX_OPERANDS(3);
          depth -= 3;
          const Word target = s[depth] != 0 ? s[depth + 1] : s[depth + 2];
          s[depth++] = static_cast<Word>(ip + 1);
          ip = Unsigned(target);
          goto jumped;
        }
        case OP_SYNC:
          // The turn ends here, the rest of the budget is lost, and execution
          // resumes after this word.
          ++ip;
          save();
          goto ended;
        case OP_NOP:
          goto next;
        case OP_END:
          save();
          Fail("\"End\" instruction encountered.  Terminating robot.");
          load();
          goto outside;

        // ------------------------------------------------------ interrupts
        case OP_INTON:
          intEnabled = true;
          goto outside;
        case OP_INTOFF:
          intEnabled = false;
          goto outside;
        case OP_RTI:
          GX_OPERANDS(1);
          intEnabled = true;
          ip = Unsigned(s[--depth]);
          goto jumpedOutside;
        case OP_FLUSHINT:
          for (bool& pending : intPending) pending = false;
          goto outside;
        case OP_SETINT: {  // t r ->; a handler of -1 removes it
          save();
          int n;
          if (PopInterrupt(&n) && PopOperands(v, 1)) intHandler[n] = v[0];
          load();
          goto outside;
        }
        case OP_SETPARAM: {  // v r ->
          save();
          int n;
          if (PopInterrupt(&n) && PopOperands(v, 1)) intParam[n] = v[0];
          load();
          goto outside;
        }
        case OP_GETPARAM: {  // r -> v
          save();
          int n;
          if (PopInterrupt(&n)) Push(intParam[n]);
          load();
          goto outside;
        }
        case OP_70: {  // r -> t: the handler address (no keyword)
          save();
          int n;
          if (PopInterrupt(&n)) Push(intHandler[n]);
          load();
          goto outside;
        }

        // ------------------------------------------- registers and memories
        // The variables and the body's words are read and written here; the
        // other registers act (and may fail) in registers.cpp.
        case OP_STORE: {  // v r ->
          GX_OPERANDS(2);
          storeValue = s[depth - 2];
          depth -= 2;
          regNumber = Unsigned(s[depth + 1]) - Unsigned(bytecode::kRegisterBase);
        storeTo:  // storeValue and register regNumber off the stack
          // A variable: a..z less x and y (n - REG_X wraps for a..w).
          if (regNumber <= static_cast<UWord>(REG_Z) && regNumber - REG_X > 1u) {
            vars[regNumber] = storeValue;
            goto next;
          }
          // The pc is saved for the faults' messages; a store changes neither
          // the code, the pc, the stack nor the count, so the locals stand.
          save();
          if (regNumber >= static_cast<UWord>(bytecode::kRegisterCount))
            Store(static_cast<Word>(regNumber + Unsigned(bytecode::kRegisterBase)), storeValue);
          else if (IsAlive())
            StoreComputed(static_cast<int>(regNumber), storeValue);
          goto outside;
        }
        case OP_RECALL: {
          GX_OPERANDS(1);
          regNumber = Unsigned(s[depth - 1]) - Unsigned(bytecode::kRegisterBase);
          if (regNumber < static_cast<UWord>(bytecode::kRegisterCount)) {
            // A variable or a body word, read in place.
            if (const int at = kPlaces.at[regNumber]; at != 0) {
              s[depth - 1] = *reinterpret_cast<const Word*>(reinterpret_cast<const char*>(this) + at);
              goto next;
            }
          recallComputed:  // regNumber: a register not read in place, its reference on the stack
            // The computed registers read the arena and the robot's body and
            // sensors, never its pc, stack or count, which stay in the
            // loop's locals meanwhile; only the two that are faults report
            // the pc.
            if (regNumber != REG_BULLET && regNumber != REG_33) {
              const Word value = IsAlive() ? RecallComputed(static_cast<int>(regNumber)) : 0;
              if (!IsAlive()) {
                --depth;
                goto outside;
              }
              s[depth - 1] = value;
              goto next;
            }
          }
          --depth;
          save();
          const Word value = Recall(s[depth]);
          load();
          if (!IsAlive()) goto outside;
          s[depth++] = value;
          goto next;
        }
        case OP_VSTORE:  // v i ->; outside 0..100 the value is discarded
          GX_OPERANDS(2);
          depth -= 2;
          if (Unsigned(s[depth + 1]) < static_cast<UWord>(kVectorSize)) vector[s[depth + 1]] = s[depth];
          goto next;
        case OP_VRECALL:
          GX_UNARY(Unsigned(a) < static_cast<UWord>(kVectorSize) ? vector[a] : 0)
        case OP_FSTORE: {  // v i ->: every robot of the team keeps its own copy, the dead too
          save();
          if (PopOperands(v, 2) && v[1] >= 0 && v[1] < kTeamMemorySize && team != 0) {
            for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
              CPU& member = TheArena.GetPhysicalRobot(i);
              if (member.team == team) member.teamMemory[v[1]] = v[0];
            }
          }
          load();
          goto outside;
        }
        case OP_FRECALL:
          GX_UNARY(Unsigned(a) < static_cast<UWord>(kTeamMemorySize) ? teamMemory[a] : 0)
        case OP_TRECALL: {  // r -> v: the partner's register in a team of two
          save();
          if (PopOperands(v, 1)) {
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
          }
          load();
          goto outside;
        }
        case OP_HSTORE:  // v i ->
          save();
          if (PopOperands(v, 2)) HStore(v[1], v[0]);
          load();
          goto outside;
        case OP_HRECALL:
          save();
          if (PopOperands(v, 1)) Push(HRecall(v[0]));
          load();
          goto outside;
        case OP_SRECALL: {
          save();
          if (PopOperands(v, 1)) {
            const Word value = Scan(v[0]);
            if (IsAlive()) Push(value);
          }
          load();
          goto outside;
        }
        case OP_ARENAX:
        case OP_ARENAY:
          save();
          Push(word == bytecode::OperatorWord(OP_ARENAX) ? TheArena.GetWidth() : TheArena.GetHeight());
          load();
          goto outside;

        // ----------------------------------------- robot actions and messages
        case OP_ICON: {  // n ->, free, and so is the push right before it
          if (afterPush()) ++left;
          save();
          instructions = WrapSub(instructions, 1);
          if (PopOperands(v, 1)) {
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
          }
          load();
          goto outside;
        }
        case OP_SOUND:  // n ->, free, and so is the push right before it
          if (afterPush()) ++left;
          save();
          instructions = WrapSub(instructions, 1);
          if (PopOperands(v, 1)) TheArena.GetRobot(TheArena.GetCurrentRobot()).PlaySound(v[0]);
          load();
          goto outside;
        case OP_BEEP:  // free
          save();
          instructions = WrapSub(instructions, 1);
          BeepAtUser();
          load();
          goto outside;
        case OP_PRINT: {  // v -> v, free
          save();
          instructions = WrapSub(instructions, 1);
          const Word value = Peek();
          if (IsAlive()) RobotPrint(value);
          load();
          goto outside;
        }
        case OP_DEBUG:
          // Free. The debuggee asks the debugger to pause: the debugger stops
          // before the next word, in the middle of the turn, so that the
          // battle goes on exactly as it would without a debugger.
          save();
          instructions = WrapSub(instructions, 1);
          if (TheArena.GetDebuggee() >= 0 && Unsigned(TheArena.GetDebuggee()) == TheArena.GetCurrentRobot())
            view::PauseBattle();
          load();
          goto outside;
        case OP_SENDSIGNAL:  // every robot of the team, this one and the dead included
          if (team == 0) goto next;
          save();
          if (TheArena.GetListener() != nullptr) {
            BattleEvent e;
            e.kind = BattleEventKind::kSignal;
            e.robot = static_cast<Word>(TheArena.GetCurrentRobot());
            e.team = static_cast<Word>(team);
            TheArena.Tell(e);
          }
          for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
            CPU& member = TheArena.GetPhysicalRobot(i);
            if (member.team == team) member.CheckInterrupt(INT_SIGNAL);
          }
          load();
          goto outside;

        // ------------------------------------------------------------- code
        case OP_SETCODE:  // v a ->: self-modifying code, until the next battle
          save();
          if (PopOperands(v, 2)) {
            if (v[1] < 0 || v[1] >= codeLength) {
              RobotErrorMessage("\"setcode\" address out of range: %d", pc, static_cast<int>(v[1]));
              Kill(KILLER_BUGGY);
            } else {
              code[v[1]] = v[0];
            }
          }
          load();
          goto outside;

        default:  // every number from 0 to kMaxOperator has its case
          __builtin_unreachable();
      }

    next:  // the word is done; the next one follows unless the budget is spent
      ++ip;
      if (spend() || kProbed) break;
      word = words[ip];
      goto decode;
    jumped:  // ip is at the next word to run
      if (spend() || kProbed) break;
      continue;

    underflow:
      depth = 0;
      fault = "Stack underflow";
    faulted:  // a robot error; the robot dies at once
      save();
      Fail(fault);
      load();
      goto outside;

    overflow:  // a push onto a full stack
      save();
      Push(word);
      load();
      if (soundOrIcon(words[ip + 1])) ++left;
    outside:  // the word is done, and something the checks test may have changed
      ++ip;
    jumpedOutside:
      --left;
      break;
    }
    continue;
  invalidAddress:
    save();
    RobotErrorMessage("Invalid address: %ld", pc, static_cast<long>(pc));
    Kill(KILLER_BUGGY);
    goto ended;
  }
#undef GX_BINARY
#undef GX_UNARY
#undef GX_OPERANDS
  save();
ended:
  if constexpr (!kProbed) ++sensorTurn;  // even again: the plain turn is over
}

template void CPU::RunTurn<true, false>();
template void CPU::RunTurn<false, false>();
template void CPU::RunTurn<true, true>();
template void CPU::RunTurn<false, true>();
