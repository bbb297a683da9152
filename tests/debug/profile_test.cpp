// The profile: words executed per address, line and subroutine, counted by
// hand for small robots, and the chronons whose turn ran out of
// instructions; profiling leaves the battle as it was.
#include "core/debug/profile.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/debug/symbols.h"
#include "core/language/sourcemap.h"
#include "tests/debug/debug_fixture.h"

namespace {

using debugtest::AddSourceRobot;
using debugtest::ClearArena;
using debugtest::StartSeeded;

struct ProfileCase {
  const char* name;
  const char* source;
  UWord cpu;
  int chronons;
  uint64_t total;
  std::vector<std::pair<Word, uint64_t>> lines;            // line, words
  std::vector<std::pair<std::string, uint64_t>> routines;  // label, words
  std::string spent;                                       // ChrononRanges of the spent chronons
};

// An idle robot in slot 1 keeps each battle going.
const char kIdle[] = "idle: sync idle jump\n";

const std::vector<ProfileCase> kCases = {
    // Never syncs: 30 words a chronon, every chronon spent. The loop is
    // "1 drop loop jump", 4 words, so 30 words are 7 loops and 2 words.
    {"spinner", "loop: 1 drop\n  loop jump\n", 30, 5, 150, {{1, 76}, {2, 74}}, {{"loop", 150}}, "1-5"},
    // Syncs every turn: 3 words in the first chronon (1 drop sync), 5 after
    // (loop jump 1 drop sync); never spent.
    {"syncer", "loop: 1 drop sync\nloop jump\n", 30, 4, 18, {{1, 12}, {2, 6}}, {{"loop", 18}}, ""},
    // A start before the first label, a subroutine called each turn, two
    // labels at one address (the later one names it). 45 words a turn.
    {"caller",
     "0 drop\nmain: top: work call sync main jump\nwork: 1 2 + drop\n  return\n",
     45,
     3,
     2 + 3 * 10 - 2,
     {{1, 2}, {2, 3 * 5 - 2}, {3, 3 * 4}, {4, 3}},
     {{"", 2}, {"top", 3 * 5 - 2}, {"work", 3 * 5}},
     ""},
    // 32 words of work before each sync with a budget of 30: the turns that
    // start the work run out (30 words), the ones that finish it sync after
    // 2 and 4 words.
    {"slow",
     "loop: 1 drop 1 drop 1 drop 1 drop 1 drop 1 drop 1 drop 1 drop 1 drop 1 drop 1 drop 1 drop 1 drop 1 "
     "drop 1 "
     "drop 1 drop sync loop jump\n",
     30,
     4,
     30 + 3 + 30 + 5,
     {{1, 68}},
     {{"loop", 68}},
     "1 3"},
};

TEST(Profile, CountsWordsByLineAndSubroutine) {
  for (const ProfileCase& c : kCases) {
    ClearArena();
    AddSourceRobot(c.name, c.source, c.cpu);
    AddSourceRobot("idle", kIdle);
    StartSeeded(1);
    Profiler profiler;
    ASSERT_TRUE(profiler.Attach(0));
    for (int i = 0; i < c.chronons; ++i) {
      const UWord chronon = TheArena.GetChronon();
      ASSERT_TRUE(TheArena.SimulateChronon()) << c.name;
      profiler.EndChronon(chronon);
    }
    profiler.Detach();
    EXPECT_EQ(TheArena.GetDebuggee(), -1);
    EXPECT_EQ(profiler.Total(), c.total) << c.name;
    EXPECT_EQ(std::accumulate(profiler.Counts().begin(), profiler.Counts().end(), uint64_t{0}),
              profiler.Total());
    EXPECT_EQ(ChrononRanges(profiler.SpentChronons()), c.spent) << c.name;

    const SourceMap* map = TheArena.GetRobot(0).GetSourceMap();
    ASSERT_NE(map, nullptr);
    RobotSymbols symbols;
    ASSERT_TRUE(CollectRobotSymbols(c.source, &symbols));
    uint64_t byLines = 0, byRoutines = 0;
    std::vector<std::pair<Word, uint64_t>> lines;
    for (const LineCount& l : CountsByLine(*map, profiler.Counts())) {
      lines.emplace_back(l.line, l.words);
      byLines += l.words;
    }
    std::vector<std::pair<std::string, uint64_t>> routines;
    for (const RoutineCount& r : CountsByRoutine(symbols, profiler.Counts())) {
      routines.emplace_back(r.label, r.words);
      byRoutines += r.words;
    }
    // The sums are the total, whatever the robot.
    EXPECT_EQ(byLines, profiler.Total()) << c.name;
    EXPECT_EQ(byRoutines, profiler.Total()) << c.name;
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines) << c.name;
    }
    if (!c.routines.empty()) {
      EXPECT_EQ(routines, c.routines) << c.name;
    }
  }
  ClearArena();
}

// A profiled battle of sample robots ends as the same battle unprofiled, and
// the profile's total is every word the robot ran.
TEST(Profile, LeavesTheBattleAsItWas) {
  const std::vector<std::string> robots = {"hornet", "dodger", "crawler", "lancer"};
  auto run = [&](bool profiled, uint64_t* total) {
    ClearArena();
    debugtest::AddSampleRobots(robots);
    StartSeeded(9);
    Profiler profiler;
    if (profiled) {
      EXPECT_TRUE(profiler.Attach(2));
    }
    for (int i = 0; i < 500; ++i) {
      const UWord chronon = TheArena.GetChronon();
      const bool goesOn = TheArena.SimulateChronon();
      profiler.EndChronon(chronon);
      if (!goesOn) break;
    }
    *total = profiler.Total();
    return debugtest::Result();
  };
  uint64_t plainTotal = 0, profiledTotal = 0;
  const std::string plain = run(false, &plainTotal);
  EXPECT_EQ(run(true, &profiledTotal), plain);
  EXPECT_EQ(plainTotal, 0u);
  EXPECT_GT(profiledTotal, 1000u);
  ClearArena();
}

TEST(Profile, ChrononRanges) {
  EXPECT_EQ(ChrononRanges({}), "");
  EXPECT_EQ(ChrononRanges({7}), "7");
  EXPECT_EQ(ChrononRanges({3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16}), "3-10 12 15-16");
}

}  // namespace
