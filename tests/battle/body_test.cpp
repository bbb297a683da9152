#include <gtest/gtest.h>

#include <random>

#include "tests/battle/battle_fixture.h"

namespace {

// Two idle robots far apart; robot 0 is the one hit.
class BodyTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Add(IdleProgram(), TestHardware(100, 50, 100, 30));
    Add(IdleProgram(), TestHardware(100, 50, 100, 30));
    Start();
    Place(0, 100, 100);
    Place(1, 200, 200);
    SetCurrent(0);
  }
  CPU& cpu() { return Cpu(0); }
  RobotState& body() { return Committed(0); }
  void SetArmor(Word armor) { CPUInspector::Hardware(cpu()).armor = armor; }
};

TEST_F(BodyTest, ShieldAbsorbsFirst) {
  const struct {
    Word shield, amount, shieldAfter, damageAfter;
  } cases[] = {{20, 30, 0, 90}, {40, 30, 10, 100}, {30, 30, 0, 100}, {0, 30, 0, 70}};
  for (const auto& c : cases) {
    body().shield = c.shield;
    body().damage = 100;
    cpu().Damage(MUNITION_BULLET, c.amount, 2);
    EXPECT_EQ(body().shield, c.shieldAfter) << c.shield << " " << c.amount;
    EXPECT_EQ(body().damage, c.damageAfter) << c.shield << " " << c.amount;
  }
  EXPECT_TRUE(cpu().IsAlive());
}

