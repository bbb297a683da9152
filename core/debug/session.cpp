/*
 * Runs a debug session by acting as the arena's probe for one robot. BeforeWord numbers each word
 * the debuggee fetches, counts it per address, records where each chronon's turn began and, from
 * the mode the last command set, decides whether to stop before that word. Forward commands set a
 * mode and a target, then call RunUntilStop, which runs chronons through BattleRun until the probe
 * suspends one, the debuggee dies or the battle ends. Backward commands work out a target position
 * and call Rerun. Rerun puts back the latest usable snapshot, or restarts the battle, and runs in
 * kToPosition mode up to that word.
 */
#include "core/debug/session.h"

#include <algorithm>

#include "core/language/encoding.h"
#include "core/language/keywords.h"

const char* StopReasonName(StopReason reason) {
  switch (reason) {
    case StopReason::kStart:
      return "start";
    case StopReason::kStep:
      return "step";
    case StopReason::kBreakpoint:
      return "breakpoint";
    case StopReason::kDebug:
      return "debug";
    case StopReason::kDeath:
      return "death";
    case StopReason::kEnd:
      return "end";
  }
  // Reached only for a value outside the listed enumerators.
  return "step";
}

DebugSession::DebugSession(Arena& a, UWord s, UWord maxChronons)
    : arena(a),
      slot(s),
      run(a, maxChronons),
      cpu(&a.GetPhysicalRobot(s)),
      counts(static_cast<std::size_t>(std::max<Word>(cpu->GetCodeLength(), 0)), 0) {
  arena.SetDebuggee(static_cast<Word>(slot), this);
}

DebugSession::~DebugSession() {
  // A suspended chronon is finished first, without stops, so that the
  // battle can go on without the debugger.
  mode = Mode::kFree;
  // In kFree mode BeforeWord always returns false, so the rest of the chronon runs without being
  // suspended.
  if (arena.IsMidChronon()) run.RunChronon();
  arena.SetDebuggee(-1, nullptr);
}

const CPU& DebugSession::Debuggee() const { return *cpu; }

bool DebugSession::ReadRegister(Word reg, Word* value) { return arena.InspectRegister(slot, reg, value); }

std::vector<uint64_t> DebugSession::ExecutedCounts() const {
  std::vector<uint64_t> executed = counts;
  // A stop in a turn was counted when the probe stopped before it.
  const bool over = stop.reason == StopReason::kDeath || stop.reason == StopReason::kEnd;
  if (!over && stop.address >= 0 && static_cast<std::size_t>(stop.address) < executed.size() &&
      executed[static_cast<std::size_t>(stop.address)] > 0)
    --executed[static_cast<std::size_t>(stop.address)];
  return executed;
}

