// Win rates with their Wilson intervals, the pairwise matrix, and the
// figures gathered bout by bout from a tournament.
#include "core/tournament/statistics.h"

#include <map>

#include "tests/tournament/tournament_fixture.h"

namespace {

struct WilsonCase {
  long long wins, n;
  double low, high;
};

TEST(WilsonInterval, KnownValues) {
  // Worked out apart from the program from the Wilson score formula at z = 1.96.
  for (const WilsonCase& c : {WilsonCase{0, 10, 0.0, 0.277540}, WilsonCase{10, 10, 0.722460, 1.0},
                              WilsonCase{5, 10, 0.236590, 0.763410}, WilsonCase{1, 1, 0.206543, 1.0},
                              WilsonCase{500, 1000, 0.469069, 0.530931}, WilsonCase{0, 0, 0.0, 1.0}}) {
    const WinInterval i = WilsonInterval(c.wins, c.n);
    EXPECT_NEAR(i.low, c.low, 1e-6) << c.wins << " of " << c.n;
    EXPECT_NEAR(i.high, c.high, 1e-6) << c.wins << " of " << c.n;
  }
}

// One fighter of a hand-made bout record.
BoutRecord::Fighter F(const std::string& name, Word killer, UWord team = 0, UWord died = 0,
                      UWord points = 0) {
  BoutRecord::Fighter f;
  f.name = name;
  f.path = name + ".bot";
  f.killer = killer;
  f.team = team;
  f.died = died;
  f.points = points;
  return f;
}

BoutRecord Bout(UWord number, UWord chronons, std::vector<BoutRecord::Fighter> fighters) {
  BoutRecord r;
  r.number = number;
  r.chronons = chronons;
  r.fighters = std::move(fighters);
  return r;
}

struct OutcomeCase {
  const char* what;
  std::vector<BoutRecord::Fighter> fighters;
  std::vector<bool> won;
  const char* winner;
};

// Who wins a bout: the last robot alive, the last team alive (its fallen
// members too), nobody when two sides live on or none does.
TEST(TournamentStatistics, WhoWinsABout) {
  const std::vector<OutcomeCase> cases = {
      {"one survivor", {F("A", 0), F("B", 1, 0, 30)}, {true, false}, "A"},
      {"none alive", {F("A", 2, 0, 10), F("B", 1, 0, 10)}, {false, false}, "draw"},
      {"two alive", {F("A", 0), F("B", 0), F("C", 1, 0, 5)}, {false, false, false}, "draw"},
      {"two alive without a team", {F("A", 0, 0), F("B", 0, 0)}, {false, false}, "draw"},
      {"a team alive, a member fallen",
       {F("A", 0, 7), F("B", 3, 7, 12), F("C", 1, 3, 40), F("D", 0, 7)},
       {true, true, false, true},
       "A & B & D"},
      {"two teams alive", {F("A", 0, 1), F("B", 0, 2)}, {false, false}, "draw"},
  };
  for (const OutcomeCase& c : cases) {
    TournamentStatistics stats;
    stats.AddBout(Bout(1, 50, c.fighters), 0);
    ASSERT_EQ(stats.GetBouts().size(), 1u) << c.what;
    EXPECT_EQ(stats.GetBouts()[0].won, c.won) << c.what;
    EXPECT_EQ(stats.WinnerText(stats.GetBouts()[0]), c.winner) << c.what;
    const bool draw = std::string(c.winner) == "draw";
    for (std::size_t slot = 0; slot < c.won.size(); ++slot) {
      const WinTable::Standing& st =
          stats.GetTable().GetStanding(static_cast<std::size_t>(stats.GetBouts()[0].robots[slot]));
      EXPECT_EQ(st.wins, c.won[slot] ? 1 : 0) << c.what << " slot " << slot;
      EXPECT_EQ(st.draws, draw ? 1 : 0) << c.what << " slot " << slot;
      EXPECT_EQ(st.losses, !draw && !c.won[slot] ? 1 : 0) << c.what << " slot " << slot;
    }
  }
}

// Points add up bout by bout (an entrant not in a bout keeps its sum), a
// fighter not of the roster joins, the matrix counts meetings and wins, and
// survival is the death chronon or the bout's length.
TEST(TournamentStatistics, FiguresAddUpBoutByBout) {
  TournamentStatistics stats;
  stats.Begin({{"A", "A.bot"}, {"B", "B.bot"}, {"C", "C.bot"}});
  const unsigned long v0 = stats.GetVersion();
  stats.AddBout(Bout(1, 100, {F("A", 0, 0, 0, 2), F("B", 1, 0, 40, 0)}), 11);
  stats.AddBout(Bout(2, 80, {F("B", 0, 0, 0, 1), F("C", 1, 0, 20, 0)}), 11);
  stats.AddBout(Bout(3, 60, {F("A", 2, 0, 60, 0), F("C", 0, 0, 0, 2)}), 11);
  stats.AddBout(Bout(4, 1500, {F("A", 0, 0, 0, 1), F("D", 0, 0, 0, 1)}), 11);
  EXPECT_GT(stats.GetVersion(), v0);
  ASSERT_EQ(stats.GetEntrants().size(), 4u);
  EXPECT_EQ(stats.GetEntrants()[3].name, "D");
  const std::vector<std::vector<double>> points = {{2, 2, 2, 3}, {0, 1, 1, 1}, {0, 0, 2, 2}, {0, 0, 0, 1}};
  EXPECT_EQ(stats.GetPoints(), points);
  EXPECT_EQ(stats.Ranked(), (std::vector<std::size_t>{0, 2, 1, 3}));

  const WinTable& t = stats.GetTable();
  EXPECT_EQ(t.Met(0, 1), 1);
  EXPECT_EQ(t.Beat(0, 1), 1);
  EXPECT_EQ(t.Beat(1, 0), 0);
  EXPECT_EQ(t.Met(0, 2), 1);
  EXPECT_EQ(t.Beat(2, 0), 1);
  EXPECT_EQ(t.Met(1, 2), 1);
  EXPECT_EQ(t.Met(0, 3), 1);
  EXPECT_EQ(t.Beat(0, 3), 0);  // a draw
  double rate = -1;
  EXPECT_FALSE(t.PairRate(1, 3, rate));
  EXPECT_FALSE(t.PairRate(0, 0, rate));
  EXPECT_TRUE(t.PairRate(2, 0, rate));
  EXPECT_EQ(rate, 1.0);
  EXPECT_EQ(t.GetStanding(0).battles, 3);
  EXPECT_EQ(t.GetStanding(0).wins, 1);
  EXPECT_EQ(t.GetStanding(0).draws, 1);
  EXPECT_EQ(t.GetStanding(0).losses, 1);
  EXPECT_DOUBLE_EQ(t.MeanSurvival(0), (100 + 60 + 1500) / 3.0);
  EXPECT_DOUBLE_EQ(t.MeanSurvival(1), (40 + 80) / 2.0);
  EXPECT_EQ(stats.GetBouts()[3].winner, -1);
  EXPECT_EQ(stats.GetBouts()[2].winner, 1);

  stats.Begin({{"X", "X.bot"}});
  EXPECT_TRUE(stats.GetBouts().empty());
  EXPECT_EQ(stats.GetPoints().size(), 1u);
  EXPECT_EQ(stats.GetTable().Size(), 1u);
}

// Gathered from a real Round-Robin through the engine's bout listener: each
// robot's points are its score in the report; two robots that sit still
// draw every bout (cut at the time limit), a robot that dies at once loses
// every bout.
TEST_F(TournamentTest, StatisticsOfARoundRobinMatchTheTournament) {
  const std::string a = MakeRobot("SitterA", robots::Sitter());
  const std::string b = MakeRobot("SitterB", robots::Sitter());
  const std::string c = MakeRobot("Quitter", robots::Suicide());
  TournamentStatistics stats;
  TournamentManager.SetBoutListener([&](const BoutRecord& r) { stats.AddBout(r, 0); });
  ASSERT_TRUE(Start({a, b, c}, kRoundRobin, 2, 1, 1, 1, 1));
  stats.Begin({{"SitterA", a}, {"SitterB", b}, {"Quitter", c}});
  RunToEnd();
  TournamentManager.SetBoutListener(nullptr);

  ASSERT_EQ(stats.GetBouts().size(), 6u);
  std::map<std::string, double> score;
  for (UWord i = 0; i < TournamentManager.GetRosterSize(); ++i) {
    const RosterEntry& e = TournamentManager.GetRosterEntry(i);
    score[e.name] = e.score[kDuelPhase];
  }
  for (std::size_t e = 0; e < 3; ++e) {
    EXPECT_EQ(stats.GetTotal(e), score[stats.GetEntrants()[e].name]) << stats.GetEntrants()[e].name;
    EXPECT_EQ(stats.GetPoints()[e].back(), stats.GetTotal(e));
  }
  const WinTable& t = stats.GetTable();
  EXPECT_EQ(t.GetStanding(0).wins, 2);
  EXPECT_EQ(t.GetStanding(0).draws, 2);
  EXPECT_EQ(t.GetStanding(2).losses, 4);
  EXPECT_EQ(t.Met(0, 1), 2);
  EXPECT_EQ(t.Beat(0, 1), 0);
  EXPECT_EQ(t.Beat(0, 2), 2);
  EXPECT_EQ(t.Beat(1, 2), 2);
  UWord chronons = 0;
  for (const TournamentStatistics::Bout& bout : stats.GetBouts()) chronons += bout.chronons;
  EXPECT_EQ(chronons, TournamentManager.GetTournamentChronons());
}

}  // namespace
