// Bout ends, the time limit, history, hardware legality, refusals and the
// roster changes of the main window.
#include <regex>

#include "tests/tournament/tournament_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Fixture for the engine tests; it adds a lookup over the error texts that the inherited sink_ has
// recorded.
class EngineTest : public TournamentTest {
 protected:
  // True only when a recorded error equals `error` exactly, not as a substring; used where the
  // whole error list is not compared.
  bool Contains(const std::string& error) const {
    for (const std::string& e : sink_.Errors())
      if (e == error) return true;
    return false;
  }
};

// ---- Time limit and wind-down ----

struct BoutEndCase {
  // Passed to robots::DiesAfter for the second robot; any negative value makes it a Sitter
  // instead, so the bout can only end by the time limit.
  int diesAfter;  // -1: the second robot never dies either
  // Expected Bout::chronons of the single bout; every row expects one more than `simulated`.
  UWord chronons;
  // Expected GetTournamentChronons once the tournament has run to its end.
  UWord simulated;
  // Expected IsTimedOut; it can be true even for a decided bout whose wind-down ran past the
  // limit.
  bool timedOut;
  // Expected score of the second robot: 1 only when it was still alive when the bout was scored.
  Word secondScore;
};

// Parameterized over BoutEndCase; each instance starts its own two-robot round robin.
class BoutEndTest : public EngineTest, public ::testing::WithParamInterface<BoutEndCase> {};

// A decided bout is scored 20 chronons after its end, even when that runs past
// the time limit; an undecided one is cut as soon as the arena's chronon
// passes 1500.
TEST_P(BoutEndTest, BoutIsScoredAtTheRightChronon) {
  // Each row runs one bout between a sitting survivor and a second robot chosen by the row.
  const BoutEndCase& c = GetParam();
  const std::string survivor = MakeRobot("Survivor", robots::Sitter());
  // std::string is needed so both branches of the conditional have the same type.
  const std::string other =
      MakeRobot("Other", c.diesAfter < 0 ? std::string(robots::Sitter()) : robots::DiesAfter(c.diesAfter));
  ASSERT_TRUE(Start({survivor, other}, kRoundRobin, 1, 1, 1, 1, 1));
  const std::vector<Bout> bouts = RunToEnd();
  ASSERT_EQ(bouts.size(), 1u);
  EXPECT_EQ(bouts[0].chronons, c.chronons);
  // The arena's total, one below the bout's recorded chronons in every row.
  EXPECT_EQ(TournamentManager.GetTournamentChronons(), c.simulated);
  EXPECT_EQ(TournamentManager.IsTimedOut(), c.timedOut);
  // The survivor always scores 1; the other robot's score comes from the row.
  EXPECT_EQ(ReportBody(ReadFile(Path("report.txt"))),
            "\n\nRobot Name                 Solo Score\n"
            "Survivor                   1\n"
            "Other                      " +
                std::to_string(c.secondScore) + "\n");
}

// Traces: DiesAfter(100) dies in chronon 101 and is scored 20 later, at 121; DiesAfter(1478) is
// scored at 1499, within the limit; DiesAfter(1494) is scored at 1515, so it is timed out but
// still scores 0.
INSTANTIATE_TEST_SUITE_P(TimeLimit, BoutEndTest,
                         ::testing::Values(BoutEndCase{-1, 1501, 1500, true, 1},  // cut at the limit
                                           BoutEndCase{100, 121, 120, false, 0},  // dies in chronon 101
                                           BoutEndCase{1478, 1499, 1498, false, 0},
                                           BoutEndCase{1494, 1515, 1514, true, 0}));  // wind-down past 1500