bool DebugSession::BeforeWord(const CPU& probed) {
  // position is this word's 0-based index; words already counts it from here on, which is why
  // MakeStop uses words - 1.
  const uint64_t position = words++;
  const UWord chronon = arena.GetChronon();
  // An entry is appended only for a chronon later than the last one recorded, so a replay after
  // going back adds no duplicates.
  if (turnStarts.empty() || chronon > turnStarts.back().chronon) turnStarts.push_back({chronon, position});
  const Word pc = probed.GetPC();
  // A word outside the code is not executed: the robot dies of it.
  if (pc >= 0 && static_cast<std::size_t>(pc) < counts.size() && pc < probed.GetCodeLength())
    ++counts[static_cast<std::size_t>(pc)];
  // This word executes next, whether the run stops here or not (a suspended
  // turn resumes with it).
  const bool afterDebug = lastWasDebug;
  // The stop for a `debug` word comes at the next word (afterDebug), that is, after `debug` has
  // executed.
  lastWasDebug =
      pc >= 0 && pc < probed.GetCodeLength() && probed.GetCode()[pc] == bytecode::OperatorWord(OP_DEBUG);
  lastAddress = pc;
  lastChronon = chronon;

  switch (mode) {
    case Mode::kFree:
      return false;
    case Mode::kToPosition:
      if (position != targetPosition) return false;
      // Begin and Rerun(0) both land here, and position 0 is reported as kStart.
      reason = position == 0 ? StopReason::kStart : StopReason::kStep;
      return true;
    case Mode::kStep:
      if (position != targetPosition) return false;
      reason = StopReason::kStep;
      return true;
    case Mode::kScanBack:
      // The scan replays up to the current stop and stops there. Before it, it only records
      // candidates: with a breakpoint hit at positions 5 and 9 and the stop at 11, scanFound ends
      // as 9.
      if (position >= targetPosition) {
        reason = StopReason::kStep;
        return true;
      }
      if (afterDebug || breakpoints.count(pc) > 0) {
        scanFound = position;
        scanReason = afterDebug ? StopReason::kDebug : StopReason::kBreakpoint;
      }
      return false;
    default:
      break;
  }
  // Only kChronon, kContinue and kRunTo get here. `debug` and breakpoints take precedence over
  // their own conditions.
  if (afterDebug) {
    reason = StopReason::kDebug;
    return true;
  }
  if (breakpoints.count(pc) > 0) {
    reason = StopReason::kBreakpoint;
    return true;
  }
  // fromChronon is the chronon of the stop the command started from, so the first word of any
  // later turn stops it.
  if ((mode == Mode::kChronon && chronon > fromChronon) ||
      (mode == Mode::kRunTo &&
       std::find(runToAddresses.begin(), runToAddresses.end(), pc) != runToAddresses.end())) {
    reason = StopReason::kStep;
    return true;
  }
  return false;
}

DebugStop DebugSession::MakeStop(StopReason why) {
  DebugStop s;
  s.reason = why;
  s.chronon = arena.GetChronon();
  s.address = cpu->GetPC();
  s.position = words - 1;  // the word the probe stopped before
  return s;
}

DebugStop DebugSession::EndStop(StopReason why) {
  DebugStop s;
  s.reason = why;
  // At kEnd the chronon is the number of chronons run, not the arena's current one.
  s.chronon = why == StopReason::kDeath ? cpu->GetKilltime() : run.ChrononsRun();
  s.address = words > 0 ? lastAddress : -1;
  s.position = words;
  return s;
}

DebugStop DebugSession::RunUntilStop() {
  for (;;) {
    const bool alive = cpu->IsAlive();
    const BattleRun::Outcome o = run.RunChronon();
    if (o == BattleRun::Outcome::kSuspended) return stop = MakeStop(reason);
    // alive is read before the chronon runs, so death is reported once, for the chronon in which
    // it happened. After that, the run goes on to the end.
    if (alive && !cpu->IsAlive()) return stop = EndStop(StopReason::kDeath);
    if (o == BattleRun::Outcome::kEnded) return stop = EndStop(StopReason::kEnd);
    // Snapshots are taken only between whole chronons, when the chronon number leaves remainder 1
    // modulo kKeepEvery (1, 101, 201, ...).
    if (arena.GetChronon() % kKeepEvery == 1) Keep();
  }
}

void DebugSession::Keep() {
  const UWord chronon = arena.GetChronon();
  // This keeps `kept` strictly increasing by chronon, so replaying past an already-kept chronon
  // adds nothing.
  if (!kept.empty() && kept.back().arena.GetChronon() >= chronon) return;
  Kept k;
  k.arena.Take(arena);
  for (UWord i = 0; i < arena.GetNumRobots(); ++i) {
    const CPU& robot = arena.GetPhysicalRobot(i);
    const Word* code = robot.GetCode();
    k.code.emplace_back(code, code + (code != nullptr ? robot.GetCodeLength() : 0));
  }
  k.progress = run.GetProgress();
  k.words = words;
  k.lastWasDebug = lastWasDebug;
  k.lastAddress = lastAddress;
  k.lastChronon = lastChronon;
  k.counts = counts;
  kept.push_back(std::move(k));
}