TEST_F(BodyTest, ArmourImmunities) {
  const struct {
    Word armor;
    int type;
  } immune[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
  for (const auto& c : immune) {
    SetArmor(c.armor);
    body().shield = 0;
    body().damage = 100;
    body().energy = 50;
    cpu().Damage(c.type, 30, 2);
    EXPECT_EQ(body().damage, 100) << "armor " << c.armor;
    // A photocell turns a laser into energy (capped only at the next update).
    EXPECT_EQ(body().energy, c.armor == 4 ? 80 : 50) << "armor " << c.armor;
    // Other damage gets through.
    cpu().Damage(c.type == 1 ? 2 : 1, 30, 2);
    EXPECT_EQ(body().damage, 70) << "armor " << c.armor;
  }
  // Nothing protects against walls and tacnukes.
  for (Word armor = 0; armor <= 7; ++armor) {
    SetArmor(armor);
    body().shield = 0;
    body().damage = 100;
    cpu().Damage(-1, 5, KILLER_DEAD);
    cpu().Damage(MUNITION_TACNUKE, 5, 2);
    EXPECT_EQ(body().damage, 90) << "armor " << armor;
  }
}

TEST_F(BodyTest, LiquidArmourStopsGlueAndPaintNotStun) {
  SetArmor(7);
  cpu().Stick(5);
  cpu().Blind(5);
  cpu().Stun(5);
  EXPECT_EQ(CPUInspector::Stuck(cpu()), 0);
  EXPECT_EQ(CPUInspector::Blind(cpu()), 0);
  EXPECT_EQ(CPUInspector::Stunned(cpu()), 5);
  SetArmor(0);
  cpu().Stick(5);
  cpu().Blind(4);
  cpu().Stick(1);
  EXPECT_EQ(CPUInspector::Stuck(cpu()), 6);
  EXPECT_EQ(CPUInspector::Blind(cpu()), 4);
}

TEST_F(BodyTest, Feedback) {
  body().shield = 20;
  body().damage = 100;
  cpu().FeedbackDamage(10, 50, 2);
  EXPECT_EQ(body().shield, 0);
  EXPECT_EQ(body().damage, 80);
  cpu().FeedbackDamage(10, 50, 2);
  EXPECT_EQ(body().damage, 80);
  body().shield = 40;
  cpu().FeedbackDamage(10, 30, 2);
  EXPECT_EQ(body().shield, 10);
  EXPECT_EQ(body().damage, 50);
}

TEST_F(BodyTest, KillShield) {
  body().shield = 45;
  cpu().KillShield();
  EXPECT_EQ(body().shield, 0);
  EXPECT_EQ(body().damage, 100);
}

TEST_F(BodyTest, FatalHitsCreditTheirKiller) {
  body().shield = 0;
  body().damage = 10;
  cpu().Damage(MUNITION_BULLET, 10, 2);
  EXPECT_FALSE(cpu().IsAlive());
  EXPECT_EQ(cpu().GetKiller(), 2);
  // A dead robot takes no more damage.
  cpu().Damage(MUNITION_BULLET, 10, 2);
  EXPECT_EQ(body().damage, 0);
}

TEST_F(BodyTest, WallsHurtWithinNineUnits) {
  const struct {
    Word x, y;
    bool hurt;
  } cases[] = {{9, 150, true}, {10, 150, false}, {290, 150, false}, {291, 150, true},
               {150, 9, true}, {150, 10, false}, {150, 290, false}, {150, 291, true}};
  for (const auto& c : cases) {
    Place(0, c.x, c.y);
    body().damage = 100;
    body().shield = 0;
    cpu().CheckCollisions();
    EXPECT_EQ(body().damage, c.hurt ? 95 : 100) << c.x << "," << c.y;
    EXPECT_EQ(cpu().Recall(Reg(REG_WALL)), c.hurt ? 1 : 0);
  }
  body().damage = 5;
  Place(0, 5, 150);
  cpu().CheckCollisions();
  EXPECT_EQ(cpu().GetKiller(), KILLER_DEAD);
}

TEST_F(BodyTest, RobotsTouchingBelowTwentyUnits) {
  Place(0, 100, 100);
  Place(1, 119, 100);
  body().shield = 0;
  Committed(1).shield = 0;
  TheArena.SimulateChronon();
  EXPECT_EQ(Cpu(0).GetDamage(), 98);
  EXPECT_EQ(Cpu(1).GetDamage(), 98);
  EXPECT_TRUE(CPUInspector::RobotCollision(Cpu(0)));
  EXPECT_FALSE(CPUInspector::FriendCollision(Cpu(0)));
  // Touching robots do not move by their speed, only jumps part them.
  Committed(0).speedx = -5;
  TheArena.SimulateChronon();
  EXPECT_EQ(Cpu(0).GetXPosition(), 100);
  EXPECT_EQ(Cpu(0).GetDamage(), 96);
  Place(1, 120, 100);
  TheArena.SimulateChronon();
  EXPECT_EQ(Cpu(0).GetDamage(), 96);
  EXPECT_FALSE(CPUInspector::RobotCollision(Cpu(0)));
}

TEST_F(BodyTest, CollisionCreditsTheOtherRobotAndImpactArmourProtects) {
  Place(0, 100, 100);
  Place(1, 110, 100);
  body().shield = 0;
  body().damage = 2;
  Committed(1).shield = 0;
  CPUInspector::Hardware(Cpu(1)).armor = 2;
  Cpu(1).SetTeam(3);
  Cpu(0).SetTeam(3);
  SetCurrent(0);
  Cpu(0).CheckCollisions();
  SetCurrent(1);
  Cpu(1).CheckCollisions();
  EXPECT_EQ(Cpu(0).GetKiller(), 2);
  EXPECT_TRUE(CPUInspector::FriendCollision(Cpu(0)));
  EXPECT_EQ(Cpu(1).GetDamage(), 100);
  // A dead robot is no obstacle.
  EXPECT_FALSE(CPUInspector::RobotCollision(Cpu(1)));
}

TEST_F(BodyTest, WallsAndEdgeLinesOfAnArenaWiderThanHigh) {
  // Each coordinate against its own side of a 400 by 300 arena, from the
  // word's ends to just past the sides: hurt outside 10 .. size - 10, moved
  // along an axis only strictly inside 0 .. size.
  TheArena.SetWidth(400);
  TheArena.SetHeight(300);
  for (bool alongX : {true, false}) {
    const Word size = alongX ? 400 : 300;
    for (Word at : {INT32_MIN, INT32_MIN + 9, -10, -1, 0, 1, 9, 10, 11, size - 11, size - 10, size - 9,
                    size - 1, size, size + 1, INT32_MAX - 1, INT32_MAX}) {
      const Word x = alongX ? at : 150, y = alongX ? 150 : at;
      Place(0, x, y);
      body().damage = 100;
      body().shield = 0;
      cpu().CheckCollisions();
      const bool hurt = at < 10 || at > size - 10;
      EXPECT_EQ(body().damage, hurt ? 95 : 100) << alongX << " " << at;
      body().speedx = 3;
      body().speedy = 3;
      body().energy = 10;
      CPUInspector::Working(cpu()) = body();
      cpu().PhysicalUpdate();
      const bool moves = at > 0 && at < size;
      EXPECT_EQ(alongX ? cpu().GetXPosition() : cpu().GetYPosition(), moves ? at + 3 : at)
          << alongX << " " << at;
    }
  }
}

TEST_F(BodyTest, Motion) {
  Place(0, 150, 150);
  body().speedx = 10;
  body().speedy = -3;
  body().energy = 1;
  TheArena.SimulateChronon();
  EXPECT_EQ(cpu().GetXPosition(), 160);
  EXPECT_EQ(cpu().GetYPosition(), 147);
  EXPECT_EQ(cpu().GetEnergy(), 3);
  // Negative energy: no motion, but regeneration.
  body().energy = -5;
  TheArena.SimulateChronon();
  EXPECT_EQ(cpu().GetXPosition(), 160);
  EXPECT_EQ(cpu().GetEnergy(), -3);
}

TEST_F(BodyTest, NoMotionAlongAnAxisFromTheEdgeLine) {
  Place(0, 300, 150);
  body().speedx = 5;
  body().speedy = 5;
  SetCurrent(0);
  CPUInspector::Working(cpu()) = body();
  cpu().PhysicalUpdate();
  EXPECT_EQ(cpu().GetXPosition(), 300);
  EXPECT_EQ(cpu().GetYPosition(), 155);
}

TEST_F(BodyTest, RegenerationIsCappedAtTheMaximum) {
  body().energy = 99;
  TheArena.SimulateChronon();
  EXPECT_EQ(cpu().GetEnergy(), 100);
  body().energy = 130;  // above the maximum, e.g. from a photocell
  TheArena.SimulateChronon();
  EXPECT_EQ(cpu().GetEnergy(), 100);
}

TEST_F(BodyTest, OverchargedShieldDecays) {
  body().shield = 60;
  const Word expected[] = {58, 56, 54, 52, 50, 50};
  for (Word e : expected) {
    TheArena.SimulateChronon();
    EXPECT_EQ(cpu().GetVariable(Reg(REG_SHIELD)), e);
  }
  body().shield = 51;
  TheArena.SimulateChronon();
  EXPECT_EQ(cpu().GetVariable(Reg(REG_SHIELD)), 50);
}

TEST_F(BodyTest, ARobotThatDiesInItsTurnShowsItsFinalState) {
  ClearArena();
  Add({Op(OP_END)});
  Add();
  Start();
  Committed(0).energy = 10;
  TheArena.SimulateChronon();
  EXPECT_EQ(Cpu(0).GetDamage(), 0);
  EXPECT_EQ(Cpu(0).GetEnergy(), 10);  // committed, without regeneration
}

TEST_F(BodyTest, HitIconsRespectTheIconLock) {
  RecordingView view;
  ArenaView* previous = view::SetArenaView(&view);
  cpu().Damage(MUNITION_BULLET, 10, 2);
  EXPECT_EQ(view.calls.size(), 1u);
  EXPECT_TRUE(CPUInspector::IconDirty(cpu()));
  CPUInspector::WallCollision(cpu()) = true;
  cpu().Damage(MUNITION_BULLET, 10, 2);
  cpu().Stun(1);
  EXPECT_EQ(view.calls.size(), 1u);
  CPUInspector::WallCollision(cpu()) = false;
  CPUInspector::IconOverride(cpu()) = 0;
  cpu().Blind(1);
  EXPECT_EQ(view.calls.size(), 1u);
  view::SetArenaView(previous);
}

// CPU::Touch is the float distance test in whole numbers; it must agree with
// it everywhere, large coordinates (floats that are no longer every whole
// number) included.
TEST(CollisionTouchTest, TouchIsTheFloatDistanceTest) {
  auto reference = [](Word x1, Word y1, Word x2, Word y2) {
    return sqr_dist(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                    static_cast<float>(y2)) < 400;
  };
  auto check = [&](Word x1, Word y1, Word x2, Word y2) {
    const bool touch = CPU::Touch(CPU::CollisionPointOf(x1, y1), CPU::CollisionPointOf(x2, y2));
    EXPECT_EQ(touch, reference(x1, y1, x2, y2)) << x1 << "," << y1 << " " << x2 << "," << y2;
    return touch;
  };
  // Every offset around a few centres, near and far from the origin.
  const Word centres[] = {150,           -7,        (1 << 24) - 9,  (1 << 24) + 3, -(1 << 24) - 5,
                          (1 << 25) + 1, 123456789, INT32_MAX - 10, INT32_MIN + 10};
  int touching = 0;
  for (Word c : centres)
    for (Word dx = -24; dx <= 24; ++dx)
      for (Word dy = -24; dy <= 24; ++dy) {
        touching += check(c, 100, WrapAdd(c, dx), 100 + dy);
        touching += check(100, c, 100 + dx, WrapAdd(c, dy));
        check(c, c, WrapAdd(c, dx), WrapAdd(c, dy));
      }
  EXPECT_GT(touching, 1000);
  // Pairs across a power of two and at the ends of the word.
  const Word extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  for (Word a : extremes)
    for (Word b : extremes) check(a, b, b, a);
  std::mt19937 random(20261216);
  for (int n = 0; n < 200000; ++n) {
    const Word x1 = static_cast<Word>(random()) >> (random() % 32);
    const Word y1 = static_cast<Word>(random()) >> (random() % 32);
    const Word x2 = WrapAdd(x1, static_cast<Word>(random() % 81) - 40);
    const Word y2 = WrapAdd(y1, static_cast<Word>(random() % 81) - 40);
    check(x1, y1, x2, y2);
  }
}

// The arena finds the touching robots once for each pair; each robot still
// takes its collisions at its own turn, in slot order, from robots alive then.
TEST_F(BodyTest, CollisionsComeInSlotOrderFromTheRobotsAliveThen) {
  ClearArena();
  for (int i = 0; i < 4; ++i) Add(IdleProgram(), TestHardware(100, 0, 100, 30));
  Start();
  // 0, 1 and 2 touch one another; 3 touches 2 only.
  Place(0, 100, 100);
  Place(1, 110, 100);
  Place(2, 105, 108);
  Place(3, 105, 126);
  Committed(1).damage = 2;
  TheArena.SimulateChronon();
  // Robot 0 touched 1 and 2 while they lived; 1 died touching 0 first (its
  // touch of 2 came after, harmless, but still a collision).
  EXPECT_EQ(Cpu(0).GetDamage(), 96);
  EXPECT_FALSE(Cpu(1).IsAlive());
  EXPECT_EQ(CPUInspector::Killer(Cpu(1)), 1);
  EXPECT_TRUE(CPUInspector::RobotCollision(Cpu(1)));
  // Robot 2 touched 0 and 3; robot 1 was dead by then.
  EXPECT_EQ(Cpu(2).GetDamage(), 96);
  EXPECT_EQ(Cpu(3).GetDamage(), 98);
  // A robot that dies of its collisions after those of a robot in a later
  // slot was still touched there.
  Place(0, 200, 200);
  Place(2, 100, 100);
  Place(3, 110, 100);
  Committed(3).damage = 2;
  TheArena.SimulateChronon();
  EXPECT_EQ(Cpu(2).GetDamage(), 94);
  EXPECT_FALSE(Cpu(3).IsAlive());
  EXPECT_EQ(CPUInspector::Killer(Cpu(3)), 3);
  EXPECT_EQ(Cpu(0).GetDamage(), 96);
}

}  // namespace