// A single battle has no time limit: it runs until it is decided or stopped.
TEST_F(EngineTest, SingleBattleHasNoTimeLimitAndStopScoresIt) {
  // Loaded directly and added with AddRobot, outside any tournament, so StartSingleBattle runs
  // without the 1500-chronon limit.
  Robot a, b;
  ASSERT_TRUE(a.Load(MakeRobot("A", robots::Sitter()).c_str()));
  ASSERT_TRUE(b.Load(MakeRobot("B", robots::Sitter()).c_str()));
  ASSERT_TRUE(TournamentManager.AddRobot(a));
  ASSERT_TRUE(TournamentManager.AddRobot(b));
  StartSingleBattle();
  // 2000 chronons is past the tournament limit; SimulateChronon must return true on each call, and
  // the streamed index names the failing call.
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(TournamentManager.SimulateChronon()) << i;
  EXPECT_TRUE(TournamentManager.GetBattleState());
  // StopBattle scores the undecided battle: both survivors get 1, and the arena stops.
  TournamentManager.StopBattle();
  EXPECT_FALSE(TournamentManager.GetBattleState());
  EXPECT_EQ(TournamentManager.GetScore(0), 1u);
  EXPECT_EQ(TournamentManager.GetScore(1), 1u);
  EXPECT_FALSE(TheArena.IsRunning());
}

TEST_F(EngineTest, SingleBattleIsScoredAfterItsWindDown) {
  Robot a, b;
  ASSERT_TRUE(a.Load(MakeRobot("A", robots::Sitter()).c_str()));
  // B dies in chronon 6 (DiesAfter(5)), while A sits for the whole battle.
  ASSERT_TRUE(b.Load(MakeRobot("B", robots::DiesAfter(5)).c_str()));
  ASSERT_TRUE(TournamentManager.AddRobot(a));
  ASSERT_TRUE(TournamentManager.AddRobot(b));
  StartSingleBattle();
  // Starts at 1 and counts each true return, so the final value counts every call, including the
  // last one, which returns false.
  int chronons = 1;
  while (TournamentManager.SimulateChronon()) {
    ASSERT_TRUE(TournamentManager.GetBattleState());
    // Guards against a battle that never ends.
    ASSERT_LT(++chronons, 100);
  }
  EXPECT_EQ(chronons, 6 + 19) << "dies in chronon 6, then 19 more";
  EXPECT_FALSE(TournamentManager.GetBattleState());
  EXPECT_EQ(TournamentManager.GetScore(0), 1u);
  EXPECT_EQ(TournamentManager.GetScore(1), 0u);
  // Per the strings in the later slot test, code 4 is survivedLast, so the survivor reads 1 here.
  EXPECT_EQ(TournamentManager.GetHistory(4, 0), 1);
  EXPECT_EQ(TournamentManager.GetHistory(10, 0), 26);
}

// ---- History ----

TEST_F(EngineTest, HistoryDescribesTheLastBoutOfThePairing) {
  // Three solo battles per pairing make more than one bout for the same pairing.
  const std::string survivor = MakeRobot("Survivor", robots::Sitter());
  const std::string other = MakeRobot("Other", robots::DiesAfter(10));
  // Stops after the second bout while the third is still pending, so the history holds the last
  // finished bout of a pairing that is still running.
  ASSERT_TRUE(Start({survivor, other}, kRoundRobin, 3, 1, 1, 1, 1));
  while (TournamentManager.GetBoutsFought() < 2) ASSERT_TRUE(TournamentManager.SimulateChronon());
  ASSERT_TRUE(TournamentManager.IsTournamentRunning());
  // For each history code, the value expected for slot 0 (Survivor) and slot 1 (Other); code 100,
  // outside the table's range, reads 0.
  struct {
    Word what;
    Word survivor, other;
  } const expected[] = {
      {0, 0, 0}, {1, 2, 2}, {2, 0, 0},   {3, 0, 0},    {4, 1, 0},    {5, 2, 0},  {6, 0, 0},
      {7, 0, 0}, {8, 0, 0}, {9, 120, 0}, {10, 31, 31}, {11, 62, 62}, {12, 0, 0}, {100, 0, 0},
  };
  // Each code is read through both GetHistory and the processor's TournamentHistory, which must
  // agree.
  for (const auto& e : expected) {
    EXPECT_EQ(TournamentManager.GetHistory(e.what, 0), e.survivor) << "what " << e.what;
    EXPECT_EQ(TournamentManager.GetHistory(e.what, 1), e.other) << "what " << e.what;
    // The processor's history registers read the same record.
    EXPECT_EQ(TournamentHistory(e.what, 0), e.survivor) << "what " << e.what;
  }
  // Slots above the roster size, or beyond the arena, have no record.
  EXPECT_EQ(TournamentManager.GetHistory(5, 3), 0);
  // Slot 6 is past the six-slot arena, and 0xFFFFFFFF is the largest unsigned slot; both read 0
  // rather than indexing out of range.
  EXPECT_EQ(TournamentManager.GetHistory(5, 6), 0);
  EXPECT_EQ(TournamentManager.GetHistory(5, 0xFFFFFFFFu), 0);
  // Scores read 0 at a slot equal to the roster size and at the largest slot.
  EXPECT_EQ(TournamentManager.GetScore(2), 0u);
  EXPECT_EQ(TournamentManager.GetScore(0xFFFFFFFFu), 0u);
  // Lets the tournament finish before the fixture is torn down.
  RunToEnd();
}

