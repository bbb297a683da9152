#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "tests/battle/battle_fixture.h"
#include "tests/battle/sample_battle.h"

namespace {

class ArenaTest : public BattleTest {};

TEST_F(ArenaTest, SizeAndReach) {
  EXPECT_EQ(TheArena.GetWidth(), 300);
  EXPECT_EQ(TheArena.GetHeight(), 300);
  EXPECT_EQ(TheArena.GetMaxRange(), 424u);
  EXPECT_EQ(TheArena.GetMaxRobots(), 6u);
  EXPECT_FALSE(TheArena.SetMaxRobots(8));
  EXPECT_EQ(TheArena.GetDebuggee(), -1);
  // Placement needs 61 units; squared distances stay exact up to 10000.
  for (Word refused : {20, 21, 60, 10001, -5}) {
    TheArena.SetWidth(refused);
    TheArena.SetHeight(refused);
    EXPECT_EQ(TheArena.GetWidth(), 300) << refused;
    EXPECT_EQ(TheArena.GetHeight(), 300) << refused;
  }
  TheArena.SetWidth(61);
  EXPECT_EQ(TheArena.GetWidth(), 61);
  EXPECT_EQ(TheArena.GetMaxRange(), 306u);
  TheArena.SetHeight(10000);
  EXPECT_EQ(TheArena.GetHeight(), 10000);
  EXPECT_EQ(TheArena.GetMaxRange(), 10000u);
}

TEST_F(ArenaTest, ResizingStopsTheBattle) {
  Add();
  Add();
  Start();
  EXPECT_TRUE(TheArena.GetBattleState());
  TheArena.SetWidth(400);
  EXPECT_FALSE(TheArena.GetBattleState());
}

TEST_F(ArenaTest, AskingForAMissingRobotStopsTheBattle) {
  Add();
  Add();
  Start();
  CPU& fallback = TheArena.GetPhysicalRobot(2);
  EXPECT_EQ(&fallback, &Cpu(0));
  EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Non-existant robot 2 requested"});
  EXPECT_FALSE(TheArena.IsRunning());
  EXPECT_EQ(&TheArena.GetRobot(7), &TheArena.GetRobot(0));
  EXPECT_FALSE(TheArena.IsRobot(2));
}

TEST_F(ArenaTest, RosterFillsSixSlots) {
  for (int i = 0; i < 6; ++i) Add();
  Robot extra;
  ASSERT_TRUE(MakeRobot(extra, "extra", TestHardware(), IdleProgram()));
  EXPECT_FALSE(TheArena.AddRobot(extra));
  EXPECT_FALSE(TheArena.OpenRobot("/nonexistent/robot.bot"));
  EXPECT_EQ(TheArena.GetNumRobots(), 6u);
  EXPECT_TRUE(sink.Errors().empty());
}

TEST_F(ArenaTest, OpenRobotThatDoesNotLoadLeavesTheRosterAlone) {
  Add();
  EXPECT_FALSE(TheArena.OpenRobot("/nonexistent/robot.bot"));
  EXPECT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_FALSE(sink.Errors().empty());
  EXPECT_EQ(TheArena.GetRobot(0).GetRobotName(), std::string("R0"));
}

TEST_F(ArenaTest, AddedRobotsStartWithAClearHistoryAndNoFate) {
  Add();
  Start();
  CPUInspector::History(Cpu(0))[3] = 9;
  TheArena.RemoveRobot(0);
  Add();
  EXPECT_EQ(CPUInspector::History(Cpu(0))[3], 0);
  EXPECT_EQ(Cpu(0).GetKiller(), 0);
}

TEST_F(ArenaTest, RemovingARobotRenumbersTheKillerCodes) {
  for (int i = 0; i < 5; ++i) Add();
  Start();
  // Robot 0 killed by robot 2 (code 2), robot 3 by robot 3 (code 3... index 2),
  // robot 4 by robot 5 (code 5); robot 2 killed itself (code -1).
  const Word fates[] = {2, 0, -1, 3, 5};
  for (UWord i = 0; i < 5; ++i) {
    if (fates[i] == 0) continue;
    SetCurrent(i);
    Cpu(i).Kill(fates[i]);
  }
  EXPECT_FALSE(TheArena.RemoveRobot(5));
  EXPECT_EQ(TheArena.GetNumRobots(), 5u);
  ASSERT_TRUE(TheArena.RemoveRobot(1));  // the robot with code 2 leaves
  ASSERT_EQ(TheArena.GetNumRobots(), 4u);
  EXPECT_EQ(Cpu(0).GetKiller(), KILLER_DEAD);   // its killer left
  EXPECT_EQ(Cpu(1).GetKiller(), KILLER_BUGGY);  // was robot 2
  EXPECT_EQ(Cpu(2).GetKiller(), 2);             // was robot 3, killed by the robot now in slot 1
  EXPECT_EQ(Cpu(3).GetKiller(), 4);             // was robot 4, killed by the robot now in slot 3
  EXPECT_EQ(TheArena.GetRobot(1).GetRobotName(), std::string("R2"));
  EXPECT_EQ(Cpu(1).GetTeam(), 0u);
}

TEST_F(ArenaTest, RemovedSlotIsReusedAndShowsTheViewMovedPictures) {
  RecordingView view;
  ArenaView* previous = view::SetArenaView(&view);
  Add();
  Add();
  Add();
  view.calls.clear();
  TheArena.RemoveRobot(0);
  view::SetArenaView(previous);
  ASSERT_EQ(view.calls.size(), 2u);
  EXPECT_EQ(view.calls[0].robot, 0);
  EXPECT_EQ(view.calls[1].robot, 1);
  Add();
  EXPECT_EQ(TheArena.GetNumRobots(), 3u);
  EXPECT_EQ(TheArena.GetRobot(2).GetRobotName(), std::string("R2"));
}

// Only the arena's robots count: a removed robot's processor, still alive,
// waits in a slot beyond them.
TEST_F(ArenaTest, LiveRobotsAreTheArenasOnly) {
  for (int i = 0; i < 4; ++i) Add();
  Start();
  EXPECT_EQ(TheArena.GetLiveRobots(), 4u);
  TheArena.RemoveRobot(1);
  EXPECT_EQ(TheArena.GetLiveRobots(), 3u);
  Cpu(2).Kill(KILLER_BUGGY);
  EXPECT_EQ(TheArena.GetLiveRobots(), 2u);
  TheArena.RemoveRobot(0);
  TheArena.RemoveRobot(0);
  EXPECT_EQ(TheArena.GetLiveRobots(), 0u);  // the one left is dead
  TheArena.RemoveRobot(0);
  EXPECT_EQ(TheArena.GetLiveRobots(), 0u);
  Add();
  Start();
  EXPECT_EQ(TheArena.GetLiveRobots(), 1u);
}

int gScript[8];
int gScriptAt = 0;
int ScriptedRandom() { return gScript[gScriptAt++]; }

TEST_F(ArenaTest, ExecutionOrderDraw) {
  struct Case {
    std::vector<int> draws;
    std::vector<Word> order;
  };
  const Case cases[] = {
      {{1, 0, 0}, {1, 2, 0}},                      // r = 2, 1, 1
      {{0}, {0}},                                  // alone: always entry 0
      {{99}, {0}},                                 // 100 steps round one entry
      {{0, 0, 0}, {2, 0, 1}},                      // r = 1, 1, 1
      {{2, 2}, {1, 0}},                            // r = 3, 3 in two entries
      {{199, 0, 0, 0, 0, 0}, {2, 3, 4, 5, 0, 1}},  // r = 100: 100 steps end on entry 4
  };
  for (const Case& c : cases) {
    std::copy(c.draws.begin(), c.draws.end(), gScript);
    gScriptAt = 0;
    Word order[6] = {-9, -9, -9, -9, -9, -9};
    Arena::DrawExecutionOrder(order, static_cast<UWord>(c.order.size()), ScriptedRandom);
    EXPECT_EQ(std::vector<Word>(order, order + c.order.size()), c.order);
    EXPECT_EQ(gScriptAt, static_cast<int>(c.draws.size()));
  }
}

// The draw counts r free entries from the cursor, round and round: the same
// order for every count of robots and draws of 0 to 99 as counting step by
// step.
TEST_F(ArenaTest, ExecutionOrderDrawCountsRoundTheFreeEntries) {
  auto stepByStep = [](const std::vector<int>& draws) {
    const UWord count = static_cast<UWord>(draws.size());
    std::vector<Word> order(count, -1);
    UWord p = 0;
    for (UWord b = 0; b < count; ++b) {
      const int r = draws[b] % 100 + 1;
      for (int counted = 0;;) {
        p = p + 1 < count ? p + 1 : 0;
        if (order[p] == -1 && ++counted == r) {
          order[p] = static_cast<Word>(b);
          break;
        }
      }
    }
    return order;
  };
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> draw(0, 99);
  for (UWord count = 1; count <= 6; ++count) {
    for (int trial = 0; trial < 2000; ++trial) {
      std::vector<int> draws(count);
      for (int& d : draws) d = draw(gen);
      // Every draw of 0..99 in each place at least once, the others random.
      if (trial < 100) draws[trial % count] = trial;
      std::copy(draws.begin(), draws.end(), gScript);
      gScriptAt = 0;
      Word order[6] = {-9, -9, -9, -9, -9, -9};
      Arena::DrawExecutionOrder(order, count, ScriptedRandom);
      ASSERT_EQ(std::vector<Word>(order, order + count), stepByStep(draws)) << "count " << count;
    }
  }
}

TEST_F(ArenaTest, PlacementKeepsRobotsApartAndOffTheWalls) {
  for (int i = 0; i < 6; ++i) Add();
  for (Word seed = 1; seed <= 30; ++seed) {
    Start(seed);
    std::set<Word> runs;
    for (UWord k = 0; k < 6; ++k) runs.insert(TheArena.GetOrder(k));
    EXPECT_EQ(runs.size(), 6u) << "seed " << seed;
    for (UWord i = 0; i < 6; ++i) {
      Word x = Cpu(i).GetXPosition(), y = Cpu(i).GetYPosition();
      EXPECT_GE(x, 30);
      EXPECT_LE(x, 269);
      EXPECT_GE(y, 30);
      EXPECT_LE(y, 269);
      for (UWord j = 0; j < i; ++j)
        EXPECT_GE(dist(x, y, Cpu(j).GetXPosition(), Cpu(j).GetYPosition()), 75.0f) << "seed " << seed;
    }
  }
}

TEST_F(ArenaTest, PlacementGivesUpAfterAThousandAttempts) {
  TheArena.SetWidth(61);
  TheArena.SetHeight(61);
  for (int i = 0; i < 3; ++i) Add();
  Start(5);
  for (UWord i = 0; i < 3; ++i) {
    EXPECT_EQ(Cpu(i).GetXPosition(), 30);
    EXPECT_EQ(Cpu(i).GetYPosition(), 30);
  }
  EXPECT_TRUE(TheArena.IsRunning());
}

TEST_F(ArenaTest, KnownSeedPlacementAndOrder) {
  for (int i = 0; i < 3; ++i) Add();
  Start(12345);
  // glibc's rand() sequence for seed 12345.
  const Word expected[3][2] = {{131, 69}, {121, 203}, {198, 118}};
  for (UWord i = 0; i < 3; ++i) {
    EXPECT_EQ(Cpu(i).GetXPosition(), expected[i][0]) << i;
    EXPECT_EQ(Cpu(i).GetYPosition(), expected[i][1]) << i;
  }
  EXPECT_EQ(std::vector<Word>({TheArena.GetOrder(0), TheArena.GetOrder(1), TheArena.GetOrder(2)}),
            std::vector<Word>({1, 0, 2}));
  EXPECT_EQ(TheArena.GetChronon(), 1u);
  EXPECT_EQ(TheArena.GetSeed(), 12345);
}

TEST_F(ArenaTest, SameSeedSamePlacementAndOrder) {
  for (int i = 0; i < 6; ++i) Add();
  TheArena.StartBattle(false, true);
  std::vector<Word> first;
  for (UWord i = 0; i < 6; ++i) {
    first.push_back(Cpu(i).GetXPosition());
    first.push_back(Cpu(i).GetYPosition());
    first.push_back(TheArena.GetOrder(i));
  }
  TheArena.StartBattle(false, false);  // continues the sequence: another battle
  TheArena.StartBattle(true, true);    // replays the first
  std::vector<Word> again;
  for (UWord i = 0; i < 6; ++i) {
    again.push_back(Cpu(i).GetXPosition());
    again.push_back(Cpu(i).GetYPosition());
    again.push_back(TheArena.GetOrder(i));
  }
  EXPECT_EQ(first, again);
}

TEST_F(ArenaTest, RobotsRunInExecutionOrder) {
  // Each robot prints its id once; the prints come in execution order.
  std::vector<Word> code = {Reg(REG_ID), Op(OP_RECALL), Op(OP_PRINT), Op(OP_SYNC), 4, Op(OP_JUMP)};
  for (int i = 0; i < 4; ++i) Add(code);
  Start(777);
  TheArena.SimulateChronon();
  std::vector<std::string> expected;
  for (UWord k = 0; k < 4; ++k) {
    Word r = TheArena.GetOrder(k);
    expected.push_back("Robot R" + std::to_string(r) + " prints " + std::to_string(r));
  }
  EXPECT_EQ(sink.Texts(RecordedMessage::kRobotPrint), expected);
}

TEST_F(ArenaTest, NotRunningStartsABattle) {
  Add();
  Add();
  EXPECT_FALSE(TheArena.GetBattleState());
  EXPECT_TRUE(TheArena.SimulateChronon());
  EXPECT_TRUE(TheArena.IsRunning());
  EXPECT_EQ(TheArena.GetChronon(), 2u);
}

struct EndCase {
  const char* what;
  std::vector<UWord> teams;
  std::vector<bool> dies;  // runs END in its first turn
  bool goesOn;
};

TEST_F(ArenaTest, EndRules) {
  const std::vector<Word> end = {Op(OP_END)};
  const EndCase cases[] = {
      {"solo alive", {0}, {false}, true},
      {"solo dead", {0}, {true}, false},
      {"solo on a team", {4}, {false}, true},
      {"two teamless", {0, 0}, {false, false}, true},
      {"one of two dies", {0, 0}, {false, true}, false},
      {"both die", {0, 0}, {true, true}, false},
      {"all on team 2", {2, 2, 2}, {false, false, false}, false},
      {"two teams", {1, 1, 2}, {false, false, false}, true},
      {"team 2 wiped out", {1, 1, 2}, {false, false, true}, false},
      {"a teamless robot fights everybody", {1, 1, 0}, {false, false, false}, true},
      {"teamless robot dead", {1, 1, 0}, {false, false, true}, false},
      {"three teams, one left", {1, 2, 3, 1}, {false, true, true, false}, false},
  };
  for (const EndCase& c : cases) {
    ClearArena();
    for (std::size_t i = 0; i < c.teams.size(); ++i)
      Add(c.dies[i] ? end : IdleProgram(), TestHardware(), c.teams[i]);
    Start();
    EXPECT_EQ(TheArena.SimulateChronon(), c.goesOn) << c.what;
    EXPECT_EQ(TheArena.GetBattleState(), c.goesOn) << c.what;
  }
  ClearArena();
  EXPECT_FALSE(TheArena.SimulateChronon());  // nobody at all
}

// The end rules over every fate and team (0, 1, 2) of one to six robots,
// against the rule written out: at least two robots alive, and a teamless
// one among them or two different teams.
TEST_F(ArenaTest, EndRulesForEveryFateAndTeam) {
  for (UWord n = 1; n <= 6; ++n) {
    ClearArena();
    for (UWord i = 0; i < n; ++i) Add();
    Start();
    UWord cases = 1;
    for (UWord i = 0; i < n; ++i) cases *= 6;
    int wrong = 0;
    for (UWord c = 0; c < cases; ++c) {
      UWord live = 0;
      bool teamless = false;
      std::set<UWord> teams;
      for (UWord i = 0, rest = c; i < n; ++i, rest /= 6) {
        const bool alive = rest % 2 != 0;
        const UWord team = rest / 2 % 3;
        CPUInspector::Working(Cpu(i)).damage =
            alive ? 1 + static_cast<Word>(c % 7) : -static_cast<Word>(c % 3);
        Cpu(i).SetTeam(team);
        if (!alive) continue;
        ++live;
        teamless = teamless || team == 0;
        teams.insert(team);
      }
      const bool goesOn = n == 1 ? live == 1 : live >= 2 && (teamless || teams.size() >= 2);
      if (TheArena.GetBattleState() != goesOn && ++wrong <= 5)
        ADD_FAILURE() << n << " robots, case " << c << ": the battle " << (goesOn ? "ends" : "goes on");
    }
    EXPECT_EQ(wrong, 0) << n << " robots";
  }
}

// The end rules when robots die at the chronon's end as well as in their
// turns: every fate (alive, dead in its turn, killed by the wall after
// moving) and team (0, 1, 2) of one to three robots, against the rule written
// out.
TEST_F(ArenaTest, EndRulesWithDeathsAtTheChrononsEnd) {
  const std::vector<Word> end = {Op(OP_END)};
  for (UWord n = 1; n <= 3; ++n) {
    UWord cases = 1;
    for (UWord i = 0; i < n; ++i) cases *= 9;
    int wrong = 0;
    for (UWord c = 0; c < cases; ++c) {
      ClearArena();
      std::vector<UWord> fate(n);
      for (UWord i = 0, rest = c; i < n; ++i, rest /= 9) {
        fate[i] = rest % 3;  // 0 alive, 1 dies in its turn, 2 dies by the wall
        Add(fate[i] == 1 ? end : IdleProgram(), TestHardware(), rest / 3 % 3);
      }
      Start();
      UWord live = 0;
      bool teamless = false;
      std::set<UWord> teams;
      for (UWord i = 0; i < n; ++i) {
        if (fate[i] == 2) {
          Committed(i).x = 5;  // within the wall's reach: 5 points of damage
          Committed(i).damage = 3;
        }
        if (fate[i] != 0) continue;
        ++live;
        teamless = teamless || Cpu(i).GetTeam() == 0;
        teams.insert(Cpu(i).GetTeam());
      }
      const bool goesOn = n == 1 ? live == 1 : live >= 2 && (teamless || teams.size() >= 2);
      const bool said = TheArena.SimulateChronon();
      if ((said != goesOn || TheArena.GetBattleState() != goesOn) && ++wrong <= 5)
        ADD_FAILURE() << n << " robots, case " << c << ": the battle " << (goesOn ? "ends" : "goes on");
    }
    EXPECT_EQ(wrong, 0) << n << " robots";
  }
}

// A chronon ends with the last slot's robot current when no robot is left
// alive after moving (else with the last live one, which took its hits
// last), whatever the order of the turns.
TEST_F(ArenaTest, TheChrononEndsWithTheLastRobotCurrent) {
  const std::vector<Word> end = {Op(OP_END)};
  for (Word seed = 1; seed <= 12; ++seed) {
    for (bool survivor : {false, true}) {
      ClearArena();
      for (int i = 0; i < 4; ++i) Add(survivor && i == 1 ? IdleProgram() : end);
      Start(seed);
      TheArena.SimulateChronon();
      EXPECT_EQ(TheArena.GetCurrentRobot(), survivor ? 1u : 3u) << "seed " << seed;
    }
  }
}

// The live count of a processor is 1 exactly when its damage is above 0,
// over the whole range of a word.
TEST_F(ArenaTest, LiveCountIsWhetherDamageIsLeft) {
  CPU cpu;
  for (Word d : {INT32_MIN, INT32_MIN + 1, -2, -1, 0, 1, 2, 30, INT32_MAX - 1, INT32_MAX}) {
    CPUInspector::Working(cpu).damage = d;
    EXPECT_EQ(Arena::LiveCount(cpu), cpu.IsAlive() ? 1u : 0u) << d;
  }
}

// Stops the battle when a robot fails, as the game does when the player
// chooses to go to the error.
class StoppingSink : public RecordingSink {
 public:
  void RobotError(const std::string& text, int robot, Word instruction) override {
    RecordingSink::RobotError(text, robot, instruction);
    TheArena.StopBattle();
  }
};

TEST_F(ArenaTest, ARobotThatStopsTheBattleEndsTheChrononButItCounts) {
  for (int i = 0; i < 3; ++i) Add({Op(OP_END)});
  Start();
  for (UWord i = 0; i < 3; ++i) Committed(i).energy = 50;
  SetCurrent(0);
  TheArena.AddMunition(MUNITION_BULLET, 10, 90);
  const float bulletX = MunitionList()[0].GetX();
  StoppingSink stopping;
  EXPECT_FALSE(TheArena.SimulateChronon());
  EXPECT_FALSE(TheArena.IsRunning());
  EXPECT_FALSE(TheArena.GetBattleState());
  EXPECT_EQ(TheArena.GetChronon(), 2u);
  // Only the robot that ran first failed; the others never ran.
  const Word first = TheArena.GetOrder(0);
  ASSERT_EQ(stopping.Texts(RecordedMessage::kRobotError).size(), 1u);
  for (UWord i = 0; i < 3; ++i) EXPECT_EQ(Cpu(i).IsAlive(), static_cast<Word>(i) != first) << i;
  // Nothing moved, regenerated or hit.
  ASSERT_EQ(MunitionList().size(), 1u);
  EXPECT_EQ(MunitionList()[0].GetX(), bulletX);
  for (UWord i = 0; i < 3; ++i) {
    if (static_cast<Word>(i) != first) {
      EXPECT_EQ(Cpu(i).GetEnergy(), 50) << i;
    }
  }
}

TEST_F(ArenaTest, ABattleFillsTheCompassTablesWhenNoOneHas) {
  // A host that never built the tables still fights with them: the range
  // finder sees the robot ahead instead of reading 0.
  float sine[360], cosine[360];
  std::copy(SineTable, SineTable + 360, sine);
  std::copy(CosineTable, CosineTable + 360, cosine);
  std::fill(SineTable, SineTable + 360, 0.0f);
  std::fill(CosineTable, CosineTable + 360, 0.0f);
  Add({Reg(REG_RANGE), Op(OP_RECALL), Op(OP_PRINT), Op(OP_SYNC), 0, Op(OP_JUMP)});
  Add();
  Start();
  EXPECT_TRUE(std::equal(sine, sine + 360, SineTable));
  EXPECT_TRUE(std::equal(cosine, cosine + 360, CosineTable));
  // The origin of the range finder lies 10 below the centre when it looks right.
  Place(0, 100, 150);
  Place(1, 200, 160);
  TheArena.SimulateChronon();
  EXPECT_EQ(sink.Texts(RecordedMessage::kRobotPrint), std::vector<std::string>{"Robot R0 prints 90"});
  // Filled tables are left as they are.
  InitMath();
  SineTable[1] = 0.5f;
  Start();
  EXPECT_EQ(SineTable[1], 0.5f);
  InitMath();
}

TEST_F(ArenaTest, SoloBattleLastsWhileItsRobotLives) {
  Add({Op(OP_SYNC), Op(OP_SYNC), Op(OP_SYNC), Op(OP_END)});
  Start();
  EXPECT_TRUE(TheArena.SimulateChronon());
  EXPECT_TRUE(TheArena.SimulateChronon());
  EXPECT_TRUE(TheArena.SimulateChronon());
  EXPECT_FALSE(TheArena.SimulateChronon());
  EXPECT_EQ(Cpu(0).GetKilltime(), 4u);
  EXPECT_EQ(TheArena.GetChronon(), 5u);
}

// --- hits -------------------------------------------------------------------

class HitTest : public BattleTest {
 protected:
  // Robot 0 far away, robot 1 (the target) at (150, 150), no shields.
  void SetUp() override {
    BattleTest::SetUp();
    Add();
    Add(IdleProgram(), TestHardware(100, 0, 100, 30));
    Start();
    Place(0, 50, 250);
    Place(1, 150, 150);
  }
  // A munition of `type` fired by robot 0 from 30 units left of the target
  // towards it, one chronon ago.
  void Shoot(unsigned type, Word energy) {
    SetCurrent(0);
    Munition m(1, TheArena.GetChronon(), type, energy, 90, 120 - 15, 150);
    AddMunitionAt(m);
  }
  int CountType(unsigned type) {
    int n = 0;
    for (const Munition& m : MunitionList()) n += m.GetType() == type;
    return n;
  }
};

TEST_F(HitTest, EffectsByType) {
  const struct {
    unsigned type;
    Word energy;
    Word damage;
    Word stuck, blind, stunned;
    bool flash, stays;
  } cases[] = {
      {MUNITION_BULLET, 20, 80, 0, 0, 0, true, false},
      {MUNITION_MISSILE, 20, 70, 0, 0, 0, true, false},
      {MUNITION_GLUEBALL, 30, 100, 10, 0, 0, true, false},
      {MUNITION_PAINTBALL, 30, 100, 0, 10, 0, true, false},
      {MUNITION_STUNNER, 40, 100, 0, 0, 10, true, false},
      {MUNITION_REFLECTOR, 12, 100, 0, 0, 0, true, false},
      {MUNITION_FEEDBACK, 20, 100, 0, 0, 0, true, false},  // no shield: feedback does nothing
      {MUNITION_HELLBORE, 12, 100, 0, 0, 0, true, false},
  };
  for (const auto& c : cases) {
    SetUp();
    Shoot(c.type, c.energy);
    // Nothing hits in the chronon of the shot; run until the hit.
    TheArena.SimulateChronon();
    EXPECT_EQ(Cpu(1).GetDamage(), 100) << c.type;
    for (int i = 0; i < 5 && CountType(MUNITION_IMPACT) == 0; ++i) TheArena.SimulateChronon();
    EXPECT_EQ(Cpu(1).GetDamage(), c.damage) << c.type;
    EXPECT_EQ(CPUInspector::Stuck(Cpu(1)), c.stuck) << c.type;
    // The hit comes after the target's turn: no paint time has run down yet.
    EXPECT_EQ(CPUInspector::Blind(Cpu(1)), c.blind) << c.type;
    EXPECT_EQ(CPUInspector::Stunned(Cpu(1)), c.stunned) << c.type;
    EXPECT_EQ(CountType(c.type), c.stays ? 1 : 0) << c.type;
    EXPECT_EQ(CountType(MUNITION_IMPACT), c.flash ? 1 : 0) << c.type;
    TearDown();
  }
}

TEST_F(HitTest, HellboreTakesTheShieldAndFeedbackDrainsIt) {
  CPUInspector::Hardware(Cpu(1)).shield = 50;
  Shoot(MUNITION_HELLBORE, 12);
  TheArena.SimulateChronon();
  CPUInspector::Committed(Cpu(1)).shield = 30;
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Committed(Cpu(1)).shield, 0);
  Shoot(MUNITION_FEEDBACK, 5);  // 15 points
  TheArena.SimulateChronon();
  CPUInspector::Committed(Cpu(1)).shield = 30;
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Committed(Cpu(1)).shield, 15);
  EXPECT_EQ(Cpu(1).GetDamage(), 85);
}

