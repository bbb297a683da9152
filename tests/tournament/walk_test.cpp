// The pairing walks of every tournament type: who fights whom, in which
// order, and how many bouts. The robots die in their first chronon, so every
// bout is decided at once and lasts only its wind-down.
#include <algorithm>
#include <set>

#include "tests/tournament/tournament_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Reduces recorded bouts to lists of fighter names to compare with expected lists. A name reads
// "R<roster index>/<team>", and team 0 means no team, as Duels writes it.
class WalkTest : public TournamentTest {
 protected:
  // Keeps the bouts of one phase in the order they were fought, so the ordered comparisons below
  // still test the pairing order.
  static std::vector<Bout> OfPhase(const std::vector<Bout>& bouts, Word phase) {
    std::vector<Bout> out;
    for (const Bout& b : bouts)
      if (b.phase == phase) out.push_back(b);
    return out;
  }
  // Drops everything but the fighters, so two walks compare by who fought and in which order, not
  // by bout lengths.
  static std::vector<Names> Fights(const std::vector<Bout>& bouts) {
    std::vector<Names> out;
    for (const Bout& b : bouts) out.push_back(b.fighters);
    return out;
  }
  // Each pair of the list fights `bouts` bouts in a row, teamless.
  static std::vector<Names> Duels(const std::vector<std::pair<int, int>>& pairs, int bouts) {
    std::vector<Names> out;
    for (auto [a, b] : pairs)
      for (int i = 0; i < bouts; ++i)
        out.push_back({"R" + std::to_string(a) + "/0", "R" + std::to_string(b) + "/0"});
    return out;
  }
  // Any repeated name shrinks the set, so its size equals the fighter count only when no robot
  // appears twice in one bout.
  static std::set<std::string> Distinct(const Names& fighters) { return {fighters.begin(), fighters.end()}; }
};

TEST_F(WalkTest, RoundRobinOfTwoIsOnePairingOfThreeBouts) {
  // The asserted counts read the arguments after the type as duel bouts per pairing, group battles
  // per group, group rounds, circle duel bouts and circle group bouts. Here the type is round
  // robin with 3 bouts for each pairing.
  ASSERT_TRUE(Start(MakeRobots(2, robots::Suicide()), kRoundRobin, 3, 6, 6, 26, 1000));
  const std::vector<Bout> bouts = RunToEnd();
  EXPECT_EQ(Fights(bouts), Duels({{0, 1}}, 3));
  for (const Bout& b : bouts) EXPECT_EQ(b.chronons, 21u) << "decided at once, then the 20-chronon wind-down";
  EXPECT_FALSE(ReadFile(Path("report.txt")).empty());
}

