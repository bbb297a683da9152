// A debugging session: one robot of a running battle (the debuggee) is
// followed word by word, forwards and backwards.
//
// Forwards the battle simply runs on, with a probe on the debuggee that can
// stop it before any of its words, in the middle of a chronon (the other
// robots run as their turns come). Backwards the battle is run again from
// its start (BattleRun) to the word before; a battle is decided by its
// start, so the earlier point is exactly the one the battle passed. Nothing
// a session does changes the battle: a battle under the debugger, with any
// breakpoints, steps back and forth and inspections, ends bit for bit as it
// ends without one.
//
// Positions: the debuggee's words are numbered in the order it executes
// them, from 0 (every word it fetches counts, free ones too, and a jump to
// an address outside the code, which kills it). A stop before word n shows
// the word n executes. The first stop (kStart) is before word 0, when the
// debuggee is about to execute its first word; at kDeath and kEnd every
// word up to the last one has executed.
//
// Stops:
//   Step          after one word
//   NextChronon   before the debuggee's first word in a later chronon
//   Continue      at a breakpoint
//   RunTo         at one of the given addresses
//   Back          before the previous word (at the start: the start again)
//   BackChronon   before the debuggee's first word of the latest chronon
//                 before the current one in which it ran
//   BackContinue  the latest earlier stop Continue would have made (a
//                 breakpoint, after a `debug` word), or the start
// Going forwards, every command also stops after the debuggee's `debug`
// word (kDebug), at a breakpoint (kBreakpoint; Step excepted), at the end of
// the chronon in which the debuggee died (kDeath) and at the end of the
// battle (kEnd). A command never stops on the word it starts from: Continue
// from a breakpoint first executes that word.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/arena/battlerun.h"
#include "core/arena/snapshot.h"
#include "core/processor/cpu.h"
#include "core/word.h"

enum class StopReason { kStart, kStep, kBreakpoint, kDebug, kDeath, kEnd };

// "start", "step", "breakpoint", "debug", "death", "end".
const char* StopReasonName(StopReason reason);

struct DebugStop {
  StopReason reason = StopReason::kStart;
  // The chronon of the stop: the one running (at kDeath the chronon of the
  // death; at kEnd the number of chronons the battle ran).
  UWord chronon = 0;
  // The word that executes next; at kDeath and kEnd the last one the
  // debuggee executed (-1 when it executed none).
  Word address = -1;
  // Words the debuggee has executed before this stop.
  uint64_t position = 0;
};

class DebugSession : private CpuProbe {
 public:
  // Follows robot `slot` of the battle running in `arena`, which must have
  // been started and not yet run (StartBattle, no chronon). maxChronons as
  // BattleRun's. The arena's debuggee is set until the session ends.
  DebugSession(Arena& arena, UWord slot, UWord maxChronons);
  ~DebugSession() override;
  DebugSession(const DebugSession&) = delete;
  DebugSession& operator=(const DebugSession&) = delete;

  // Runs to the debuggee's first word (kStart), or to its death or the end
  // when it never executes one.
  DebugStop Begin();
  DebugStop Step();
  DebugStop NextChronon();
  DebugStop Continue();
  DebugStop RunTo(const std::vector<Word>& addresses);
  DebugStop Back();
  DebugStop BackChronon();
  DebugStop BackContinue();

  // Breakpoints on addresses of the debuggee's code.
  void SetBreakpoint(Word address) { breakpoints.insert(address); }
  bool ClearBreakpoint(Word address) { return breakpoints.erase(address) > 0; }
  bool HasBreakpoint(Word address) const { return breakpoints.count(address) > 0; }
  const std::set<Word>& GetBreakpoints() const { return breakpoints; }

  const DebugStop& GetStop() const { return stop; }
  UWord GetSlot() const { return slot; }
  Arena& GetArena() { return arena; }
  // The engine that runs the battle (its chronon listener sees every chronon
  // the battle completes, again when a step back runs it again).
  BattleRun& GetRun() { return run; }
  // The battle is over (the stop is kEnd, or kDeath in its last chronon).
  bool BattleEnded() const { return run.Ended(); }
  // Chronons the battle has run: what gantrex-cli battle prints at the end.
  UWord ChrononsRun() const { return run.ChrononsRun(); }

  // Inspection; nothing here changes the battle.
  const CPU& Debuggee() const;
  // Register reg (its reference word) as the debuggee's program would read it.
  bool ReadRegister(Word reg, Word* value);
  // The words the debuggee has executed up to this stop at each address of
  // its code (index: the address; the code's length when the session began),
  // as a Profiler attached when the battle started counts them: the word
  // about to run at a stop is not counted yet. Going back counts back too.
  std::vector<uint64_t> ExecutedCounts() const;

 private:
  enum class Mode { kFree, kToPosition, kStep, kChronon, kContinue, kRunTo, kScanBack };

  bool BeforeWord(const CPU& cpu) override;
  // Runs forwards in `mode` until a stop.
  DebugStop Forward(Mode mode);
  // Runs chronons until the probe stops the debuggee, it dies or the battle
  // ends; the result becomes the current stop.
  DebugStop RunUntilStop();
  // Runs the battle again from its start to the stop before word `target`.
  DebugStop Rerun(uint64_t target);
  DebugStop MakeStop(StopReason reason);
  DebugStop EndStop(StopReason reason);

  Arena& arena;
  UWord slot;
  BattleRun run;
  const CPU* cpu;
  std::set<Word> breakpoints;
  std::vector<Word> runToAddresses;
  DebugStop stop;

  // The probe's state, for the run under way.
  Mode mode = Mode::kToPosition;
  uint64_t words = 0;           // BeforeWord calls in this run from the start
  uint64_t targetPosition = 0;  // kToPosition, kStep
  UWord fromChronon = 0;        // kChronon: stop in a later chronon
  uint64_t scanFound = 0;       // kScanBack: the latest stop Continue would make
  StopReason scanReason = StopReason::kStart;
  StopReason reason = StopReason::kStep;
  bool lastWasDebug = false;  // the word last let through is `debug`
  Word lastAddress = -1;      // the word last let through
  UWord lastChronon = 0;      // the chronon in which it executed
  // Words let through per address in this run from the start (the word a
  // run stopped before included).
  std::vector<uint64_t> counts;
  void ForgetCounts() { std::fill(counts.begin(), counts.end(), 0); }

  // The first word of each chronon in which the debuggee ran, as far as the
  // battle has been followed: {chronon, position}.
  struct TurnStart {
    UWord chronon;
    uint64_t position;
  };
  std::vector<TurnStart> turnStarts;

  // The battle kept every kKeepEvery chronons as far as it has been followed,
  // so that going back runs from the nearest earlier one rather than from the
  // start. The robots' code is kept to be compared: a program that changed
  // its code (setcode) since makes the snapshot unusable.
  struct Kept {
    ArenaSnapshot arena;
    std::vector<std::vector<Word>> code;
    BattleRun::Progress progress;
    uint64_t words = 0;
    bool lastWasDebug = false;
    Word lastAddress = -1;
    UWord lastChronon = 0;
    std::vector<uint64_t> counts;
  };
  static constexpr UWord kKeepEvery = 100;
  std::vector<Kept> kept;
  void Keep();
  // Puts back the latest snapshot from which the stop before word `target`
  // can be reached; false when there is none (run from the start).
  bool PutBackBefore(uint64_t target);
  // The session's own count of the debuggee's words back at the battle's
  // start (the battle itself is started again by the caller).
  void AtTheStart();
};