TEST_F(HitTest, FatalHitCreditsTheFiringRobot) {
  Shoot(MUNITION_BULLET, 150);
  TheArena.SimulateChronon();
  EXPECT_TRUE(TheArena.SimulateChronon() == false);
  EXPECT_EQ(Cpu(1).GetKiller(), 1);
  EXPECT_EQ(Cpu(1).GetKilltime(), 2u);
}

TEST_F(HitTest, LaserPassesThroughTwoRobots) {
  ClearArena();
  Add();
  Add();
  Add();
  Start();
  Place(0, 50, 150);
  Place(1, 150, 150);
  Place(2, 250, 150);
  SetCurrent(0);
  TheArena.AddMunition(MUNITION_LASER, 30, 90);
  TheArena.SimulateChronon();
  EXPECT_EQ(Cpu(1).GetDamage(), 100);
  TheArena.SimulateChronon();
  EXPECT_EQ(Cpu(0).GetDamage(), 100);
  EXPECT_EQ(Cpu(1).GetDamage(), 90);
  EXPECT_EQ(Cpu(2).GetDamage(), 90);
  EXPECT_EQ(CountType(MUNITION_LASER), 1);
  EXPECT_EQ(CountType(MUNITION_IMPACT), 2);
  // The flashes mark where the laser met each hull.
  std::vector<Word> flashX;
  for (const Munition& m : MunitionList())
    if (m.GetType() == MUNITION_IMPACT) flashX.push_back(static_cast<Word>(m.GetX()));
  std::sort(flashX.begin(), flashX.end());
  EXPECT_EQ(flashX, (std::vector<Word>{140, 240}));
  // Laser and flashes are gone two chronons later.
  TheArena.SimulateChronon();
  TheArena.SimulateChronon();
  EXPECT_TRUE(MunitionList().empty());
}