TEST_F(WalkTest, RoundRobinDuelsAreAllPairsInRosterOrder) {
  ASSERT_TRUE(Start(MakeRobots(4, robots::Suicide()), kRoundRobin, 2, 6, 6, 26, 1000));
  const std::vector<Bout> bouts = RunToEnd();
  EXPECT_EQ(Fights(bouts), Duels({{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}, 2));
}

TEST_F(WalkTest, TeamDuelsAreAllPairsOfTeamsThenGroupsOfThreeTeams) {
  // Six robots make the teams (R0,R1), (R2,R3) and (R4,R5). A team duel labels its first team /1
  // and its second /2. There are 3 team pairings of 2 bouts each, so 6 bouts.
  ASSERT_TRUE(Start(MakeRobots(6, robots::Suicide()), kTeam, 2, 3, 1, 26, 1000));
  const std::vector<Bout> bouts = RunToEnd();
  const std::vector<Names> teamDuel01 = {{"R0/1", "R1/1", "R2/2", "R3/2"}, {"R0/1", "R1/1", "R2/2", "R3/2"}};
  const std::vector<Names> teamDuel02 = {{"R0/1", "R1/1", "R4/2", "R5/2"}, {"R0/1", "R1/1", "R4/2", "R5/2"}};
  const std::vector<Names> teamDuel12 = {{"R2/1", "R3/1", "R4/2", "R5/2"}, {"R2/1", "R3/1", "R4/2", "R5/2"}};
  std::vector<Names> expected = teamDuel01;
  expected.insert(expected.end(), teamDuel02.begin(), teamDuel02.end());
  expected.insert(expected.end(), teamDuel12.begin(), teamDuel12.end());
  EXPECT_EQ(Fights(OfPhase(bouts, 0)), expected);

  // groupRounds x rosterSize groups of groupBattles bouts: three whole teams,
  // team mates side by side in teams 1, 1, 2, 2, 3, 3.
  const std::vector<Bout> groups = OfPhase(bouts, 1);
  // 1 group round × 6 robots × 3 group battles = 18 bouts.
  ASSERT_EQ(groups.size(), 1u * 6 * 3);
  for (const Bout& b : groups) {
    ASSERT_EQ(b.fighters.size(), 6u);
    std::set<std::string> robotsSeen;
    for (int t = 0; t < 3; ++t) {
      const std::string& a = b.fighters[2 * t];
      const std::string& m = b.fighters[2 * t + 1];
      // This reads a single digit as the roster index, which holds only for rosters under ten. An
      // even index marks the first robot of its team, and the next slot holds its mate.
      const int ia = a[1] - '0';
      EXPECT_EQ(ia % 2, 0) << a;
      EXPECT_EQ(a, "R" + std::to_string(ia) + "/" + std::to_string(t + 1));
      EXPECT_EQ(m, "R" + std::to_string(ia + 1) + "/" + std::to_string(t + 1));
      // "R" plus one digit names the team's first robot, so three distinct names mean three
      // different teams.
      robotsSeen.insert(a.substr(0, 2));
    }
    EXPECT_EQ(robotsSeen.size(), 3u);
  }
  // 6 team-duel bouts plus 18 group bouts.
  EXPECT_EQ(bouts.size(), 6u + 18u);
}

TEST_F(WalkTest, TeamTournamentNeedsAnEvenRosterOfAtLeastSix) {
  // 4 is even but below six, while 5 and 7 are odd; all three are refused with the same message.
  for (int n : {4, 5, 7}) {
    // Clearing the sink lets each roster size be checked against its own error alone.
    sink_.Clear();
    EXPECT_FALSE(Start(MakeRobots(n, robots::Suicide()), kTeam, 1, 1, 1, 1, 1)) << n;
    EXPECT_EQ(sink_.Errors(), Names{"Error:Team combat requires at least 3 pairs of robots"}) << n;
    EXPECT_FALSE(TournamentManager.IsTournamentRunning());
  }
}

TEST_F(WalkTest, TestingDuelsRobotZeroAgainstEachOtherAndGroupsAlwaysHoldIt) {
  // Testing pairs robot 0 with each other robot once in duels, and every group holds robot 0
  // first.
  ASSERT_TRUE(Start(MakeRobots(4, robots::Suicide()), kTesting, 1, 2, 2, 26, 1000));
  const std::vector<Bout> bouts = RunToEnd();
  EXPECT_EQ(Fights(OfPhase(bouts, 0)), Duels({{0, 1}, {0, 2}, {0, 3}}, 1));
  const std::vector<Bout> groups = OfPhase(bouts, 1);
  // 2 group rounds × 4 robots × 2 group battles = 16 bouts.
  ASSERT_EQ(groups.size(), 2u * 4 * 2);
  for (const Bout& b : groups) {
    ASSERT_EQ(b.fighters.size(), 4u) << "a group is the whole roster when it holds fewer than six";
    EXPECT_EQ(b.fighters[0], "R0/0");
    EXPECT_EQ(Distinct(b.fighters).size(), 4u);
  }
  // Testing keeps the roster order in the report.
  const std::string body = ReportBody(ReadFile(Path("report.txt")));
  // Suicide robots score nothing, so every column is 0 and the rows keep roster order.
  EXPECT_EQ(body,
            "\n\nRobot Name                 Solo Score  Group Score Total\n"
            "R0                         0           0           0\n"
            "R1                         0           0           0\n"
            "R2                         0           0           0\n"
            "R3                         0           0           0\n");
}

TEST_F(WalkTest, BasicIsDuelsThenGroups) {
  // Three pairwise duels of 1 bout, then 2 rounds × 3 robots × 1 battle = 6 group bouts.
  ASSERT_TRUE(Start(MakeRobots(3, robots::Suicide()), kBasic, 1, 1, 2, 26, 1000));
  const std::vector<Bout> bouts = RunToEnd();
  EXPECT_EQ(Fights(OfPhase(bouts, 0)), Duels({{0, 1}, {0, 2}, {1, 2}}, 1));
  EXPECT_EQ(OfPhase(bouts, 1).size(), 2u * 3 * 1);
  EXPECT_EQ(bouts.size(), 3u + 6u);
}

TEST_F(WalkTest, GroupsTournamentIsGroupsOfSixDistinctRobotsOnly) {
  // Although the duel count is 10, the groups type runs no duels, so every bout is phase 1; 1
  // round × 8 robots × 2 battles = 16 bouts.
  ASSERT_TRUE(Start(MakeRobots(8, robots::Suicide()), kGroups, 10, 2, 1, 26, 1000));
  const std::vector<Bout> bouts = RunToEnd();
  ASSERT_EQ(bouts.size(), 1u * 8 * 2);
  UWord played = 0;
  for (std::size_t i = 0; i < bouts.size(); ++i) {
    EXPECT_EQ(bouts[i].phase, 1);
    ASSERT_EQ(bouts[i].fighters.size(), 6u);
    EXPECT_EQ(Distinct(bouts[i].fighters).size(), 6u);
    // Each odd-numbered bout repeats the fighters of the one before it, so the 2 battles of a
    // group keep the same six robots.
    if (i % 2 == 1) {
      EXPECT_EQ(bouts[i].fighters, bouts[i - 1].fighters) << "two bouts per group";
    }
  }
  for (UWord i = 0; i < 8; ++i) played += TournamentManager.GetRosterEntry(i).groupsPlayed;
  EXPECT_EQ(played, 8u * 6u) << "each of the 8 groups counts for its six robots";
}

// Complete: all duels, the groups, then the Winners' Circle over the six best
// (all robots score 0 here, so the ranking keeps roster order): every pair of
// them in duels, then one group of the six.
TEST_F(WalkTest, CompleteWalksAllFourPhases) {
  // With 8 robots this runs 28 duels, then 1 × 8 × 1 group bouts, then the six best in 15 pairs of
  // 2 bouts each, then 3 final group bouts.
  ASSERT_TRUE(Start(MakeRobots(8, robots::Suicide()), kComplete, 1, 1, 1, 2, 3));
  const std::vector<Bout> bouts = RunToEnd();
  std::vector<std::pair<int, int>> all, circle;
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) {
      all.push_back({a, b});
      // Pairs with b < 6 stay among robots 0 to 5, the circle under roster order, which gives 15
      // pairs.
      if (b < 6) circle.push_back({a, b});
    }
  EXPECT_EQ(Fights(OfPhase(bouts, 0)), Duels(all, 1));
  EXPECT_EQ(OfPhase(bouts, 1).size(), 8u);
  EXPECT_EQ(Fights(OfPhase(bouts, 2)), Duels(circle, 2));
  const std::vector<Names> finals = Fights(OfPhase(bouts, 3));
  EXPECT_EQ(finals, std::vector<Names>(3, Names{"R0/0", "R1/0", "R2/0", "R3/0", "R4/0", "R5/0"}));
  EXPECT_EQ(bouts.size(), 28u + 8u + 30u + 3u);
  // The planned total matches the bouts actually fought, so the plan counts all four phases in
  // advance.
  EXPECT_EQ(TournamentManager.GetPlannedBouts(), bouts.size());
}