// After a tournament of two robots the roster size stays 2. In a single battle
// of four, the robot in slot 2 (equal to the roster size) still reads its
// history, the robot in slot 3 (above it) reads 0; scores are shown only below
// the roster size.
TEST_F(EngineTest, HistoryOfASlotEqualToTheRosterSize) {
  // Two Suicide robots; after the tournament the roster size stays 2 even once the arena is
  // emptied.
  ASSERT_TRUE(Start(MakeRobots(2, robots::Suicide()), kRoundRobin, 1, 1, 1, 1, 1));
  RunToEnd();
  ASSERT_EQ(TournamentManager.GetRosterSize(), 2u);
  while (TheArena.GetNumRobots() > 0) TournamentManager.RemoveRobot(TheArena.GetNumRobots() - 1);
  const std::string dies = MakeRobot("Dies", robots::Suicide());
  const std::string lives = MakeRobot("Lives", robots::Sitter());
  // The order puts the surviving robot in slot 2, the slot equal to the roster size.
  for (const std::string& path : {dies, dies, lives, dies})
    ASSERT_TRUE(TournamentManager.OpenRobot(path.c_str()));
  StartSingleBattle();
  // Runs the battle to its end; more than 100 calls fails the test.
  for (int n = 0; TournamentManager.SimulateChronon(); ++n) ASSERT_LT(n, 100);
  EXPECT_EQ(TournamentManager.GetHistory(4, 2), 1) << "survivedLast of slot 2";
  EXPECT_EQ(TournamentManager.GetHistory(1, 2), 1) << "boutCount";
  EXPECT_EQ(TournamentManager.GetHistory(4, 3), 0);
  EXPECT_EQ(TournamentManager.GetHistory(1, 3), 0);
  EXPECT_EQ(TournamentManager.GetScore(2), 0u);
}

// ---- Hardware legality ----

HARDWARE CostingTwentyOne() {
  HARDWARE hw;
  ZeroHardware(hw);
  hw.energy = 160;  // 3
  hw.shield = 50;   // 2
  hw.damage = 150;  // 4
  hw.cpu = 45;      // 2
  hw.bullets = hw.lasers = hw.mines = hw.flamethrower = hw.missiles = true;
  // Ten weapons, per the comment count, together cost the 10 points in the sum.
  hw.grenades = hw.feedbackGun = hw.glueball = hw.paintball = hw.reflectors = true;  // 10 weapons
  return hw;
}

TEST_F(EngineTest, HardwareLegalityFollowsThePointLimit) {
  HARDWARE big = CostingTwentyOne();
  ASSERT_EQ(HardwareCost(big, 0), 21u);
  ASSERT_TRUE(ValidateHardware(big, 0));
  // One weapon less: 20 points, exactly the limit set at 323, and legal there, so the limit is
  // inclusive.
  HARDWARE twenty = big;
  twenty.reflectors = false;
  HARDWARE invalid;
  // Default hardware with one bad field, so ValidateHardware fails for a reason other than cost.
  DefaultHardware(invalid);
  invalid.energy = 100;  // not a multiple of 40
  ASSERT_FALSE(ValidateHardware(invalid, 0));

  EXPECT_EQ(TournamentManager.GetMaxPts(), 10000u);
  EXPECT_TRUE(TournamentManager.IsHardwareLegal(big));
  EXPECT_TRUE(TournamentManager.IsHardwareLegal(invalid)) << "no limit: anything goes";
  TournamentManager.SetMaxPts(20);
  EXPECT_FALSE(TournamentManager.IsHardwareLegal(big));
  EXPECT_TRUE(TournamentManager.IsHardwareLegal(twenty));
  EXPECT_FALSE(TournamentManager.IsHardwareLegal(invalid));
  // The processor's query gives the same answer as IsHardwareLegal.
  EXPECT_FALSE(TournamentHardwareLegal(big)) << "the processor asks the engine";
  TournamentManager.SetMaxPts(9999);
  EXPECT_FALSE(TournamentManager.IsHardwareLegal(invalid));
}