TEST_F(HitTest, BulletIsGoneAfterItsFirstHit) {
  ClearArena();
  Add();
  Add();
  Add();
  Start();
  Place(0, 50, 250);
  Place(1, 150, 150);
  Place(2, 150, 150);  // two robots in the same spot
  Shoot(MUNITION_BULLET, 20);
  TheArena.SimulateChronon();
  TheArena.SimulateChronon();
  EXPECT_EQ(Cpu(1).GetDamage(), 100 - 20 - 2 * 2);  // the bullet, and two chronons of robot 2's touch
  EXPECT_EQ(Cpu(2).GetDamage(), 100 - 2 * 2);       // only the touch
  EXPECT_EQ(CountType(MUNITION_BULLET), 0);
  EXPECT_EQ(CountType(MUNITION_IMPACT), 1);
}

TEST_F(HitTest, FlamesAndBlastsStayWithoutFlashes) {
  SetCurrent(0);
  Place(0, 110, 150);  // 40 from the target
  Munition flame(1, TheArena.GetChronon(), MUNITION_FLAME, 20, 90, 110, 150);
  AddMunitionAt(flame);
  TheArena.SimulateChronon();  // radius 10
  TheArena.SimulateChronon();  // radius 20
  TheArena.SimulateChronon();  // radius 30
  EXPECT_EQ(Cpu(1).GetDamage(), 100);
  TheArena.SimulateChronon();  // radius 40: burns
  EXPECT_EQ(Cpu(1).GetDamage(), 80);
  EXPECT_EQ(CountType(MUNITION_FLAME), 1);
  EXPECT_EQ(CountType(MUNITION_IMPACT), 0);
}

