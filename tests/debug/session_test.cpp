// The debug session: where each command stops, stepping back by running
// the battle again, and the invariant that a battle under the debugger ends
// exactly as it does without one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>

#include "core/arena/events.h"
#include "core/arena/snapshot.h"
#include "core/debug/profile.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "tests/debug/debug_fixture.h"

namespace {

using debugtest::AddSampleRobots;
using debugtest::AddSourceRobot;
using debugtest::ChrononTrace;
using debugtest::ClearArena;
using debugtest::PlainRun;
using debugtest::Result;
using debugtest::StartSeeded;

// Addresses: 0 1 2 are "1 2 +", 3 drop, 4 sync, 5 6 "start jump". The first
// turn runs 0..4; every later one 5 6 0 1 2 3 4.
const char kLooper[] =
    "start:\n"
    "  1 2 +\n"
    "  drop\n"
    "  sync\n"
    "  start jump\n";

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearArena(); }
  void TearDown() override { ClearArena(); }
};

struct Expect {
  StopReason reason;
  UWord chronon;
  Word address;
};

void ExpectStop(const DebugStop& s, const Expect& e, const char* what) {
  EXPECT_EQ(StopReasonName(s.reason), std::string(StopReasonName(e.reason))) << what;
  EXPECT_EQ(s.chronon, e.chronon) << what;
  EXPECT_EQ(s.address, e.address) << what;
}

TEST_F(SessionTest, CommandsStopWhereTheySay) {
  AddSourceRobot("looper", kLooper);
  StartSeeded(3);
  DebugSession session(TheArena, 0, 50);
  struct Step {
    const char* command;
    Expect expect;
  };
  const Step steps[] = {
      {"begin", {StopReason::kStart, 1, 0}},        {"step", {StopReason::kStep, 1, 1}},
      {"step", {StopReason::kStep, 1, 2}},          {"step", {StopReason::kStep, 1, 3}},
      {"chronon", {StopReason::kStep, 2, 5}},       {"chronon", {StopReason::kStep, 3, 5}},
      {"back", {StopReason::kStep, 2, 4}},           // the sync that ended the turn before
      {"back-chronon", {StopReason::kStart, 1, 0}},  // from the middle of chronon 2's turn
      {"back", {StopReason::kStart, 1, 0}},          // nothing before the start
      {"step", {StopReason::kStep, 1, 1}},          {"chronon", {StopReason::kStep, 2, 5}},
      {"chronon", {StopReason::kStep, 3, 5}},       {"back-chronon", {StopReason::kStep, 2, 5}},
      {"step", {StopReason::kStep, 2, 6}},          {"step", {StopReason::kStep, 2, 0}},  // the jump landed
  };
  for (const Step& s : steps) {
    const std::string c = s.command;
    DebugStop stop = c == "begin"          ? session.Begin()
                     : c == "step"         ? session.Step()
                     : c == "chronon"      ? session.NextChronon()
                     : c == "back"         ? session.Back()
                     : c == "back-chronon" ? session.BackChronon()
                                           : DebugStop();
    ExpectStop(stop, s.expect, s.command);
    EXPECT_EQ(session.Debuggee().GetPC(), s.expect.address) << s.command;
    EXPECT_TRUE(TheArena.IsMidChronon()) << s.command;
  }
}