TEST_F(EngineTest, RobotsOverThePointLimitAreDisqualified) {
  const std::string a = MakeRobot("Small", robots::Suicide());
  // The third argument gives this robot the 21-point hardware, one over the limit set next.
  const std::string big = MakeRobot("Big", robots::Suicide(), CostingTwentyOne());
  const std::string b = MakeRobot("Tiny", robots::Suicide());
  TournamentManager.SetMaxPts(20);
  // Start still succeeds because two legal robots remain.
  ASSERT_TRUE(Start({a, big, b}, kRoundRobin, 1, 1, 1, 1, 1));
  EXPECT_EQ(sink_.Errors(),
            Names{"Robot Big has illegal or excessive hardware and is disqualified (price 21 points, limit "
                  "20 points)"});
  // The disqualified robot is dropped and the others keep their order.
  EXPECT_EQ(TournamentManager.GetRosterSize(), 2u);
  EXPECT_EQ(TournamentManager.GetRosterEntry(0).name, "Small");
  EXPECT_EQ(TournamentManager.GetRosterEntry(1).name, "Tiny");
  EXPECT_EQ(RunToEnd().size(), 1u);
}

TEST_F(EngineTest, RobotThatFailsToLoadIsLeftOut) {
  // Eight robots with slot 3 replaced by a path that has no file.
  std::vector<std::string> paths = MakeRobots(8, robots::Suicide());
  const std::string missing = Path("missing.bot");
  paths[3] = missing;
  ASSERT_TRUE(Start(paths, kRoundRobin, 1, 1, 1, 1, 1));
  EXPECT_TRUE(Contains("Unable to load robot file " + missing));
  // Seven robots remain, so the round robin fights 7 x 6 / 2 = 21 bouts.
  EXPECT_EQ(TournamentManager.GetRosterSize(), 7u);
  EXPECT_EQ(RunToEnd().size(), 21u);
}

// A robot file that goes away after the start is reported at each pairing
// and listed once at the end; the tournament runs to its end.
TEST_F(EngineTest, RobotThatVanishesDuringTheTournamentIsListed) {
  const std::vector<std::string> paths = MakeRobots(4, robots::Suicide());
  ASSERT_TRUE(Start(paths, kRoundRobin, 1, 1, 1, 1, 1));
  // The file is removed after Start has loaded the roster, so the failure only shows when a
  // pairing reloads it.
  ASSERT_EQ(std::remove(paths[2].c_str()), 0);
  RunToEnd();
  EXPECT_FALSE(TournamentManager.IsTournamentRunning());
  // Listed once, although the robot has three pairings.
  EXPECT_EQ(TournamentManager.GetLoadFailures(), std::vector<std::string>{paths[2]});
  // A fresh start must clear the list left by the previous tournament.
  ASSERT_TRUE(Start({paths[0], paths[1]}, kRoundRobin, 1, 1, 1, 1, 1));
  EXPECT_TRUE(TournamentManager.GetLoadFailures().empty()) << "a new tournament starts a new list";
}

// ---- Refusals ----