TEST_F(WalkTest, CustomTournamentEndsAtItsFirstPhaseChange) {
  ASSERT_TRUE(Start(MakeRobots(3, robots::Suicide()), kCustom, 1, 1, 1, 1, 1));
  const std::vector<Bout> bouts = RunToEnd();
  EXPECT_EQ(Fights(bouts), Duels({{0, 1}, {0, 2}, {1, 2}}, 1));
  // The custom type reaches its phase change with no next phase known, reports its number and ends
  // there.
  EXPECT_EQ(sink_.Errors(), Names{"Unknown tournament type 6"});
  const std::string report = ReadFile(Path("report.txt"));
  // rfind with position 0 returning 0 is a starts-with test.
  EXPECT_EQ(report.rfind("Custom Tournament finished on ", 0), 0u) << report;
  EXPECT_EQ(ReportBody(report), "\n\n") << "no header and no entries";
}

TEST_F(WalkTest, SameSeedReplaysTheSameGroups) {
  const std::vector<std::string> paths = MakeRobots(8, robots::Suicide());
  // Two starts with the same paths and arguments draw the same groups. After UseSeed(true, 777)
  // the draw must differ.
  ASSERT_TRUE(Start(paths, kGroups, 1, 1, 2, 1, 1));
  const std::vector<Names> once = Fights(RunToEnd());
  ASSERT_TRUE(Start(paths, kGroups, 1, 1, 2, 1, 1));
  EXPECT_EQ(Fights(RunToEnd()), once);
  TournamentManager.UseSeed(true, 777);
  ASSERT_TRUE(Start(paths, kGroups, 1, 1, 2, 1, 1));
  EXPECT_NE(Fights(RunToEnd()), once);
}

