// The end of a tournament: team sharing, the scaling of group and Winners'
// Circle points, the ranking and the report layout of every type. The
// record is set by hand and EndTournament is called as the engine would.
#include "tests/tournament/tournament_fixture.h"

namespace {

RosterEntry Entry(const std::string& name, UWord s0, UWord s1, UWord s2, UWord s3, UWord groupsPlayed = 0) {
  RosterEntry e;
  e.name = name;
  e.path = name + ".bot";
  e.score[0] = s0;
  e.score[1] = s1;
  e.score[2] = s2;
  e.score[3] = s3;
  e.groupsPlayed = groupsPlayed;
  return e;
}

class ReportTest : public TournamentTest {
 protected:
  void Prepare(Word type, const std::vector<RosterEntry>& entries, Word solo, Word group, Word rounds,
               Word wcSolo, Word wcGroup) {
    std::vector<RosterEntry>& roster = TournamentInspector::Roster(TournamentManager);
    roster = entries;
    if (roster.size() < 6) roster.resize(6);
    TournamentInspector::SetRosterSize(TournamentManager, static_cast<UWord>(entries.size()));
    TournamentInspector::SetType(TournamentManager, type);
    TournamentInspector::SetNumbers(TournamentManager, solo, group, rounds, wcSolo, wcGroup);
    TournamentInspector::SetReportPath(TournamentManager, Path("report.txt"));
    TournamentInspector::SetRunning(TournamentManager, true);
  }
  // Ends the prepared tournament; the report file's text.
  std::string End() {
    TitleRecorder recorder;
    TournamentManager.EndTournament();
    EXPECT_FALSE(TournamentManager.IsTournamentRunning());
    EXPECT_EQ(recorder.titles, std::vector<std::string>{"Tournament Complete"});
    EXPECT_TRUE(sink_.Errors().empty());
    const std::string report = ReadFile(Path("report.txt"));
    EXPECT_EQ(report, TournamentManager.GetReport());
    return report;
  }
  static const RosterEntry& At(UWord i) { return TournamentManager.GetRosterEntry(i); }
};

// Group and Winners' Circle points come to the scale of n - 1 duels of
// soloBattles bouts, in unsigned 32-bit arithmetic with truncating division.
TEST_F(ReportTest, ScalingArithmetic) {
  // n = 4, soloBattles 10: the scale is 3 x 10 = 30.
  Prepare(kComplete,
          {Entry("Scaled", 5, 9, 13, 500, 4),  // 30*9/(4*6) = 11; 30*13/(26*3) = 5; 30*500/1000 = 15
           Entry("NoGroups", 5, 7, 0, 0, 0),   // groupsPlayed 0: the group score stays
           Entry("Exact", 0, 24, 78, 1000, 1), Entry("Zero", 0, 0, 0, 0, 3)},
          10, 6, 6, 26, 1000);
  End();
  auto find = [](const std::string& name) {
    for (UWord i = 0; i < 4; ++i)
      if (At(i).name == name) return At(i);
    ADD_FAILURE() << name;
    return RosterEntry();
  };
  const RosterEntry scaled = find("Scaled");
  EXPECT_EQ(scaled.score[0], 5u);
  EXPECT_EQ(scaled.score[1], 11u);
  EXPECT_EQ(scaled.score[2], 5u);
  EXPECT_EQ(scaled.score[3], 15u);
  EXPECT_EQ(find("NoGroups").score[1], 7u);
  const RosterEntry exact = find("Exact");
  EXPECT_EQ(exact.score[1], 120u);  // 30*24/6
  EXPECT_EQ(exact.score[2], 30u);   // 30*78/78
  EXPECT_EQ(exact.score[3], 30u);
}

TEST_F(ReportTest, ScalingWrapsAsUnsignedAndPrintsSigned) {
  // n = 4, soloBattles 1000000: the scale is 3000000. 3000000 x 1000 is
  // 3000000000, printed as a signed 32-bit number; x 2000 wraps modulo 2^32.
  Prepare(kComplete,
          {Entry("Big", 0, 0, 0, 1000), Entry("Wrapped", 0, 0, 0, 2000), Entry("C", 0, 0, 0, 0),
           Entry("D", 0, 0, 0, 0)},
          1000000, 1, 1, 1, 1);
  const std::string body = ReportBody(End());
  EXPECT_EQ(At(0).name, "Big") << "keys compare unsigned: 3000000000 ranks first";
  EXPECT_EQ(At(0).score[3], 3000000000u);
  EXPECT_EQ(At(1).score[3], 1705032704u);  // 6000000000 - 2^32
  EXPECT_NE(
      body.find(
          "Big                        0           0           0     0        -1294967296 -1294967296\n"),
      std::string::npos)
      << body;
}

// With five robots, 2^30 bouts per Winners' Circle duel make the duel divisor
// 2^30 x 4, which wraps to 0: the score is left as it stands rather than
// divided by zero.
TEST_F(ReportTest, DivisorThatWrapsToZeroLeavesTheScore) {
  Prepare(kComplete,
          {Entry("A", 0, 0, 7, 0), Entry("B", 0, 0, 0, 0), Entry("C", 0, 0, 0, 0), Entry("D", 0, 0, 0, 0),
           Entry("E", 0, 0, 0, 0)},
          1, 1, 1, Word{1} << 30, 1);
  End();
  EXPECT_EQ(At(0).name, "A");
  EXPECT_EQ(At(0).score[2], 7u);
}

// Eight robots: ranked by the sum of all four scores; the Winners' Circle
// columns only for the first six lines.
TEST_F(ReportTest, CompleteLayout) {
  // n = 8, soloBattles 5: scale 35 = wcSoloBattles 7 x 5 duels = wcGroupBattles 35,
  // so the Winners' Circle scores stay as they are.
  Prepare(kComplete,
          {Entry("Hotshot", 20, 5, 3, 2), Entry("Ace", 30, 10, 7, 3), Entry("Bumbler", 1, 0, 0, 0),
           Entry("Dozer", 12, 3, 4, 5), Entry("Echo", 8, 8, 8, 8), Entry("Fang", 15, 0, 0, 1),
           Entry("Gnat", 2, 2, 0, 0), Entry("Ironclad Destroyer Mark II", 6, 6, 0, 0)},
          5, 6, 6, 7, 35);
  const std::string report = End();
  EXPECT_EQ(report.rfind("Complete Tournament finished on ", 0), 0u) << report;
  EXPECT_EQ(ReportBody(report),
            "\n\n"
            "Robot Name                 Solo Score  Group Score Total WC Solo  WC Group Final\n"
            "Ace                        30          10          40    7        3        50\n"
            "Echo                       8           8           16    8        8        32\n"
            "Hotshot                    20          5           25    3        2        30\n"
            "Dozer                      12          3           15    4        5        24\n"
            "Fang                       15          0           15    0        1        16\n"
            "Ironclad Destroyer Mark II 6           6           12    0        0        12\n"
            "Gnat                       2           2           4    \n"
            "Bumbler                    1           0           1    \n");
}

TEST_F(ReportTest, BasicLayoutRanksByDuelPlusGroup) {
  // n = 3, soloBattles 2: scale 4; groupBattles 2. Group scores 3/(1*2) -> 6, 1/(2*2) -> 1.
  Prepare(kBasic, {Entry("Solo", 9, 0, 0, 0), Entry("Grouper", 1, 3, 0, 0, 1), Entry("Both", 4, 1, 0, 0, 2)},
          2, 2, 1, 1, 1);
  const std::string report = End();
  EXPECT_EQ(report.rfind("Basic Tournament finished on ", 0), 0u);
  EXPECT_EQ(ReportBody(report),
            "\n\n"
            "Robot Name                 Solo Score  Group Score Total\n"
            "Solo                       9           0           9\n"
            "Grouper                    1           6           7\n"
            "Both                       4           1           5\n");
}

// Team mates share their points and are listed with equal scores.
TEST_F(ReportTest, TeamLayoutSharesPoints) {
  Prepare(kTeam,
          {Entry("Red A", 3, 0, 0, 0), Entry("Red B", 1, 2, 0, 0), Entry("Blue A", 0, 0, 0, 0),
           Entry("Blue B", 1, 0, 0, 0), Entry("Gold A", 6, 1, 0, 0), Entry("Gold B", 2, 1, 0, 0)},
          1, 1, 1, 1, 1);
  const std::string report = End();
  EXPECT_EQ(report.rfind("Team Tournament finished on ", 0), 0u);
  EXPECT_EQ(ReportBody(report),
            "\n\n"
            "Robot Name                 Duel Score  Group Score Total\n"
            "Gold A                     8           2           10   \n"
            "Gold B                     8           2           10   \n"
            "Red A                      4           2           6    \n"
            "Red B                      4           2           6    \n"
            "Blue A                     1           0           1    \n"
            "Blue B                     1           0           1    \n");
}

TEST_F(ReportTest, TestingLayoutKeepsRosterOrder) {
  Prepare(kTesting, {Entry("Subject", 1, 0, 0, 0), Entry("Strong", 9, 0, 0, 0), Entry("Mid", 4, 0, 0, 0)}, 1,
          1, 1, 1, 1);
  EXPECT_EQ(ReportBody(End()),
            "\n\n"
            "Robot Name                 Solo Score  Group Score Total\n"
            "Subject                    1           0           1\n"
            "Strong                     9           0           9\n"
            "Mid                        4           0           4\n");
}

TEST_F(ReportTest, RoundRobinLayoutRanksByDuelScore) {
  Prepare(kRoundRobin, {Entry("Third", 0, 50, 0, 0), Entry("First", 8, 0, 0, 0), Entry("Second", 4, 0, 0, 0)},
          2, 1, 1, 1, 1);
  const std::string report = End();
  EXPECT_EQ(report.rfind("Round-Robin Tournament finished on ", 0), 0u);
  EXPECT_EQ(ReportBody(report),
            "\n\n"
            "Robot Name                 Solo Score\n"
            "First                      8\n"
            "Second                     4\n"
            "Third                      0\n");
}

TEST_F(ReportTest, GroupsLayoutRanksByScaledGroupScore) {
  // n = 3, soloBattles 10: scale 20; groupBattles 6.
  Prepare(kGroups, {Entry("Many", 0, 12, 0, 0, 4), Entry("Few", 0, 6, 0, 0, 1), Entry("None", 5, 0, 0, 0, 2)},
          10, 6, 1, 1, 1);
  const std::string report = End();
  EXPECT_EQ(report.rfind("Groups Tournament finished on ", 0), 0u);
  EXPECT_EQ(ReportBody(report),
            "\n\n"
            "Robot Name                 Group Score\n"
            "Few                        20\n"  // 20*6/6
            "Many                       10\n"  // 20*12/24
            "None                       0\n");
}

TEST_F(ReportTest, CompareScoresUsesTheTypeKeyUnsigned) {
  const RosterEntry a = Entry("a", 5, 1, 0, 0), b = Entry("b", 7, 0, 0, 0),
                    huge = Entry("h", 0x80000000u, 0, 0, 0);
  struct {
    Word type;
    int aVsB;
  } const cases[] = {{kComplete, 1},   {kBasic, 1},   {kTeam, 1},  {kTesting, 0},
                     {kRoundRobin, 1}, {kGroups, -1}, {kCustom, 0}};
  for (const auto& c : cases) {
    TournamentInspector::SetType(TournamentManager, c.type);
    EXPECT_EQ(CompareScores(&a, &b), c.aVsB) << c.type;
    EXPECT_EQ(CompareScores(&b, &a), -c.aVsB) << c.type;
    EXPECT_EQ(CompareScores(&a, &a), 0) << c.type;
  }
  TournamentInspector::SetType(TournamentManager, kRoundRobin);
  EXPECT_EQ(CompareScores(&huge, &b), -1);
}

}  // namespace