TEST_F(SessionTest, BreakpointsAndRunTo) {
  AddSourceRobot("looper", kLooper);
  StartSeeded(3);
  DebugSession session(TheArena, 0, 50);
  session.Begin();
  session.SetBreakpoint(2);
  ExpectStop(session.Continue(), {StopReason::kBreakpoint, 1, 2}, "first hit");
  // From a breakpoint, continue first executes its word.
  ExpectStop(session.Continue(), {StopReason::kBreakpoint, 2, 2}, "next hit");
  // Step is not stopped by breakpoints other than where it lands.
  ExpectStop(session.Step(), {StopReason::kStep, 2, 3}, "step");
  ExpectStop(session.RunTo({6}), {StopReason::kStep, 3, 6}, "run to");
  ExpectStop(session.RunTo({4}), {StopReason::kBreakpoint, 3, 2}, "a breakpoint on the way");
  ExpectStop(session.RunTo({4}), {StopReason::kStep, 3, 4}, "run to");
  EXPECT_TRUE(session.ClearBreakpoint(2));
  EXPECT_FALSE(session.ClearBreakpoint(2));
  // To the end: the chronon limit; the last word the robot executed.
  const DebugStop end = session.Continue();
  ExpectStop(end, {StopReason::kEnd, 50, 4}, "end");
  EXPECT_TRUE(session.BattleEnded());
  ExpectStop(session.Step(), {StopReason::kEnd, 50, 4}, "step at the end");
  // Back from the end: before the last word it executed.
  ExpectStop(session.Back(), {StopReason::kStep, 50, 4}, "back from the end");
  ExpectStop(session.BackChronon(), {StopReason::kStep, 49, 5}, "back a chronon");
}

TEST_F(SessionTest, DebugWordPausesAfterItself) {
  // 0 1: "1 debug"; 2 3: "2 drop"; 4 sync; 5 6 jump.
  AddSourceRobot("pauser", "start: 1 debug 2 drop sync start jump");
  AddSampleRobots({"hound"});
  StartSeeded(11);
  DebugSession session(TheArena, 0, 300);
  session.Begin();
  ExpectStop(session.Continue(), {StopReason::kDebug, 1, 2}, "first debug");
  ExpectStop(session.Continue(), {StopReason::kDebug, 2, 2}, "second debug");
  // Stepping onto the debug word and over it: the step stops, as a step.
  ExpectStop(session.Step(), {StopReason::kStep, 2, 3}, "step");
  ExpectStop(session.NextChronon(), {StopReason::kStep, 3, 5}, "next chronon");
  ExpectStop(session.NextChronon(), {StopReason::kDebug, 3, 2}, "a debug word on the way");
  // Back to the stops continue made, latest first, then the start.
  ExpectStop(session.BackContinue(), {StopReason::kDebug, 2, 2}, "back to the second debug");
  session.SetBreakpoint(3);
  ExpectStop(session.Continue(), {StopReason::kBreakpoint, 2, 3}, "on to the breakpoint");
  ExpectStop(session.BackContinue(), {StopReason::kDebug, 2, 2}, "back to the debug before it");
  ExpectStop(session.BackContinue(), {StopReason::kBreakpoint, 1, 3}, "back to a breakpoint");
  ExpectStop(session.BackContinue(), {StopReason::kDebug, 1, 2}, "back to the first debug");
  ExpectStop(session.BackContinue(), {StopReason::kStart, 1, 0}, "back to the start");
}

TEST_F(SessionTest, DebugWordChangesNothing) {
  // The debug word is free and the turn goes on: the same battle with the
  // pausing robot as the debuggee and without a debugger.
  const char kPauser[] = "start: debug aim 7 + aim' store debug 5 fire' store start jump";
  auto setUp = [&] {
    ClearArena();
    AddSourceRobot("pauser", kPauser, 5);
    AddSampleRobots({"hound", "castor"});
    StartSeeded(21);
  };
  setUp();
  std::string plainResult;
  const std::vector<std::string> plain = PlainRun(400, &plainResult);
  setUp();
  ChrononTrace trace;
  std::string debugResult;
  {
    DebugSession session(TheArena, 0, 400);
    session.GetRun().SetChrononListener([&](UWord c) { trace.Record(c); });
    int pauses = 0;
    for (DebugStop s = session.Begin(); s.reason != StopReason::kEnd; s = session.Continue())
      if (s.reason == StopReason::kDebug) ++pauses;
    EXPECT_GT(pauses, 20);
    debugResult = Result();
  }
  EXPECT_EQ(determinism::FirstDifference(plain, trace.All()), "");
  EXPECT_EQ(debugResult, plainResult);
}