TEST_F(HitTest, FinishedMunitionsNeitherSkipNorRepeatTheirNeighbours) {
  // Bullets flying right along y = 20: those near the right edge leave this
  // chronon. Every pattern of leavers and stayers, head and tail included.
  for (int pattern = 0; pattern < 32; ++pattern) {
    SetUp();
    for (int k = 0; k < 5; ++k) {
      Word startX = (pattern >> k) & 1 ? 280 : 100;  // 280 + 15 + 12 leaves
      AddMunitionAt(Munition(1, TheArena.GetChronon(), MUNITION_BULLET, 5, 90, startX, 20 + 10 * k));
    }
    TheArena.SimulateChronon();
    std::vector<Munition> left = MunitionList();
    int stayers = 0;
    for (int k = 0; k < 5; ++k) stayers += ((pattern >> k) & 1) == 0;
    ASSERT_EQ(static_cast<int>(left.size()), stayers) << pattern;
    for (const Munition& m : left) EXPECT_FLOAT_EQ(m.GetX(), 127) << "pattern " << pattern;
    TearDown();
  }
}

TEST_F(HitTest, EnumerateMunitionsNewestFirst) {
  SetCurrent(0);
  TheArena.AddMunition(MUNITION_MINE, 5, 0);
  TheArena.AddMunition(MUNITION_BULLET, 5, 0);
  static std::vector<UWord> seen;
  seen.clear();
  TheArena.EnumerateMunitions([](Munition& m) { seen.push_back(m.GetType()); });
  EXPECT_EQ(seen, (std::vector<UWord>{MUNITION_BULLET, MUNITION_MINE}));
  // Launched from the firer's committed position.
  EXPECT_FLOAT_EQ(MunitionList()[1].GetX(), 50);
  EXPECT_FLOAT_EQ(MunitionList()[1].GetY(), 250);
  EXPECT_EQ(MunitionList()[1].GetOwner(), 1u);
}

