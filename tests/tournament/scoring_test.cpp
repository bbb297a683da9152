// Scoring of bouts that robots fight out: survivals, kills across teams and
// within a team, kills by robots that die too, and a Round-Robin with a known
// outcome.
#include "tests/tournament/tournament_fixture.h"

namespace {

// Turns its turret and fires a bullet of `energy` at the first robot the range
// finder sees.
std::string Gunner(int energy) {
  return "spin: aim 2 + aim' store "
         "range 0 > shoot ifg "
         "spin jump "
         "shoot: " +
         std::to_string(energy) +
         " fire' store "
         "spin jump";
}

HARDWARE Body(UWord energy, UWord damage, UWord cpu) {
  HARDWARE hw;
  ZeroHardware(hw);
  hw.bullets = true;
  hw.energy = energy;
  hw.damage = damage;
  hw.cpu = cpu;
  hw.shield = 0;
  hw.nonegenergy = true;  // never fires itself into an overload
  return hw;
}

class ScoringTest : public TournamentTest {
 protected:
  void AddToArena(const std::string& path, UWord team) {
    Robot robot;
    ASSERT_TRUE(robot.Load(path.c_str()));
    ASSERT_TRUE(TournamentManager.AddRobot(robot));
    TheArena.GetPhysicalRobot(TheArena.GetNumRobots() - 1).SetTeam(team);
  }
  // Runs the single battle started with StartBattle until it is scored.
  static void RunBattle() {
    for (int n = 0; TournamentManager.SimulateChronon(); ++n) ASSERT_LT(n, 20000) << "the battle never ended";
  }
};

// A round-robin of two bouts per duel: Ace destroys its opponent in all four
// of its bouts, Brute destroys Clay in both of theirs. Ace: 4 survivals and
// 4 kills; Brute: 2 and 2; Clay nothing.
TEST_F(ScoringTest, RoundRobinOfThreeRanksWithExactPoints) {
  const std::string clay = MakeRobot("Clay", robots::Sitter(), Body(40, 30, 15));
  const std::string brute = MakeRobot("Brute", Gunner(40), Body(40, 30, 15));
  const std::string ace = MakeRobot("Ace", Gunner(100), Body(160, 150, 45));
  ASSERT_TRUE(Start({clay, brute, ace}, kRoundRobin, 2, 6, 6, 26, 1000));
  const std::vector<Bout> bouts = RunToEnd();
  ASSERT_EQ(bouts.size(), 6u);
  for (const Bout& b : bouts) EXPECT_LT(b.chronons, 1500u) << "every bout is decided";
  EXPECT_EQ(ReportBody(ReadFile(Path("report.txt"))),
            "\n\nRobot Name                 Solo Score\n"
            "Ace                        8\n"
            "Brute                      4\n"
            "Clay                       0\n");
  EXPECT_TRUE(sink_.Errors().empty());
}

// The gunner sprays bullets while all three live: they kill its team mate
// and cannot hurt the enemy's impact armour. Then it fires missiles at the
// enemy. Killing the mate earns nothing.
TEST_F(ScoringTest, KillWithinATeamEarnsNothingAcrossTeamsOnePoint) {
  HARDWARE gunnerHw = Body(160, 150, 45);
  gunnerHw.missiles = true;
  const std::string gunner = MakeRobot("Gunner",
                                       "spin: aim 3 + aim' store "
                                       "robots 3 < hunt ifg "
                                       "energy 30 < spin ifg "
                                       "30 fire' store "
                                       "spin jump "
                                       "hunt: range 0 > launch ifg "
                                       "spin jump "
                                       "launch: 60 missile' store "
                                       "spin jump",
                                       gunnerHw);
  const std::string mate = MakeRobot("Mate", robots::Sitter(), Body(40, 30, 15));
  HARDWARE armoured = Body(40, 30, 15);
  armoured.armor = 2;  // impact armour: bullets do nothing
  const std::string enemy = MakeRobot("Enemy", robots::Sitter(), armoured);
  AddToArena(gunner, 1);
  AddToArena(mate, 1);
  AddToArena(enemy, 2);
  StartSingleBattle();
  RunBattle();

  EXPECT_FALSE(TheArena.GetPhysicalRobot(1).IsAlive());
  EXPECT_EQ(TheArena.GetPhysicalRobot(1).GetKiller(), 1) << "the gunner killed its mate";
  EXPECT_FALSE(TheArena.GetPhysicalRobot(2).IsAlive());
  EXPECT_EQ(TheArena.GetPhysicalRobot(2).GetKiller(), 1);
  EXPECT_EQ(TournamentManager.GetScore(0), 2u) << "survival and the enemy, not the mate";
  EXPECT_EQ(TournamentManager.GetScore(1), 0u);
  EXPECT_EQ(TournamentManager.GetScore(2), 0u);
  EXPECT_EQ(TournamentManager.GetHistory(2, 0), 1) << "killsLast";
  EXPECT_EQ(TournamentManager.GetHistory(3, 0), 1) << "kills";
  EXPECT_EQ(TournamentManager.GetHistory(4, 0), 1) << "survivedLast";
  EXPECT_EQ(TournamentManager.GetHistory(9, 0), 150) << "damageLast";
}

// The killer dies in the wind-down (it runs into END once alone); its kill
// still counts, and a robot in a higher slot is credited in killsLast too.
TEST_F(ScoringTest, KillCountsWhenTheKillerDiesToo) {
  const std::string victim = MakeRobot("Victim", robots::Sitter(), Body(40, 30, 15));
  const std::string killer = MakeRobot("Killer",
                                       "spin: robots 2 < done ifg "
                                       "aim 2 + aim' store "
                                       "range 0 > shoot ifg "
                                       "spin jump "
                                       "shoot: 100 fire' store "
                                       "spin jump "
                                       "done:",
                                       Body(160, 150, 45));
  AddToArena(victim, 0);
  AddToArena(killer, 0);
  StartSingleBattle();
  RunBattle();
  EXPECT_FALSE(TheArena.GetPhysicalRobot(1).IsAlive());
  EXPECT_EQ(TheArena.GetPhysicalRobot(1).GetKiller(), -1);
  EXPECT_EQ(TheArena.GetPhysicalRobot(0).GetKiller(), 2);
  EXPECT_EQ(TournamentManager.GetScore(1), 1u);
  EXPECT_EQ(TournamentManager.GetScore(0), 0u);
  EXPECT_EQ(TournamentManager.GetHistory(2, 1), 1) << "killsLast of the killer in slot 1";
  EXPECT_EQ(TournamentManager.GetHistory(4, 1), 0) << "it did not survive";
  EXPECT_EQ(TournamentManager.GetHistory(9, 1), 0);
}

// A robot that lays a mine under itself dies on it, its own killer: that is
// no kill of another robot, so it earns nothing, teamless or not, whether the
// battle ends by itself or is stopped.
TEST_F(ScoringTest, SelfKillEarnsNothing) {
  HARDWARE minerHw = Body(40, 30, 15);
  minerHw.mines = true;
  const std::string miner = MakeRobot("Miner", "10 mine' store s: s jump", minerHw);
  const std::string sitter = MakeRobot("Sitter", robots::Sitter(), Body(40, 30, 15));
  AddToArena(miner, 0);
  AddToArena(sitter, 0);
  StartSingleBattle();
  RunBattle();
  ASSERT_FALSE(TheArena.GetPhysicalRobot(0).IsAlive());
  ASSERT_EQ(TheArena.GetPhysicalRobot(0).GetKiller(), 1) << "its own mine";
  EXPECT_EQ(TournamentManager.GetScore(0), 0u);
  EXPECT_EQ(TournamentManager.GetScore(1), 1u) << "the survivor";
  EXPECT_EQ(TournamentManager.GetHistory(2, 0), 0) << "killsLast";
  EXPECT_EQ(TournamentManager.GetHistory(3, 0), 0) << "kills";

  // Stopped by hand once the miner is dead: the same.
  TournamentManager.RemoveRobot(1);
  TournamentManager.RemoveRobot(0);
  AddToArena(miner, 0);
  AddToArena(sitter, 0);
  StartSingleBattle();
  for (int n = 0; TheArena.GetPhysicalRobot(0).IsAlive(); ++n) {
    ASSERT_LT(n, 100) << "the mine never went off";
    ASSERT_TRUE(TournamentManager.SimulateChronon());
  }
  ASSERT_EQ(TheArena.GetPhysicalRobot(0).GetKiller(), 1);
  TournamentManager.StopBattle();
  EXPECT_EQ(TournamentManager.GetScore(0), 0u);
  EXPECT_EQ(TournamentManager.GetScore(1), 1u);
}

// The Winners' Circle group scores the robots that fight it. The last
// Winners' Circle duel is (1, 2) of the ranked roster, while the final group
// holds ranks 0, 1, 2 in slots 0, 1, 2: the survivor at rank 0 earns the group
// points, not the robot of that last duel.
TEST_F(ScoringTest, WinnersCircleGroupCreditsItsOwnFighters) {
  const std::string a = MakeRobot("DiesA", robots::Suicide());
  const std::string b = MakeRobot("DiesB", robots::Suicide());
  const std::string lives = MakeRobot("Lives", robots::Sitter());
  ASSERT_TRUE(Start({a, b, lives}, kComplete, 1, 1, 1, 1, 2));
  RunToEnd();
  ASSERT_EQ(TournamentManager.GetRosterEntry(0).name, "Lives");
  // Two survivals of the final group, scaled by (3 - 1) x 1 / 2.
  EXPECT_EQ(TournamentManager.GetRosterEntry(0).score[3], 2u);
  EXPECT_EQ(TournamentManager.GetRosterEntry(1).score[3], 0u);
  EXPECT_EQ(TournamentManager.GetRosterEntry(2).score[3], 0u);
}

// A Team tournament: team mates share their points in the report.
TEST_F(ScoringTest, TeamTournamentListsEqualScoresForTeamMates) {
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i)
    paths.push_back(i < 2 ? MakeRobot("Ace" + std::to_string(i), Gunner(100), Body(160, 150, 45))
                          : MakeRobot("Sitter" + std::to_string(i), robots::Sitter(), Body(40, 30, 15)));
  ASSERT_TRUE(Start(paths, kTeam, 1, 1, 1, 1, 1));
  RunToEnd();
  const std::string body = ReportBody(ReadFile(Path("report.txt")));
  ASSERT_EQ(TournamentManager.GetRosterSize(), 6u);
  for (UWord i = 0; i < 6; i += 2) {
    const RosterEntry& a = TournamentManager.GetRosterEntry(i);
    const RosterEntry& b = TournamentManager.GetRosterEntry(i + 1);
    EXPECT_EQ(a.score[0], b.score[0]) << a.name << " " << b.name;
    EXPECT_EQ(a.score[1], b.score[1]) << a.name << " " << b.name;
  }
  EXPECT_EQ(TournamentManager.GetRosterEntry(0).name.substr(0, 3), "Ace") << body;
}

}  // namespace