TEST_F(SessionTest, DeathStopsWithTheFatalWord) {
  RecordingSink sink;
  // 0 1 2: "1 2 +"; 3 4: "-5 sqrt", which kills.
  AddSourceRobot("doomed", "1 2 + -5 sqrt");
  AddSampleRobots({"hound"});
  StartSeeded(5);
  DebugSession session(TheArena, 0, 100);
  session.Begin();
  ExpectStop(session.Continue(), {StopReason::kDeath, 1, 4}, "death");
  EXPECT_EQ(session.Debuggee().GetKiller(), KILLER_BUGGY);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_NE(sink.messages[0].text.find("Square root of negative number"), std::string::npos);
  ExpectStop(session.Continue(), {StopReason::kEnd, 1, 4}, "then the end");
  // Back to the fatal word and on again: the error is not reported twice.
  ExpectStop(session.Back(), {StopReason::kStep, 1, 4}, "back before the fatal word");
  EXPECT_TRUE(session.Debuggee().IsAlive());
  ExpectStop(session.Step(), {StopReason::kDeath, 1, 4}, "step into death");
  EXPECT_EQ(sink.messages.size(), 1u);
}

TEST_F(SessionTest, InspectionChangesNothing) {
  // random, a sensor or two and the stack, read at every stop.
  AddSourceRobot("reader", "start: random range radar + drop random drop 1 2 3 sync start jump");
  AddSampleRobots({"hound"});
  StartSeeded(8);
  std::string plainResult;
  const std::vector<std::string> plain = PlainRun(200, &plainResult);

  ClearArena();
  AddSourceRobot("reader", "start: random range radar + drop random drop 1 2 3 sync start jump");
  AddSampleRobots({"hound"});
  StartSeeded(8);
  ChrononTrace trace;
  DebugSession session(TheArena, 0, 200);
  session.GetRun().SetChrononListener([&](UWord c) { trace.Record(c); });
  DebugStop s = session.Begin();
  int peeked = 0;
  while (s.reason != StopReason::kEnd) {
    // What the next `random` gives, read twice: the same value, and the one
    // the robot then draws.
    Word first = 0, again = 0;
    ASSERT_TRUE(session.ReadRegister(bytecode::RegisterWord(REG_RANDOM), &first));
    ASSERT_TRUE(session.ReadRegister(bytecode::RegisterWord(REG_RANDOM), &again));
    EXPECT_EQ(first, again);
    for (int reg = 0; reg < bytecode::kRegisterCount; ++reg) {
      Word v = 0;
      const bool readable = session.ReadRegister(bytecode::RegisterWord(reg), &v);
      EXPECT_EQ(readable, reg != REG_BULLET && reg != REG_33) << reg;
    }
    ++peeked;
    s = session.Step();
  }
  EXPECT_GT(peeked, 300);
  EXPECT_EQ(determinism::FirstDifference(plain, trace.All()), "");
  EXPECT_EQ(Result(), plainResult);
}

