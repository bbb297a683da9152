// Battle events: every change of a robot's damage, and of its shield when
// the robot does not set its shield itself, is explained by the hit,
// collision and death events of that chronon; without a listener the battle
// is the same.
#include "core/arena/events.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/battle/sample_battle.h"

namespace {

struct Recorder : BattleListener {
  std::vector<BattleEvent> events;
  void OnBattleEvent(const BattleEvent& e) override { events.push_back(e); }
};

class BattleEvents : public BattleTest {
 protected:
  void LoadSamples() {
    for (const char* name : kSampleRobots) {
      Robot robot;
      ASSERT_TRUE(MakeRobot(robot, name, ArmedHardware(), CompileSample(name)));
      ASSERT_TRUE(TheArena.AddRobot(robot));
    }
  }
};

TEST_F(BattleEvents, DamageAndShieldChangesAreExplainedChrononByChronon) {
  LoadSamples();
  // The grenadier raises its own shield: only its damage is summed.
  std::set<UWord> ownShield;
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i)
    if (std::string(TheArena.GetRobot(i).GetRobotName()) == "grenadier") ownShield.insert(i);
  std::map<std::string, int> kinds;
  int chronons = 0;
  for (Word seed = 1; seed <= 12; ++seed) {
    Recorder recorder;
    TheArena.SetListener(&recorder);
    TheArena.SetSeed(seed);
    TheArena.StartBattle(true, true);
    const UWord n = TheArena.GetNumRobots();
    std::vector<std::pair<Word, Word>> last(n);
    for (UWord i = 0; i < n; ++i)
      last[i] = {TheArena.GetPhysicalRobot(i).GetDamage(), TheArena.GetPhysicalRobot(i).GetShield()};
    std::vector<int> deaths(n, 0);
    for (int c = 0; c < 600; ++c) {
      const UWord chronon = TheArena.GetChronon();
      recorder.events.clear();
      const bool goesOn = TheArena.SimulateChronon();
      ++chronons;
      std::vector<std::pair<Word, Word>> told(n, {0, 0});
      for (const BattleEvent& e : recorder.events) {
        ++kinds[BattleEventKindName(e.kind)];
        EXPECT_EQ(e.chronon, chronon);
        if (e.kind == BattleEventKind::kHit || e.kind == BattleEventKind::kCollision ||
            e.kind == BattleEventKind::kDeath) {
          ASSERT_GE(e.robot, 0);
          told[e.robot].first += e.damage;
          told[e.robot].second += e.shield;
        }
        if (e.kind == BattleEventKind::kDeath) {
          // The death agrees with the killer code the robot keeps.
          ++deaths[e.robot];
          CPU& dead = TheArena.GetPhysicalRobot(static_cast<UWord>(e.robot));
          EXPECT_FALSE(dead.IsAlive());
          EXPECT_EQ(dead.GetKilltime(), chronon);
          const Word killer = dead.GetKiller();
          switch (e.cause) {
            case DeathCause::kKilled:
              EXPECT_EQ(killer, e.by + 1) << "seed " << seed << " chronon " << chronon;
              break;
            case DeathCause::kWall:
              EXPECT_EQ(killer, KILLER_DEAD);
              break;
            case DeathCause::kError:
              EXPECT_EQ(killer, KILLER_BUGGY);
              break;
            case DeathCause::kOutOfEnergy:
              EXPECT_EQ(killer, KILLER_OVERLOADED);
              break;
            case DeathCause::kNone:
              ADD_FAILURE() << "a death without a cause";
          }
        }
      }
      for (UWord i = 0; i < n; ++i) {
        CPU& cpu = TheArena.GetPhysicalRobot(i);
        EXPECT_EQ(last[i].first - cpu.GetDamage(), told[i].first)
            << "seed " << seed << " chronon " << chronon << " robot " << i;
        if (ownShield.count(i) == 0 && cpu.IsAlive()) {
          EXPECT_EQ(last[i].second - cpu.GetShield(), told[i].second)
              << "seed " << seed << " chronon " << chronon << " robot " << i;
        }
        last[i] = {cpu.GetDamage(), cpu.GetShield()};
      }
      if (!goesOn) break;
    }
    // Each robot that died was told dead once, and only those.
    for (UWord i = 0; i < n; ++i)
      EXPECT_EQ(deaths[i], TheArena.GetPhysicalRobot(i).IsAlive() ? 0 : 1)
          << "seed " << seed << " robot " << i;
    TheArena.SetListener(nullptr);
  }
  // The battles ran (they end when one robot is left, after 130 to 300
  // chronons) and were busy enough to show each kind the samples can cause.
  for (const char* kind : {"launch", "hit", "collision", "explosion", "death"})
    EXPECT_GT(kinds[kind], 0) << kind;
  EXPECT_GT(chronons, 12 * 100);
  EXPECT_GE(kinds["death"], 12 * 4);
}

TEST_F(BattleEvents, AListenerDoesNotChangeTheBattle) {
  LoadSamples();
  auto run = [](BattleListener* listener) {
    TheArena.SetListener(listener);
    TheArena.SetSeed(5);
    TheArena.StartBattle(true, true);
    std::string trace;
    for (int c = 0; c < 400 && TheArena.SimulateChronon(); ++c)
      for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) trace += TraceLine(TheArena.GetPhysicalRobot(i));
    TheArena.SetListener(nullptr);
    return trace;
  };
  Recorder recorder;
  const std::string quiet = run(nullptr);
  EXPECT_EQ(run(&recorder), quiet);
  EXPECT_FALSE(recorder.events.empty());
}

// A robot that divides by zero dies of its program's error, told with the
// address of the failing word.
TEST_F(BattleEvents, ADeathByAProgramErrorSaysWhere) {
  Recorder recorder;
  TheArena.SetListener(&recorder);
  const UWord buggy = Add({Op(OP_SYNC), 1, 0, Op(OP_DIVIDE)});
  const UWord idle = Add();
  Start(3);
  for (int c = 0; c < 5 && TheArena.SimulateChronon(); ++c) {
  }
  TheArena.SetListener(nullptr);
  std::vector<BattleEvent> deaths;
  for (const BattleEvent& e : recorder.events)
    if (e.kind == BattleEventKind::kDeath) deaths.push_back(e);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].robot, static_cast<Word>(buggy));
  EXPECT_EQ(deaths[0].cause, DeathCause::kError);
  EXPECT_EQ(deaths[0].address, 3);
  EXPECT_EQ(deaths[0].chronon, Cpu(buggy).GetKilltime());
  EXPECT_TRUE(Cpu(idle).IsAlive());
}

}  // namespace
