#include "core/arena/munition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>

#include "tests/battle/battle_fixture.h"

namespace {

class MunitionTest : public BattleTest {
 protected:
  // Two idle robots far apart, a battle running at chronon 10.
  void SetUp() override {
    BattleTest::SetUp();
    Add();
    Add();
    Start();
    Place(0, 50, 250);
    Place(1, 250, 250);
    SetChronon(10);
    SetCurrent(0);
  }
};

struct StartCase {
  unsigned type;
  float offset;  // how far ahead of the robot's centre it starts
  UWord speed;   // with energy 30
};

TEST_F(MunitionTest, StartPointsAndSpeeds) {
  const StartCase cases[] = {
      {MUNITION_MINE, 0, 0},        {MUNITION_BULLET, 15, 12},    {MUNITION_FLAME, 0, 0},
      {MUNITION_MISSILE, 13, 5},    {MUNITION_GRENADE, 15, 5},    {MUNITION_GLUEBALL, 16, 14},
      {MUNITION_PAINTBALL, 16, 14}, {MUNITION_REFLECTOR, 16, 30}, {MUNITION_FEEDBACK, 15, 13},
      {MUNITION_TACNUKE, 0, 0},     {MUNITION_HELLBORE, 16, 30},  {MUNITION_STUNNER, 15, 14},
      {MUNITION_IMPACT, 0, 0},
  };
  for (const StartCase& c : cases) {
    Munition m(1, 10, c.type, 30, 90, 100, 100);
    EXPECT_FLOAT_EQ(m.GetX(), 100 + c.offset) << "type " << c.type;
    EXPECT_NEAR(m.GetY(), 100, 1e-5) << "type " << c.type;
    EXPECT_EQ(m.GetSpeed(), c.speed) << "type " << c.type;
    EXPECT_FLOAT_EQ(m.GetSpeedX(), static_cast<float>(c.speed)) << "type " << c.type;
  }
  // Up the screen: y shrinks.
  Munition up(1, 10, MUNITION_BULLET, 30, 0, 100, 100);
  EXPECT_FLOAT_EQ(up.GetY(), 85);
  EXPECT_FLOAT_EQ(up.GetSpeedY(), -12);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(MunitionTest, BulletAtNinetyDegrees) {
  Munition m(1, 10, MUNITION_BULLET, 30, 90, 100, 100);
  EXPECT_EQ(m.GetX(), 100 + Cosine(90) * 15.0f);
  EXPECT_EQ(m.GetY(), 100 + Sine(90) * 15.0f);
  EXPECT_EQ(m.GetSpeedX(), 12.0f);
  EXPECT_EQ(m.GetSpeedY(), Sine(90) * 12.0f);
}

TEST_F(MunitionTest, DamageDone) {
  const struct {
    unsigned type;
    Word damage;
  } cases[] = {
      {MUNITION_MINE, 180},    {MUNITION_BULLET, 31},   {MUNITION_FLAME, 31},    {MUNITION_LASER, 10},
      {MUNITION_MISSILE, 46},  {MUNITION_GRENADE, 0},   {MUNITION_GLUEBALL, 10}, {MUNITION_PAINTBALL, 10},
      {MUNITION_REFLECTOR, 0}, {MUNITION_FEEDBACK, 93}, {MUNITION_TACNUKE, 62},  {MUNITION_HELLBORE, 1},
      {MUNITION_STUNNER, 7},   {MUNITION_IMPACT, 0},
  };
  for (const auto& c : cases) {
    Munition m(1, 10, c.type, c.type == MUNITION_MINE ? 30 : 31, 0, 150, 150);
    EXPECT_EQ(m.DamageDone(), c.damage) << "type " << c.type;
  }
}

// Whether two rows agree (each test file has its own copy of the table).
bool SameRow(const MunitionRule& a, const MunitionRule& b) {
  const std::string an = a.name ? a.name : "-", bn = b.name ? b.name : "-";
  return an == bn && a.speedRule == b.speedRule && a.speed == b.speed && a.lifetime == b.lifetime &&
         a.turnRate == b.turnRate && a.radius == b.radius && a.growth == b.growth && a.shape == b.shape &&
         a.blastReach == b.blastReach && a.damageMul == b.damageMul && a.damageDiv == b.damageDiv &&
         a.damageAdd == b.damageAdd && a.effect == b.effect && a.spent == b.spent && a.flash == b.flash;
}

TEST_F(MunitionTest, RuleIsTheRowOfTheType) {
  // Every number, in the table and past it, made, copied and assigned; a
  // placeholder has the row of 0.
  for (unsigned type = 0; type < kMunitionNumbers + 3; ++type) {
    const Munition made(1, 10, type, 30, 0, 150, 150);
    Munition assigned;
    EXPECT_TRUE(SameRow(assigned.Rule(), MunitionRuleOf(0)));
    assigned = made;
    const Munition copied(made);
    EXPECT_TRUE(SameRow(made.Rule(), MunitionRuleOf(type))) << type;
    EXPECT_TRUE(SameRow(assigned.Rule(), MunitionRuleOf(type))) << type;
    EXPECT_TRUE(SameRow(copied.Rule(), MunitionRuleOf(type))) << type;
  }
}

TEST_F(MunitionTest, UnknownTypeIsReportedWithItsNumber) {
  Munition m(1, 10, 25, 30, 0, 150, 150);
  EXPECT_EQ(sink.Errors(), std::vector<std::string>{"Unknown munition type 25"});
  EXPECT_EQ(m.GetSpeed(), 0u);
  EXPECT_EQ(m.GetRadius(), 1u);
  EXPECT_EQ(m.DamageDone(), 0);
  Word hx = 0, hy = 0;
  SetChronon(20);
  EXPECT_FALSE(m.Intersect(150, 150, 1, &hx, &hy));
  EXPECT_EQ(sink.Errors().size(), 2u);
  EXPECT_EQ(sink.Errors()[1], "Unknown munition type 25");
}

TEST_F(MunitionTest, NumbersWithoutMunitionAreHarmless) {
  for (unsigned type : {13u, 14u, 15u, 16u}) {
    Munition m(1, 10, type, 30, 0, 150, 150);
    SetChronon(20);
    Word hx = 0, hy = 0;
    EXPECT_FALSE(m.Intersect(150, 150, 1, &hx, &hy));
    EXPECT_FALSE(m.Update());
    SetChronon(10);
  }
  EXPECT_TRUE(sink.Errors().empty());
}

TEST_F(MunitionTest, MineArmsAfterFiveChronons) {
  Munition mine(1, 10, MUNITION_MINE, 30, 0, 100, 100);
  Word hx = 0, hy = 0;
  for (UWord c = 10; c <= 15; ++c) {
    SetChronon(c);
    EXPECT_FALSE(mine.Intersect(113, 100, 1, &hx, &hy)) << "chronon " << c;
  }
  SetChronon(16);
  EXPECT_TRUE(mine.Intersect(113, 100, 1, &hx, &hy));
  EXPECT_EQ(hx, 100);
  EXPECT_EQ(hy, 100);
  EXPECT_FALSE(mine.Intersect(114, 100, 1, &hx, &hy));
  EXPECT_TRUE(mine.Intersect(100, 87, 1, &hx, &hy));
  // The robot that dropped it is hit like any other.
  EXPECT_TRUE(mine.Intersect(100, 100, 0, &hx, &hy));
}

TEST_F(MunitionTest, FlameRings) {
  // Created at chronon 10 pointing right; distance d straight ahead.
  Munition flame(1, 10, MUNITION_FLAME, 30, 90, 100, 100);
  Word hx = 0, hy = 0;
  struct Ring {
    UWord age;
    Word nearestHit, farthestHit;  // 0, 0: nothing hits
  };
  const Ring rings[] = {{0, 0, 0}, {1, 12, 20}, {2, 12, 30}, {3, 21, 40}, {5, 41, 60}};
  for (const Ring& r : rings) {
    SetChronon(10 + r.age);
    for (Word d = 0; d <= 80; ++d) {
      bool expected = r.nearestHit != 0 && d >= r.nearestHit && d <= r.farthestHit;
      EXPECT_EQ(flame.Intersect(100 + d, 100, 1, &hx, &hy), expected) << "age " << r.age << " d " << d;
    }
  }
}

TEST_F(MunitionTest, FlameCone) {
  Munition flame(1, 10, MUNITION_FLAME, 30, 90, 100, 100);
  SetChronon(15);  // radius 60: hits from 41 to 60
  Word hx = 0, hy = 0;
  // 50 units away at bearings around the aim: within 19 degrees it burns;
  // further out only while the edge rays still reach the robot's hull.
  auto at = [&](double bearing) {
    double rad = bearing * 3.14159265358979 / 180;
    Word x = static_cast<Word>(std::lround(100 + 50 * std::sin(rad)));
    Word y = static_cast<Word>(std::lround(100 - 50 * std::cos(rad)));
    return flame.Intersect(x, y, 1, &hx, &hy);
  };
  EXPECT_TRUE(at(90));
  EXPECT_TRUE(at(71));
  EXPECT_TRUE(at(109));
  EXPECT_TRUE(at(115));  // the lower edge ray (110) passes through its hull
  EXPECT_FALSE(at(135));
  EXPECT_FALSE(at(45));
  EXPECT_FALSE(at(270));
  // A flame pointing up burns on both sides of north (the 340 .. 380 band).
  Munition north(1, 10, MUNITION_FLAME, 30, 0, 100, 100);
  EXPECT_TRUE(north.Intersect(100 - 10, 50, 1, &hx, &hy));
  EXPECT_TRUE(north.Intersect(100 + 10, 50, 1, &hx, &hy));
}

TEST_F(MunitionTest, Lifetimes) {
  const struct {
    unsigned type;
    UWord lastChronon;  // created at 100; finished at the first Update after this chronon
  } cases[] = {
      {MUNITION_FLAME, 110},
      {MUNITION_TACNUKE, 110},
      {MUNITION_LASER, 101},
      {MUNITION_IMPACT, 101},
  };
  for (const auto& c : cases) {
    SetChronon(100);
    Munition m(1, 100, c.type, 30, 0, 150, 150);
    for (UWord chronon = 100; chronon <= c.lastChronon; ++chronon) {
      SetChronon(chronon);
      EXPECT_FALSE(m.Update()) << "type " << c.type << " chronon " << chronon;
    }
    SetChronon(c.lastChronon + 1);
    EXPECT_TRUE(m.Update()) << "type " << c.type;
  }
  // Lifetimes compare without overflow at the top of the chronon range.
  SetChronon(0xFFFFFFF0u);
  Munition late(1, 0xFFFFFFF0u, MUNITION_FLAME, 30, 0, 150, 150);
  SetChronon(0xFFFFFFF5u);
  EXPECT_FALSE(late.Update());
}

TEST_F(MunitionTest, ShotsEndOffTheArena) {
  Munition bullet(1, 10, MUNITION_BULLET, 30, 90, 270, 150);  // starts at 285
  EXPECT_FALSE(bullet.Update());                              // 297
  EXPECT_TRUE(bullet.Update());                               // 309: gone
  Munition up(1, 10, MUNITION_STUNNER, 30, 0, 150, 20);       // starts at y 5
  EXPECT_TRUE(up.Update());
  // A laser is not removed at the edge, only by its lifetime.
  Munition laser(1, 10, MUNITION_LASER, 30, 270, 5, 150);
  EXPECT_FALSE(laser.Update());
  EXPECT_LT(laser.GetX(), 0);
}

TEST_F(MunitionTest, GrenadeExplodesAtTheEdge) {
  Munition grenade(1, 10, MUNITION_GRENADE, 30, 90, 280, 150);  // starts at 295
  SetChronon(11);
  EXPECT_FALSE(grenade.Update());  // 300: still inside
  SetChronon(12);
  EXPECT_FALSE(grenade.Update());  // 305: steps back and explodes
  EXPECT_EQ(grenade.GetType(), static_cast<UWord>(MUNITION_EXPLOSION));
  EXPECT_FLOAT_EQ(grenade.GetX(), 300);
  EXPECT_EQ(grenade.GetSpeedX(), 0);
  EXPECT_EQ(grenade.GetTime(), 12u);
  EXPECT_EQ(grenade.GetRadius(), 0u);
  SetChronon(15);
  EXPECT_EQ(grenade.GetRadius(), 36u);
  EXPECT_FALSE(grenade.Update());
  SetChronon(16);
  EXPECT_TRUE(grenade.Update());
}

TEST_F(MunitionTest, GrenadeBecomesExplosionWithinReach) {
  Munition grenade(1, 10, MUNITION_GRENADE, 30, 90, 100, 150);  // at 115
  SetChronon(11);
  Word hx = 0, hy = 0;
  // A robot 30 ahead is beyond this chronon's step (reach 13, speed 5).
  EXPECT_FALSE(grenade.Intersect(145, 150, 1, &hx, &hy));
  EXPECT_EQ(grenade.GetType(), static_cast<UWord>(MUNITION_GRENADE));
  // One 17 ahead: the ray meets its reach at 4 < 5; the grenade explodes.
  EXPECT_FALSE(grenade.Intersect(132, 150, 1, &hx, &hy));
  EXPECT_EQ(grenade.GetType(), static_cast<UWord>(MUNITION_EXPLOSION));
  EXPECT_EQ(hx, 119);
  EXPECT_EQ(grenade.GetTime(), 11u);
  EXPECT_FLOAT_EQ(grenade.GetX(), 115);
  // The explosion hits everything within 46, exactly three chronons later.
  for (UWord c : {11u, 12u, 13u, 15u}) {
    SetChronon(c);
    EXPECT_FALSE(grenade.Intersect(130, 150, 1, &hx, &hy)) << c;
  }
  SetChronon(14);
  EXPECT_TRUE(grenade.Intersect(115 + 45, 150, 1, &hx, &hy));
  EXPECT_FALSE(grenade.Intersect(115 + 46, 150, 1, &hx, &hy));
  EXPECT_TRUE(grenade.Intersect(115, 150 - 45, 0, &hx, &hy));
  EXPECT_EQ(grenade.DamageDone(), 45);
}

TEST_F(MunitionTest, TacnukeStrikesOnceAtTenChronons) {
  SetChronon(100);
  Munition nuke(1, 100, MUNITION_TACNUKE, 30, 0, 150, 150);
  Word hx = 0, hy = 0;
  for (UWord c = 100; c <= 111; ++c) {
    SetChronon(c);
    EXPECT_EQ(nuke.Intersect(150 + 59, 150, 1, &hx, &hy), c == 110) << c;
    EXPECT_FALSE(nuke.Intersect(150 + 60, 150, 1, &hx, &hy)) << c;
  }
  SetChronon(110);
  EXPECT_EQ(nuke.GetRadius(), 50u);
  SetChronon(104);
  EXPECT_EQ(nuke.GetRadius(), 20u);
}

TEST_F(MunitionTest, ShotsHitWhatTheirNextStepReaches) {
  Munition bullet(1, 10, MUNITION_BULLET, 30, 90, 100, 150);  // at 115, speed 12
  Word hx = 0, hy = 0;
  EXPECT_FALSE(bullet.Intersect(140, 150, 1, &hx, &hy));  // nothing hits in its own chronon
  SetChronon(11);
  EXPECT_TRUE(bullet.Intersect(139, 150, 1, &hx, &hy));  // hull reach 13: met at 11 < 12
  EXPECT_EQ(hx, 126);
  EXPECT_EQ(hy, 150);
  EXPECT_FALSE(bullet.Intersect(140, 150, 1, &hx, &hy));  // met at 12, not below the speed
  EXPECT_FALSE(bullet.Intersect(100, 150, 1, &hx, &hy));  // behind it
  // A bullet can hit the robot that fired it.
  EXPECT_TRUE(bullet.Intersect(130, 150, 0, &hx, &hy));
}

TEST_F(MunitionTest, ReflectorAndHellboreOfLowEnergyNeverHit) {
  for (unsigned type :
       {static_cast<unsigned>(MUNITION_REFLECTOR), static_cast<unsigned>(MUNITION_HELLBORE)}) {
    for (Word energy : {0, 1}) {
      Munition m(1, 10, type, energy, 90, 100, 150);
      SetChronon(11);
      Word hx = 0, hy = 0;
      for (Word x = 100; x < 160; ++x) EXPECT_FALSE(m.Intersect(x, 150, 1, &hx, &hy)) << type << " " << x;
      SetChronon(10);
    }
  }
}

TEST_F(MunitionTest, LaserSpeedIsHalfTheDistanceToTheNearestRobot) {
  Place(0, 50, 150);
  Place(1, 150, 150);
  Munition laser(1, 10, MUNITION_LASER, 30, 90, 50, 150);
  EXPECT_EQ(laser.GetSpeed(), 45u);  // the hull of robot 1 is 90 away
  Munition away(1, 10, MUNITION_LASER, 30, 270, 50, 150);
  EXPECT_EQ(away.GetSpeed(), 212u);  // nothing on the ray: half of 424
  // Fired by robot 1 itself, it does not measure its firer.
  Munition own(2, 10, MUNITION_LASER, 30, 90, 150, 150);
  EXPECT_EQ(own.GetSpeed(), 212u);
}

TEST_F(MunitionTest, LaserNeverHitsItsFirer) {
  Place(0, 50, 150);
  Place(1, 150, 150);
  Munition laser(1, 10, MUNITION_LASER, 30, 90, 50, 150);
  laser.Update();
  SetChronon(11);
  Word hx = 0, hy = 0;
  EXPECT_FALSE(laser.Intersect(50, 150, 0, &hx, &hy));
  EXPECT_TRUE(laser.Intersect(150, 150, 1, &hx, &hy));
  EXPECT_EQ(hx, 140);
  EXPECT_EQ(hy, 150);
  SetChronon(12);
  EXPECT_FALSE(laser.Intersect(150, 150, 1, &hx, &hy));  // only in the chronon after it was fired
}

TEST_F(MunitionTest, MissileSteersTwoDegreesTowardsTheNearestBearing) {
  Place(0, 150, 250);
  Place(1, 250, 150);
  SetChronon(11);
  Munition missile(1, 10, MUNITION_MISSILE, 30, 0, 150, 250);  // up, from robot 0
  missile.Update();
  EXPECT_EQ(missile.GetAim(), 2);  // robot 1 lies to the upper right
  EXPECT_FLOAT_EQ(missile.GetSpeedX(), Cosine(2) * 5);
  EXPECT_FLOAT_EQ(missile.GetSpeedY(), Sine(2) * 5);
}

TEST_F(MunitionTest, MissileIgnoresCamouflage) {
  ClearArena();
  HARDWARE camo = TestHardware();
  camo.armor = 5;
  Add(IdleProgram(), camo);
  Add(IdleProgram(), camo);
  Start();
  Place(0, 150, 250);
  Place(1, 250, 150);
  SetChronon(11);
  Munition missile(1, 10, MUNITION_MISSILE, 30, 0, 150, 250);
  float x0 = missile.GetX();
  missile.Update();
  missile.Update();
  EXPECT_EQ(missile.GetAim(), 0);
  EXPECT_FLOAT_EQ(missile.GetX(), x0 + 2 * Cosine(0) * 5);
}

TEST_F(MunitionTest, MissileTurnsTowardsItsFirerWhenNothingElseIsVisible) {
  // The firer is not excluded: with the only other robot camouflaged, a
  // missile fired upwards swings round towards the robot behind it.
  ClearArena();
  Add();
  HARDWARE camo = TestHardware();
  camo.armor = 5;
  Add(IdleProgram(), camo);
  Start();
  Place(0, 150, 250);
  Place(1, 250, 150);
  SetChronon(11);
  Munition missile(1, 10, MUNITION_MISSILE, 30, 10, 150, 250);
  missile.Update();
  EXPECT_EQ(missile.GetAim(), 12);  // bearing to its firer is 190: above 10
}

// The reach box may only leave out robots that Intersect does not hit and
// for which it changes nothing: every type, age, energy and direction, with
// robots at every whole offset along the lines through the munition. A box
// that cuts into what is hit fails here (checked: a shot's box of speed +
// reach - 2, a mine's two units narrower than now).
TEST_F(MunitionTest, ReachBoxLeavesOutOnlyRobotsNotHit) {
  constexpr UWord kNow = 30;
  SetChronon(kNow);
  long leftOut = 0, hit = 0;
  for (unsigned type = 0; type <= 22; ++type)
    for (Word energy : {1, 30, 90})
      for (int age = -1; age <= 12; ++age)
        for (Word aim : {0, 37, 200})
          for (Word origin : {150, -7}) {
            Munition m(1, kNow - static_cast<UWord>(age), type, energy, aim, origin, 2 * origin);
            m.PrepareHits();
            const Word cx = WordFromFloat(m.GetX()), cy = WordFromFloat(m.GetY());
            for (Word d = -230; d <= 230; ++d)
              for (const auto& p : {std::pair<Word, Word>{cx + d, cy}, {cx, cy + d}, {cx + d, cy - d}}) {
                // (Numbers outside the table complain in Intersect: only
                // the robots left out are tried with them.)
                const bool out = m.OutOfReach(p.first, p.second);
                if (!out && (type < 1 || type >= kMunitionNumbers)) continue;
                Munition tried = m;
                Word hx = 0, hy = 0;
                const bool hits = tried.Intersect(p.first, p.second, 1, &hx, &hy);
                hit += hits;
                if (!out) continue;
                ++leftOut;
                ASSERT_FALSE(hits) << "type " << type << " energy " << energy << " age " << age << " aim "
                                   << aim << " at " << p.first << "," << p.second;
                ASSERT_EQ(tried.GetType(), m.GetType()) << "type " << type << " age " << age;
              }
          }
  EXPECT_GT(leftOut, 5000000);
  EXPECT_GT(hit, 100000);
}

// A shot's or fuse's box, around the centre truncated while both truncate
// to below 2^22 in size (else nothing is left out): up to kCourseSpeed, from
// there to a step ahead (speedX, speedY truncated), widened by the reach
// (radius + 10) + 1; faster, what MayReachWithin leaves out: offsets of
// 2 (speed + |reach|) + 8 or more along an axis. Made once when the munition
// is made (shots do not grow) and the same at every age and wherever the
// munition goes, an explosion's box included.
TEST_F(MunitionTest, ShotBoxIsTheReachOfItsNextStep) {
  constexpr UWord kNow = 30;
  SetChronon(kNow);
  constexpr Word kLimit = Word{1} << 22;
  int boxed = 0, unboxed = 0, course = 0;
  for (unsigned type = 1; type < kMunitionNumbers; ++type) {
    const MunitionRule& rule = MunitionRuleOf(type);
    if (rule.shape != HitShape::kShot && rule.shape != HitShape::kFuse) continue;
    for (Word energy : {1, 30, 1024, 1025, 2000000, 2100000})
      for (Word aim : {0, 90, 180, 270, 37, 200, -45})
        for (Word origin : {150, -7, kLimit - 20, -kLimit + 20, kLimit + 5})
          for (Word shift = -22; shift <= 22; shift += 11) {
            Munition m(1, kNow - 3, type, energy, aim, origin + shift, -origin - 2 * shift);
            m.PrepareHits();
            const Word cx = WordFromFloat(m.GetX()), cy = WordFromFloat(m.GetY());
            const Word reach = static_cast<Word>(Munition::GetRadius(type, kNow - 3) + kRobotRadius);
            const int64_t gap = 2 * (static_cast<int64_t>(m.GetSpeed()) + std::abs(reach)) + 8;
            const bool box = cx > -kLimit && cx < kLimit && cy > -kLimit && cy < kLimit && gap < kLimit;
            (box ? boxed : unboxed)++;
            // The box's bounds less the centre, along x and along y.
            int64_t lo[2] = {1 - gap, 1 - gap}, hi[2] = {gap - 1, gap - 1};
            if (m.GetSpeed() <= 1024) {
              course += box;
              const float step[2] = {m.GetSpeedX(), m.GetSpeedY()};
              for (int axis = 0; axis < 2; ++axis) {
                lo[axis] = static_cast<int64_t>(std::min(step[axis], 0.0f)) - reach - 1;
                hi[axis] = static_cast<int64_t>(std::max(step[axis], 0.0f)) + reach + 1;
              }
            }
            for (int64_t d : {lo[0] - 1, lo[0], int64_t{0}, hi[0], hi[0] + 1}) {
              const bool out = box && (d < lo[0] || d > hi[0]);
              ASSERT_EQ(m.OutOfReach(static_cast<Word>(cx + d), cy), out)
                  << type << " " << energy << " " << aim << " " << origin << " " << d;
            }
            for (int64_t d : {lo[1] - 1, lo[1], int64_t{0}, hi[1], hi[1] + 1}) {
              const bool out = box && (d < lo[1] || d > hi[1]);
              ASSERT_EQ(m.OutOfReach(cx, static_cast<Word>(cy + d)), out)
                  << type << " " << energy << " " << aim << " " << origin << " " << d;
            }
            // A grenade's explosion hits nothing until its last chronon, and
            // then takes the box of a blast.
            if (rule.shape == HitShape::kFuse && aim == 0 && box) {
              Word hx = 0, hy = 0;
              Munition exploded = m;
              exploded.Intersect(cx, cy + 12, 1, &hx, &hy);
              ASSERT_EQ(exploded.GetType(), MUNITION_EXPLOSION);
              ASSERT_TRUE(exploded.OutOfReach(cx, cy + 12));
              SetChronon(kNow + 3);
              exploded.PrepareHits();
              ASSERT_FALSE(exploded.OutOfReach(cx, cy + 45));
              ASSERT_FALSE(exploded.OutOfReach(cx - 45, cy));
              SetChronon(kNow);
            }
          }
  }
  EXPECT_GT(boxed, 500);
  EXPECT_GT(unboxed, 500);
  EXPECT_GT(course, 500);
}

// A shot's or fuse's box that follows its course leaves out only robots it
// neither hits nor explodes at: every whole-degree aim, speeds up to
// kCourseSpeed and past it, centres near the origin and near 2^22, robots at
// every offset around the muzzle and near the ray all along the step, and a
// missile that turns. Checked failing: the widening one less than the reach,
// the smaller and larger ends of the step swapped, the course's box for
// every speed, the box not aimed again when a missile turns.
TEST_F(MunitionTest, CourseBoxLeavesOutOnlyRobotsNotHit) {
  constexpr UWord kNow = 30;
  constexpr Word kLimit = Word{1} << 22;
  std::mt19937 random(1216);
  long leftOut = 0, hits = 0, nearEdge = 0;
  auto check = [&](const Munition& m, Word px, Word py, const char* what) {
    Munition tried = m;
    Word hx = 0, hy = 0;
    const bool hit = tried.Intersect(px, py, 1, &hx, &hy) || tried.GetType() != m.GetType();
    hits += hit;
    if (!m.OutOfReach(px, py)) {
      nearEdge += hit && (m.OutOfReach(px - 2, py) || m.OutOfReach(px + 2, py) || m.OutOfReach(px, py - 2) ||
                          m.OutOfReach(px, py + 2));
      return true;
    }
    ++leftOut;
    EXPECT_FALSE(hit) << what << " type " << m.GetType() << " speed " << m.GetSpeed() << " aim " << m.GetAim()
                      << " from " << m.GetX() << "," << m.GetY() << " at " << px << "," << py;
    return !hit;
  };
  for (unsigned type : {MUNITION_BULLET, MUNITION_GRENADE, MUNITION_GLUEBALL, MUNITION_HELLBORE})
    for (Word energy : {2, 13, 200, 1024, 1500, 100000})
      for (Word aim = -3; aim < 363; ++aim)
        for (Word origin : {150, -kLimit + 2000}) {
          if (MunitionRuleOf(type).speedRule != SpeedRule::kEnergy && energy != 2) continue;
          SetChronon(kNow - 2);
          Munition m(1, kNow - 2, type, energy, aim, origin, -origin / 2);
          SetChronon(kNow);
          m.PrepareHits();
          const Word cx = WordFromFloat(m.GetX()), cy = WordFromFloat(m.GetY());
          const Word reach = static_cast<Word>(MunitionRuleOf(type).radius) + kRobotRadius;
          // Around the muzzle.
          bool ok = true;
          for (Word dx = -reach - 4; dx <= reach + 4 && ok; ++dx)
            for (Word dy = -reach - 4; dy <= reach + 4 && ok; ++dy) ok = check(m, cx + dx, cy + dy, "muzzle");
          // Across the ray at points along the step and just beyond it.
          const Word speed = static_cast<Word>(m.GetSpeed());
          std::uniform_int_distribution<Word> along(0, speed + reach + 4);
          std::uniform_int_distribution<Word> across(-reach - 4, reach + 4);
          for (int k = 0; k < 60 && ok; ++k) {
            const float u = static_cast<float>(along(random));
            const Word ax = static_cast<Word>(static_cast<float>(cx) + Cosine(aim) * u);
            const Word ay = static_cast<Word>(static_cast<float>(cy) + Sine(aim) * u);
            for (Word w = -reach - 4; w <= reach + 4 && ok; ++w)
              ok = check(m, ax + static_cast<Word>(-Sine(aim) * static_cast<float>(w)),
                         ay + static_cast<Word>(Cosine(aim) * static_cast<float>(w)), "ray") &&
                   check(m, ax + across(random), ay + across(random), "near");
          }
          if (!ok) return;
        }
  // A missile that turns takes the box of its new course (it steers towards
  // robot 1, 2 degrees a chronon).
  SetChronon(kNow - 1);
  Munition missile(1, kNow - 1, MUNITION_MISSILE, 30, 0, 150, 200);
  for (UWord now = kNow; now < kNow + 25; ++now) {
    SetChronon(now);
    ASSERT_FALSE(missile.Update());
    missile.PrepareHits();
    const Word cx = WordFromFloat(missile.GetX()), cy = WordFromFloat(missile.GetY());
    for (Word dx = -25; dx <= 25; ++dx)
      for (Word dy = -25; dy <= 25; ++dy)
        if (!check(missile, cx + dx, cy + dy, "missile")) return;
  }
  EXPECT_EQ(missile.GetAim(), 50);
  EXPECT_GT(leftOut, 1000000);
  EXPECT_GT(hits, 100000);
  EXPECT_GT(nearEdge, 1000);
}

// For a robot within 2^23 of the origin inside a shot's box, BoxedShotHits
// gives what Intersect gives, hit point included: every shot type, speeds up
// to 200, aims in and out of 0..359, centres near the origin and near 2^22,
// robots at every offset near the muzzle and at random over the whole box
// and along the course.
// Checked failing: the reach one more or one less, the speed's compare with
// <=, the box kept made when it becomes the whole plane.
TEST_F(MunitionTest, BoxedShotHitsAsIntersect) {
  constexpr UWord kNow = 30;
  constexpr Word kLimit = Word{1} << 22;
  constexpr Word kBoxed = Munition::kBoxedRange;
  std::mt19937 random(20261216);
  long compared = 0, hits = 0, boxes = 0;
  for (unsigned type = 1; type < kMunitionNumbers; ++type) {
    const MunitionRule& rule = MunitionRuleOf(type);
    for (Word energy : {1, 30, 200})
      for (Word aim : {0, 37, 90, 181, -45, 400})
        for (Word origin : {150, -7, kLimit - 40, -kLimit + 40}) {
          SetChronon(kNow - 2);
          Munition m(1, kNow - 2, type, energy, aim, origin, origin / 2);
          m.PrepareHits();  // the chronon it is made: nothing in its box
          const Word mx = WordFromFloat(m.GetX()), my = WordFromFloat(m.GetY());
          for (Word d : {0, 5, 15, 30}) {
            ASSERT_TRUE(m.OutOfReach(mx + d, my)) << type << " " << aim << " " << origin;
            ASSERT_TRUE(m.OutOfReach(mx, my - d)) << type << " " << aim << " " << origin;
          }
          SetChronon(kNow);
          m.PrepareHits();
          const bool shot = rule.shape == HitShape::kShot;
          ASSERT_EQ(m.IsBoxedShot(), shot) << type << " " << energy << " " << aim << " " << origin;
          if (!shot) continue;
          ++boxes;
          const Word cx = WordFromFloat(m.GetX()), cy = WordFromFloat(m.GetY());
          auto compare = [&](Word px, Word py) {
            if (std::abs(px) > kBoxed || std::abs(py) > kBoxed || m.OutOfReach(px, py)) return;
            Word hx = 0, hy = 0, ex = 0, ey = 0;
            Munition tried = m;
            const bool expected = tried.Intersect(px, py, 1, &ex, &ey);
            ASSERT_EQ(m.BoxedShotHits(px, py, &hx, &hy), expected)
                << type << " " << energy << " " << aim << " " << origin << " at " << px << "," << py;
            ++compared;
            if (!expected) return;
            ++hits;
            ASSERT_EQ(hx, ex) << type << " " << energy << " " << aim << " at " << px << "," << py;
            ASSERT_EQ(hy, ey) << type << " " << energy << " " << aim << " at " << px << "," << py;
          };
          const Word near = static_cast<Word>(std::min<UWord>(m.GetSpeed(), 20)) + 16;
          for (Word dx = -near; dx <= near; ++dx)
            for (Word dy = -near; dy <= near; ++dy) compare(cx + dx, cy + dy);
          const Word gap =
              2 * (static_cast<Word>(m.GetSpeed()) + static_cast<Word>(rule.radius) + kRobotRadius) + 8;
          std::uniform_int_distribution<Word> offset(-gap, gap);
          for (int k = 0; k < 500; ++k) compare(cx + offset(random), cy + offset(random));
          // The box follows the course: at random along the step and across it.
          std::uniform_int_distribution<Word> along(-20, static_cast<Word>(m.GetSpeed()) + 20),
              across(-20, 20);
          for (int k = 0; k < 1000; ++k) {
            const float u = static_cast<float>(along(random)), w = static_cast<float>(across(random));
            compare(cx + static_cast<Word>(Cosine(aim) * u - Sine(aim) * w),
                    cy + static_cast<Word>(Sine(aim) * u + Cosine(aim) * w));
          }
        }
  }
  EXPECT_EQ(boxes, 8 * 3 * 6 * 4);
  EXPECT_GT(compared, 1000000);
  EXPECT_GT(hits, 50000);
  // A shot that moves beyond 2^22 from the origin has the whole plane for a
  // box, made no more.
  SetChronon(kNow);
  TheArena.SetWidth(kLimit + 100);
  Munition far(1, kNow - 2, MUNITION_BULLET, 30, 90, kLimit - 30, 100);  // at 2^22 - 15, speed 12
  far.PrepareHits();
  EXPECT_TRUE(far.IsBoxedShot());
  far.Update();
  far.PrepareHits();
  EXPECT_TRUE(far.IsBoxedShot());
  far.Update();
  far.PrepareHits();
  EXPECT_FALSE(far.IsBoxedShot());
  EXPECT_FALSE(far.OutOfReach(0, 0));
}

// Munitions leave the arena beyond its sides as floats, kept with the sizes
// (checked: a height that keeps its float from before).
TEST_F(MunitionTest, ArenaSizesAsFloats) {
  for (Word w : {Arena::kMinSize - 1, Arena::kMinSize, 300, 1234, Arena::kMaxSize, Arena::kMaxSize + 1})
    for (Word h : {Arena::kMinSize - 1, 61, 777, Arena::kMaxSize, Arena::kMaxSize + 1}) {
      TheArena.SetWidth(w);
      TheArena.SetHeight(h);
      ASSERT_EQ(TheArena.GetFloatWidth(), static_cast<float>(TheArena.GetWidth())) << w << " " << h;
      ASSERT_EQ(TheArena.GetFloatHeight(), static_cast<float>(TheArena.GetHeight())) << w << " " << h;
      // A bullet going down from a point one step above the bottom side
      // stays on the side and leaves past it.
      const Word H = TheArena.GetHeight();
      Munition down(1, 9, MUNITION_BULLET, 30, 180, 30, H - 12 - 15);  // starts 15 ahead, speed 12
      ASSERT_EQ(down.GetY(), static_cast<float>(H - 12));
      ASSERT_FALSE(down.Update()) << w << " " << h;
      ASSERT_TRUE(down.Update()) << w << " " << h;
    }
  TheArena.SetWidth(300);
  TheArena.SetHeight(300);
}

}  // namespace