// The invariant on the sample robots: random mixes of every command, with
// breakpoints and inspections, and the battle ends exactly as without the
// debugger; every chronon the battle passes again looks as before.
TEST_F(SessionTest, RandomCommandsLeaveTheBattleAsItIs) {
  struct Case {
    std::vector<std::string> robots;
    Word seed;
    UWord maxChronons;
    std::vector<UWord> teams;
  };
  const Case cases[] = {
      {{"hound", "castor", "pollux"}, 7, 600, {}},
      {{"sapper", "torch", "mortar", "painter", "leech", "mirage"}, 12345, 500, {}},
      {{"castor", "pollux", "hornet", "lancer"}, 99, 500, {1, 1, 2, 2}},
      {{"watchman", "dodger", "prober", "crawler", "sentinel", "surveyor"}, -4, 400, {}},
  };
  std::mt19937 pick(2026);
  for (const Case& c : cases) {
    ClearArena();
    AddSampleRobots(c.robots);
    StartSeeded(c.seed, c.teams);
    std::string plainResult;
    const std::vector<std::string> plain = PlainRun(c.maxChronons, &plainResult);

    for (UWord slot = 0; slot < c.robots.size(); slot += 2) {
      ClearArena();
      AddSampleRobots(c.robots);
      StartSeeded(c.seed, c.teams);
      ChrononTrace trace;
      std::string log;
      {
        DebugSession session(TheArena, slot, c.maxChronons);
        session.GetRun().SetChrononListener([&](UWord ch) { trace.Record(ch); });
        DebugStop s = session.Begin();
        const Word length = session.Debuggee().GetCodeLength();
        for (int n = 0; n < 40; ++n) {
          const int command = static_cast<int>(pick() % 10);
          log += std::to_string(command) + " ";
          switch (command) {
            case 0:
            case 1:
              s = session.Step();
              break;
            case 2:
              s = session.NextChronon();
              break;
            case 3:
              s = session.Continue();
              break;
            case 4:
              s = session.Back();
              break;
            case 5:
              s = session.BackChronon();
              break;
            case 6:
              s = session.RunTo({static_cast<Word>(pick() % static_cast<UWord>(length))});
              break;
            case 7: {
              const Word at = static_cast<Word>(pick() % static_cast<UWord>(length));
              if (!session.ClearBreakpoint(at)) session.SetBreakpoint(at);
              break;
            }
            default: {
              Word v = 0;
              for (int reg = 0; reg < bytecode::kRegisterCount; ++reg)
                session.ReadRegister(bytecode::RegisterWord(reg), &v);
              break;
            }
          }
        }
        for (Word at : std::set<Word>(session.GetBreakpoints())) session.ClearBreakpoint(at);
        while (s.reason != StopReason::kEnd) s = session.Continue();
      }
      const std::string what =
          "seed " + std::to_string(c.seed) + " debuggee " + std::to_string(slot) + " commands " + log;
      EXPECT_EQ(determinism::FirstDifference(plain, trace.All()), "") << what;
      EXPECT_TRUE(trace.conflicts.empty()) << what << trace.conflicts[0];
      EXPECT_EQ(Result(), plainResult) << what;
    }
  }
}

// A listener that keeps the battle's events as the battle log does: a
// battle put back to a chronon forgets what it told from there on.
struct EventKeeper : BattleListener {
  std::vector<BattleEvent> events;
  int rewinds = 0;
  void OnBattleEvent(const BattleEvent& e) override { events.push_back(e); }
  void OnBattleRewound(UWord chronon) override {
    ++rewinds;
    while (!events.empty() && events.back().chronon >= chronon) events.pop_back();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const BattleEvent& e : events) lines.push_back(BattleEventLine(e));
    return lines;
  }
};

// Going back, even within the chronon the debugger stopped in, tells the
// listener, so that the events it keeps are those of the battle without a
// debugger, each once.
TEST_F(SessionTest, GoingBackTellsTheListenerToForget) {
  const std::vector<std::string> robots = {"castor", "pollux", "hornet", "sapper", "torch", "lancer"};
  EventKeeper plain;
  AddSampleRobots(robots);
  TheArena.SetListener(&plain);
  StartSeeded(31);
  std::string plainResult;
  PlainRun(400, &plainResult);
  ASSERT_GT(plain.events.size(), 20u);

  // Robots that live past chronon 130. Going back before chronon 101 starts
  // the battle again; after it, it puts back the chronon kept at 101.
  const struct {
    UWord slot;
    UWord from;
  } cases[] = {{5, 0}, {3, 130}, {5, 130}};
  for (const auto& c : cases) {
    const UWord slot = c.slot;
    ClearArena();
    AddSampleRobots(robots);
    EventKeeper kept;
    TheArena.SetListener(&kept);
    StartSeeded(31);
    std::mt19937 pick(slot + c.from);
    std::string log;
    {
      DebugSession session(TheArena, slot, 400);
      DebugStop s = session.Begin();
      while (s.reason != StopReason::kEnd && s.chronon < c.from) s = session.NextChronon();
      for (int n = 0; n < 300 && s.reason != StopReason::kEnd; ++n) {
        // Mostly forward, with steps back inside a chronon and across one.
        const int command = static_cast<int>(pick() % 8);
        log += std::to_string(command) + " ";
        s = command < 3   ? session.Step()
            : command < 5 ? session.NextChronon()
            : command < 7 ? session.Back()
                          : session.BackChronon();
      }
      while (s.reason != StopReason::kEnd) s = session.Continue();
    }
    TheArena.SetListener(nullptr);
    EXPECT_GT(kept.rewinds, 1);
    EXPECT_EQ(determinism::FirstDifference(plain.Lines(), kept.Lines()), "")
        << "debuggee " << slot << " from " << c.from << " commands " << log;
    EXPECT_EQ(Result(), plainResult);
  }
}