bool DebugSession::PutBackBefore(uint64_t target) {
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    // The newest snapshot whose word count is at most target is used. Target itself is still
    // reachable, because the next BeforeWord call has position == words.
    if (it->words > target) continue;
    for (UWord i = 0; i < arena.GetNumRobots() && i < it->code.size(); ++i) {
      const CPU& robot = arena.GetPhysicalRobot(i);
      const Word* code = robot.GetCode();
      const std::vector<Word> now(code, code + (code != nullptr ? robot.GetCodeLength() : 0));
      // The first code mismatch abandons every snapshot, not just this one, and the caller then
      // reruns from the start.
      if (now != it->code[i]) return false;
    }
    arena.SetDebuggee(static_cast<Word>(slot), this);  // no suspended turn
    it->arena.Restore(arena);
    // The session's probe state is put back together with the battle, so positions and counts
    // match the snapshot's moment.
    run.SetProgress(it->progress);
    words = it->words;
    lastWasDebug = it->lastWasDebug;
    lastAddress = it->lastAddress;
    lastChronon = it->lastChronon;
    counts = it->counts;
    return true;
  }
  return false;
}

void DebugSession::AtTheStart() {
  // turnStarts and kept are left as they are: the battle replays identically, so they stay valid.
  words = 0;
  lastWasDebug = false;
  lastAddress = -1;
  ForgetCounts();
}

DebugStop DebugSession::Begin() {
  run.Begin();
  kept.clear();
  AtTheStart();
  mode = Mode::kToPosition;
  targetPosition = 0;
  return RunUntilStop();
}

DebugStop DebugSession::Forward(Mode m) {
  // Once the battle has ended, forward commands return kEnd without running anything.
  if (run.Ended()) return stop = EndStop(StopReason::kEnd);
  mode = m;
  // Step stops exactly at the next word; kChronon compares against fromChronon.
  targetPosition = stop.position + 1;
  fromChronon = stop.chronon;
  return RunUntilStop();
}

DebugStop DebugSession::Step() { return Forward(Mode::kStep); }
DebugStop DebugSession::NextChronon() { return Forward(Mode::kChronon); }
DebugStop DebugSession::Continue() { return Forward(Mode::kContinue); }

DebugStop DebugSession::RunTo(const std::vector<Word>& addresses) {
  runToAddresses = addresses;
  return Forward(Mode::kRunTo);
}

DebugStop DebugSession::Rerun(uint64_t target) {
  if (!PutBackBefore(target)) {
    run.Restart();
    AtTheStart();
  }
  mode = Mode::kToPosition;
  targetPosition = target;
  return RunUntilStop();
}

DebugStop DebugSession::Back() {
  if (stop.position == 0) {
    // Nothing to undo: at the start, the start again.
    if (stop.reason != StopReason::kDeath && stop.reason != StopReason::kEnd)
      stop.reason = StopReason::kStart;
    return stop;
  }
  return Rerun(stop.position - 1);
}

DebugStop DebugSession::BackChronon() {
  if (stop.position == 0) return Back();
  // At death and at the end the last turn counts as the current chronon's
  // predecessor; in a turn, the turn before it.
  const bool over = stop.reason == StopReason::kDeath || stop.reason == StopReason::kEnd;
  // Example: turns began at chronon 4 (position 20) and chronon 5 (position 41). Stopped in
  // chronon 5 at 50, the target is 20; at kEnd after chronon 5, current is 6 and the target is 41.
  const UWord current = over ? lastChronon + 1 : stop.chronon;
  uint64_t target = 0;
  for (const TurnStart& t : turnStarts) {
    if (t.chronon >= current || t.position >= stop.position) break;
    target = t.position;
  }
  return Rerun(target);
}

DebugStop DebugSession::BackContinue() {
  if (stop.position == 0) return Back();
  // One run from the start finds the latest stop before this one, a second
  // one goes there.
  run.Restart();
  AtTheStart();
  mode = Mode::kScanBack;
  targetPosition = stop.position;
  scanFound = 0;
  scanReason = StopReason::kStart;
  RunUntilStop();
  const uint64_t target = scanFound;
  const StopReason why = scanReason;
  Rerun(target);
  // Rerun reports kStep for a nonzero target, so the breakpoint or `debug` reason found by the
  // scan is put back. A scan that found nothing leaves target 0, which is the start.
  if (target > 0 && stop.position == target) stop.reason = why;
  return stop;
}