// The game's tournaments take no seed: the first bout, and the first bout of
// each later phase (started by the arena itself), seed the generator from the
// clock; every other bout continues the running random sequence.
TEST_F(WalkTest, WithoutASeedOnlyEachPhaseStartsFromTheClock) {
  // Turning the fixed seed off leaves the bouts to seed themselves as the comment above describes.
  TournamentManager.UseSeed(false, 0);
  const std::vector<std::string> paths = MakeRobots(3, robots::Suicide());
  // A marker written into the arena seed; any other value seen after a step means the arena
  // reseeded during that step.
  constexpr Word kMark = -7;
  TheArena.SetSeed(kMark);
  ASSERT_TRUE(Start(paths, kBasic, 2, 1, 1, 26, 1000));
  EXPECT_NE(TheArena.GetSeed(), kMark) << "the first bout is seeded from the clock";
  TheArena.SetSeed(kMark);
  struct Reseed {
    UWord boutsFought;
    Word phase;
    bool operator==(const Reseed& o) const { return boutsFought == o.boutsFought && phase == o.phase; }
  };
  std::vector<Reseed> reseeds;
  // The cap of 100000 steps makes a run that never ends fail instead of hang.
  for (int n = 0; TournamentManager.IsTournamentRunning(); ++n) {
    ASSERT_LT(n, 100000);
    // The counters are read before the chronon, so each reseed is tied to the bout and phase about
    // to begin.
    const Reseed before{TournamentManager.GetBoutsFought(), TournamentManager.GetPhase()};
    TournamentManager.SimulateChronon();
    if (TheArena.GetSeed() != kMark) {
      reseeds.push_back(before);
      TheArena.SetSeed(kMark);
    }
  }
  // 3 pairs × 2 duel bouts + 1 round × 3 robots × 1 battle = 9 bouts.
  EXPECT_EQ(TournamentManager.GetBoutsFought(), 3u * 2u + 3u);
  // After the marker is reset, only the first group bout reseeds. Duel bouts 2 to 6 and the later
  // group bouts continue the running sequence.
  ASSERT_EQ(reseeds.size(), 1u);
  EXPECT_TRUE((reseeds[0] == Reseed{6, 1})) << "the first group bout, after the six duel bouts";
}

TEST_F(WalkTest, TitlesFollowThePhases) {
  TitleRecorder recorder;
  ASSERT_TRUE(Start(MakeRobots(3, robots::Suicide()), kBasic, 2, 1, 1, 26, 1000));
  RunToEnd();
  // The first bout of duel 1 is not among the recorded titles. Each later title's total grows by
  // 20 per bout before it.
  const Names expected = {
      "Duel 1 of 3: bout 2 of 2: total chronons 20",
      "Duel 2 of 3: bout 1 of 2: total chronons 40",
      "Duel 2 of 3: bout 2 of 2: total chronons 60",
      "Duel 3 of 3: bout 1 of 2: total chronons 80",
      "Duel 3 of 3: bout 2 of 2: total chronons 100",
      "Group battle 1 of 3: bout 1 of 1: total chronons 120",
      "Group battle 2 of 3: bout 1 of 1: total chronons 140",
      "Group battle 3 of 3: bout 1 of 1: total chronons 160",
      "Tournament Complete",
  };
  EXPECT_EQ(recorder.titles, expected);
}

TEST_F(WalkTest, WinnersCircleTitles) {
  TitleRecorder recorder;
  // Three robots are fewer than six, so the circle holds all of them: 3 duels and, from the last
  // argument, 2 group bouts.
  ASSERT_TRUE(Start(MakeRobots(3, robots::Suicide()), kComplete, 1, 1, 1, 1, 2));
  RunToEnd();
  ASSERT_GE(recorder.titles.size(), 4u);
  // 3 duels and 3 group bouts before it, at 20 chronons each, give 120.
  EXPECT_NE(std::find(recorder.titles.begin(), recorder.titles.end(),
                      "Winners' Circle Duel 1 of 3: bout 1 of 1: total chronons 120"),
            recorder.titles.end());
  // 120 + 3 circle duels × 20 + 1 circle group bout × 20 = 200.
  EXPECT_NE(std::find(recorder.titles.begin(), recorder.titles.end(),
                      "Winners' Circle Group battle 2 of 2: total chronons 200"),
            recorder.titles.end());
  EXPECT_EQ(recorder.titles.back(), "Tournament Complete");
}

}  // namespace