// Stepping back at the end of a 5,000-chronon battle of six robots runs the
// whole battle again: it must take well under a second.
TEST_F(SessionTest, StepBackInALongBattleIsQuick) {
  // Six busy robots that never end the battle: each turns its turret, reads
  // its sensors and launches reflectors, which fly and hit but do no harm.
  const char kSpinner[] =
      "start: aim 3 + aim' store 4 reflector' store\n"
      "  range drop radar drop doppler drop nearest drop start jump\n";
  for (int i = 0; i < 6; ++i) AddSourceRobot("spinner" + std::to_string(i), kSpinner, 30, true);
  StartSeeded(17);
  DebugSession session(TheArena, 2, 5000);
  session.Begin();
  DebugStop s = session.Continue();
  ASSERT_EQ(s.reason, StopReason::kEnd);
  ASSERT_EQ(session.ChrononsRun(), 5000u);
  const auto t0 = std::chrono::steady_clock::now();
  s = session.Back();
  const double back = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(s.chronon, 5000u);
  EXPECT_GT(TheArena.GetMunitionCount(), 20u);
  const auto t1 = std::chrono::steady_clock::now();
  s = session.BackChronon();
  const double backChronon = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
  EXPECT_EQ(s.chronon, 4999u);
  std::printf("step back at chronon 5000: %.3f s; back one chronon: %.3f s\n", back, backChronon);
  // A bound against a step back that grows worse than running the battle
  // once, loose enough for a loaded machine; the figures are in the notes.
  EXPECT_LT(back, 5.0);
}

}  // namespace

// Going back far into a battle starts from the nearest kept state rather than
// from the start; a robot that rewrites its code (setcode) makes the kept
// states before the change unusable. Either way the battle passes exactly
// the states it passed the first time and ends as without the debugger.
TEST_F(SessionTest, GoingBackFarPassesTheSameStates) {
  const char kSpinner[] =
      "start: aim 3 + aim' store 4 reflector' store\n"
      "  range drop radar drop doppler drop nearest drop start jump\n";
  // Word 0 is pushed and stored in b; every turn it becomes the count in a.
  const char kRewriter[] = "start: 7 b' store a 1 + a' store a 0 setcode sync start jump\n";
  for (const char* debuggee : {kSpinner, kRewriter}) {
    auto setUp = [&] {
      ClearArena();
      AddSourceRobot("debuggee", debuggee, 30, true);
      for (int i = 0; i < 3; ++i) AddSourceRobot("spinner" + std::to_string(i), kSpinner, 30, true);
      StartSeeded(5);
    };
    setUp();
    std::string plainResult;
    const std::vector<std::string> plain = PlainRun(700, &plainResult);
    setUp();
    ChrononTrace trace;
    {
      DebugSession session(TheArena, 0, 700);
      session.GetRun().SetChrononListener([&](UWord ch) { trace.Record(ch); });
      DebugStop s = session.Begin();
      while (s.chronon < 450) s = session.NextChronon();
      for (int i = 0; i < 3; ++i) s = session.Back();
      for (int i = 0; i < 3; ++i) s = session.BackChronon();
      EXPECT_EQ(s.chronon, 446u);
      s = session.Step();
      for (int i = 0; i < 30; ++i) s = session.NextChronon();
      for (int i = 0; i < 2; ++i) s = session.BackChronon();
      EXPECT_EQ(s.chronon, 474u);
      while (s.reason != StopReason::kEnd) s = session.Continue();
    }
    EXPECT_GT(trace.rewrites, 300);
    EXPECT_EQ(determinism::FirstDifference(plain, trace.All()), "");
    EXPECT_TRUE(trace.conflicts.empty()) << trace.conflicts[0];
    EXPECT_EQ(Result(), plainResult);
  }
}