TEST_F(EngineTest, TournamentNumbersMustBeAtLeastOne) {
  const std::vector<std::string> paths = MakeRobots(2, robots::Suicide());
  const Names messages = {"Error: The number of battles per solo round must be at least 1",
                          "Error: The number of battles per group round must be at least 1",
                          "Error: The number of group rounds per robot must be at least 1",
                          "Error: The number of battles per Winners' Circle solo round must be at least 1",
                          "Error: The number of Winners' Circle group battles must be at least 1"};
  // Each of the five numbers in turn is set to 0 and then to -3, while the others keep valid
  // values.
  for (int which = 0; which < 5; ++which) {
    for (Word bad : {0, -3}) {
      Word n[5] = {10, 6, 6, 26, 1000};
      n[which] = bad;
      // Cleared on each try so that exactly one error is expected.
      sink_.Clear();
      EXPECT_FALSE(Start(paths, kComplete, n[0], n[1], n[2], n[3], n[4]));
      EXPECT_EQ(sink_.Errors(), Names{messages[which]});
      EXPECT_FALSE(TournamentManager.IsTournamentRunning());
    }
  }
}

TEST_F(EngineTest, RosterMustHoldTwoRobots) {
  // Both one robot and an empty list are refused with the same message.
  EXPECT_FALSE(Start(MakeRobots(1, robots::Suicide()), kRoundRobin, 1, 1, 1, 1, 1));
  EXPECT_EQ(sink_.Errors(), Names{"Error: Tournament roster must contain at least two robots"});
  sink_.Clear();
  EXPECT_FALSE(Start({}, kBasic, 1, 1, 1, 1, 1));
  EXPECT_EQ(sink_.Errors(), Names{"Error: Tournament roster must contain at least two robots"});
}

TEST_F(EngineTest, UnknownTypeIsRefusedWithItsNumber) {
  // 7 and -1 lie outside the known types; the message carries the number as given.
  for (int type : {7, -1}) {
    sink_.Clear();
    EXPECT_FALSE(Start(MakeRobots(2, robots::Suicide()), type, 1, 1, 1, 1, 1));
    EXPECT_EQ(sink_.Errors(), Names{"Unknown tournament type " + std::to_string(type)});
  }
}

// ---- Report file ----

TEST_F(EngineTest, ReportThatCannotBeCreatedIsReportedAndKept) {
  const std::vector<std::string> paths = MakeRobots(2, robots::Suicide());
  // StartTournament takes C strings, so the paths are passed as pointers into `paths`.
  std::vector<const char*> c = CStrings(paths);
  const std::string report = Path("no_such_dir/report.txt");
  ASSERT_TRUE(TournamentManager.StartTournament(2, c.data(), report.c_str(), kRoundRobin, 1, 1, 1, 1, 1));
  RunToEnd();
  EXPECT_EQ(sink_.Errors(), Names{"Unable to create the tournament report " + report});
  // The report text is still kept in memory even though the file could not be created.
  EXPECT_EQ(ReportBody(TournamentManager.GetReport()),
            "\n\nRobot Name                 Solo Score\nR0                         0\nR1                     "
            "    0\n");
}

TEST_F(EngineTest, RateLineNeverDividesByZero) {
  ASSERT_TRUE(Start(MakeRobots(2, robots::Suicide()), kRoundRobin, 1, 1, 1, 1, 1));
  RunToEnd();
  // The file and the in-memory report must match.
  const std::string report = ReadFile(Path("report.txt"));
  EXPECT_EQ(report, TournamentManager.GetReport());
  // The date follows the asctime layout; the seconds may be 0 for a 20-chronon run, yet the rate
  // must still print as a number with two decimals.
  const std::regex layout(
      "Round-Robin Tournament finished on [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n"
      "Total 20 chronons simulated in \\d+ seconds \\(\\d+\\.\\d\\d chronons/sec\\)\n\n\n"
      "Robot Name {17}Solo Score\n"
      "R0 {25}0\n"
      "R1 {25}0\n");
  EXPECT_TRUE(std::regex_match(report, layout)) << report;
  EXPECT_EQ(report.find("inf"), std::string::npos);
  EXPECT_EQ(report.find("nan"), std::string::npos);
}

// ---- Roster changes from the main window ----