// --- determinism --------------------------------------------------------------

std::vector<std::string> RunSampleBattle(Word seed, int chronons) {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
  for (const char* name : kSampleRobots) {
    Robot robot;
    EXPECT_TRUE(MakeRobot(robot, name, ArmedHardware(), CompileSample(name)));
    TheArena.AddRobot(robot);
  }
  TheArena.SetSeed(seed);
  TheArena.StartBattle(true, true);
  std::vector<std::string> trace;
  for (int c = 0; c < chronons; ++c) {
    bool goesOn = TheArena.SimulateChronon();
    for (UWord i = 0; i < TheArena.GetNumRobots(); ++i)
      trace.push_back(std::to_string(c) + " " + std::to_string(i) + " " +
                      TraceLine(TheArena.GetPhysicalRobot(i)));
    trace.push_back("munitions " + std::to_string(TheArena.GetMunitionCount()));
    if (!goesOn) break;
  }
  return trace;
}

TEST_F(ArenaTest, SameSeedSameBattle) {
  std::vector<std::string> first = RunSampleBattle(4242, 400);
  std::vector<std::string> second = RunSampleBattle(4242, 400);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    ASSERT_EQ(first[i], second[i]) << "first difference at line " << i;
  // The battle really happened: robots moved, fired and took damage.
  bool fired = false;
  for (const std::string& line : first)
    fired = fired || (line.rfind("munitions ", 0) == 0 && line != "munitions 0");
  EXPECT_TRUE(fired);
  int hurt = 0;
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) hurt += TheArena.GetPhysicalRobot(i).GetDamage() < 150;
  EXPECT_GE(hurt, 2);
  std::vector<std::string> other = RunSampleBattle(4243, 400);
  EXPECT_NE(first, other);
  EXPECT_TRUE(sink.Texts(RecordedMessage::kRobotError).empty());
}

}  // namespace