// A kept state holds the code as the program had rewritten it then: put back
// after later rewrites, the robot runs the words it had at that chronon.
TEST_F(SessionTest, ASnapshotPutsBackRewrittenCode) {
  const char kRewriter[] = "start: 7 b' store a 1 + a' store a 0 setcode sync start jump\n";
  ClearArena();
  AddSourceRobot("rewriter", kRewriter, 30, true);
  AddSourceRobot("idle", "start: sync start jump\n", 30, true);
  StartSeeded(3);
  auto code = [] {
    const CPU& cpu = TheArena.GetPhysicalRobot(0);
    return std::vector<Word>(cpu.GetCode(), cpu.GetCode() + cpu.GetCodeLength());
  };
  for (int i = 0; i < 20; ++i) TheArena.SimulateChronon();
  ArenaSnapshot kept;
  kept.Take(TheArena);
  const std::vector<Word> then = code();
  for (int i = 0; i < 20; ++i) TheArena.SimulateChronon();
  ASSERT_NE(code(), then) << "the robot rewrites its first word every chronon";
  kept.Restore(TheArena);
  EXPECT_EQ(code(), then);
  TheArena.StopBattle();
}

// The counts of the debugger's heat margin: at every stop the words the
// debuggee executed so far per address, exactly as a profiler attached at
// the start counts the same battle, going forwards and after going back
// (from the start or from a kept state).
TEST_F(SessionTest, ExecutedCountsAreTheProfileUpToTheStop) {
  // A sample robot among harmless spinners, so that the battle lasts.
  const char kSpinner[] =
      "start: aim 3 + aim' store 4 reflector' store\n"
      "  range drop radar drop doppler drop nearest drop start jump\n";
  auto setUp = [&] {
    ClearArena();
    debugtest::AddSampleRobots({"crawler"});
    for (int i = 0; i < 3; ++i) AddSourceRobot("spinner" + std::to_string(i), kSpinner, 30, true);
    StartSeeded(9);
  };
  constexpr UWord kSlot = 0;
  // The profile after each chronon of the plain battle: byChronon[c] holds
  // the counts of chronons 1 .. c - 1 (what a stop before the debuggee's
  // first word in chronon c has seen).
  setUp();
  std::map<UWord, std::vector<uint64_t>> byChronon;
  std::vector<uint64_t> whole;
  {
    Profiler profiler;
    ASSERT_TRUE(profiler.Attach(kSlot));
    for (int i = 0; i < 400; ++i) {
      const UWord chronon = TheArena.GetChronon();
      byChronon[chronon] = profiler.Counts();
      const bool goesOn = TheArena.SimulateChronon();
      if (!goesOn) break;
    }
    whole = profiler.Counts();
  }
  TheArena.StopBattle();
  ASSERT_GT(std::accumulate(whole.begin(), whole.end(), uint64_t{0}), 1000u);

  setUp();
  DebugSession session(TheArena, kSlot, 400);
  auto check = [&](const DebugStop& s, const char* what) {
    const std::vector<uint64_t> counts = session.ExecutedCounts();
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), uint64_t{0}), s.position) << what;
    if (s.reason == StopReason::kEnd) {
      EXPECT_EQ(counts, whole) << what;
    }
  };
  DebugStop s = session.Begin();
  check(s, "begin");
  int compared = 0;
  while (s.chronon < 180) {
    s = session.NextChronon();
    EXPECT_EQ(session.ExecutedCounts(), byChronon[s.chronon]) << "chronon " << s.chronon;
    ++compared;
  }
  EXPECT_EQ(compared, 179);
  for (int i = 0; i < 5; ++i) check(s = session.Step(), "step");
  for (int i = 0; i < 3; ++i) check(s = session.Back(), "back");
  // Far back: from a kept state, then from the start.
  for (UWord target : {120u, 40u}) {
    while (s.chronon > target) s = session.BackChronon();
    EXPECT_EQ(session.ExecutedCounts(), byChronon[s.chronon]) << "back to chronon " << s.chronon;
  }
  check(s = session.BackContinue(), "back to the start");
  EXPECT_EQ(s.reason, StopReason::kStart);
  while (s.reason != StopReason::kEnd) s = session.Continue();
  check(s, "end");
}