TEST_F(EngineTest, RosterChangesEndATournamentWithoutAReport) {
  const std::vector<std::string> paths = MakeRobots(3, robots::Sitter());
  ASSERT_TRUE(Start(paths, kRoundRobin, 1, 1, 1, 1, 1));
  for (int i = 0; i < 10; ++i) TournamentManager.SimulateChronon();
  // Opening a robot during a tournament ends it without writing a report; the opened robot then
  // takes roster slot 2.
  ASSERT_TRUE(TournamentManager.OpenRobot(paths[2].c_str()));
  EXPECT_FALSE(TournamentManager.IsTournamentRunning());
  EXPECT_FALSE(TournamentManager.GetBattleState());
  EXPECT_TRUE(ReadFile(Path("report.txt")).empty());
  EXPECT_EQ(TournamentManager.GetRosterEntry(2).path, paths[2]);
  EXPECT_EQ(TournamentManager.GetRosterEntry(2).name, "R2");
}

TEST_F(EngineTest, StopBattleEndsATournamentWithItsReport) {
  ASSERT_TRUE(Start(MakeRobots(3, robots::Sitter()), kRoundRobin, 1, 1, 1, 1, 1));
  for (int i = 0; i < 10; ++i) TournamentManager.SimulateChronon();
  // Unlike a roster change, StopBattle ends the tournament and writes the report file.
  TournamentManager.StopBattle();
  EXPECT_FALSE(TournamentManager.IsTournamentRunning());
  EXPECT_FALSE(TournamentManager.GetBattleState());
  EXPECT_FALSE(ReadFile(Path("report.txt")).empty());
}

TEST_F(EngineTest, AddRobotChecksRoomBeforeWritingTheRoster) {
  Robot robot;
  ASSERT_TRUE(robot.Load(MakeRobot("Filler", robots::Sitter()).c_str()));
  // Six robots fill the arena; a seventh, whether from AddRobot or OpenRobot, is refused.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(TournamentManager.AddRobot(robot));
  EXPECT_FALSE(TournamentManager.AddRobot(robot));
  EXPECT_FALSE(TournamentManager.OpenRobot(Path("Filler.bot").c_str()));
  // The refusals leave both the arena count and the last roster entry as they were.
  EXPECT_EQ(TheArena.GetNumRobots(), 6u);
  EXPECT_EQ(TournamentManager.GetRosterEntry(5).name, "Filler");
  EXPECT_EQ(TournamentManager.GetRosterEntry(5).path, Path("Filler.bot"));
}

TEST_F(EngineTest, RemoveRobotClearsEveryScore) {
  Robot a, b;
  ASSERT_TRUE(a.Load(MakeRobot("A", robots::Sitter()).c_str()));
  ASSERT_TRUE(b.Load(MakeRobot("B", robots::Sitter()).c_str()));
  ASSERT_TRUE(TournamentManager.AddRobot(a));
  ASSERT_TRUE(TournamentManager.AddRobot(b));
  StartSingleBattle();
  TournamentManager.SimulateChronon();
  TournamentManager.StopBattle();
  // After one chronon and a stop, both robots scored 1.
  ASSERT_EQ(TournamentManager.GetScore(1), 1u);
  // Removing slot 0 clears every score, including that of the robot that moves into slot 0.
  TournamentManager.RemoveRobot(0);
  EXPECT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_EQ(TournamentManager.GetScore(0), 0u);
  EXPECT_EQ(TournamentManager.GetScore(1), 0u);
}

// Robot messages are silent while a tournament runs.
TEST_F(EngineTest, RobotMessagesAreSilentDuringATournament) {
  // Each robot's program is the given source text, which prints in its first chronon.
  ASSERT_TRUE(Start(MakeRobots(2, "5 print 1 drop"), kRoundRobin, 1, 1, 1, 1, 1));
  RunToEnd();
  EXPECT_TRUE(sink_.Texts(RecordedMessage::kRobotPrint).empty());
  EXPECT_TRUE(sink_.Texts(RecordedMessage::kRobotError).empty());
  Robot a;
  ASSERT_TRUE(a.Load(Path("R0.bot").c_str()));
  ASSERT_TRUE(TournamentManager.AddRobot(a));
  StartSingleBattle();
  TournamentManager.SimulateChronon();
  // The same robot, in a single battle, does produce a print message.
  EXPECT_FALSE(sink_.Texts(RecordedMessage::kRobotPrint).empty()) << "a single battle speaks";
}

}  // namespace
