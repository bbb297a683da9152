// The sensors, with robots placed by hand. Distances and bearings below are
// worked out from the compass tables: at 90 degrees the unit vector is
// (1, 4.37e-8), at 0 degrees (0, -1).
//
// The range finder looks from 10 units off the robot's centre, taking the
// y part of the direction for x and the x part for y: aiming right (90) from
// (100, 150) it looks from (100, 160); aiming up (0) from (150, 250) it looks
// from (140, 250).
#include "tests/battle/processor_fixture.h"

namespace {

class SensorTest : public ProcessorTest {
 protected:
  // Robot 0 runs `source` at (x, y); each other robot idles (or runs its
  // program) where it is placed.
  struct Other {
    Word x, y;
    const char* source = "halt jump";
    UWord team = 0;
    HARDWARE hw = TestHardware();
  };
  void Setup(const std::string& source, Word x, Word y, const std::vector<Other>& others, UWord team = 0,
             const HARDWARE& hw = TestHardware()) {
    AddSource(source, hw, team);
    for (const Other& o : others) AddSource(o.source, o.hw, o.team);
    Start();
    Place(0, x, y);
    for (std::size_t i = 0; i < others.size(); ++i)
      Place(static_cast<UWord>(i + 1), others[i].x, others[i].y);
  }
};

TEST_F(SensorTest, RangeIsTheSightDistanceToTheNearestRobot) {
  // From (100, 160) along 90 to the circle of radius 10 around (200, 160).
  Setup("range print", 100, 150, {{200, 160}, {250, 160}});
  Run(1);
  EXPECT_EQ(Prints(0), std::vector<Word>{90});
}

// A robot that dies in its turn is gone for the robots after it in the same
// chronon: robot 1 dies of a stack fault at its first word, and robot 0 sees
// it only when it runs first. A robot killed between turns is gone for a
// reading from outside.
TEST_F(SensorTest, RangeLosesARobotOnceItDies) {
  bool ranFirst = false, ranSecond = false;
  for (Word seed = 1; seed <= 40 && !(ranFirst && ranSecond); ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Restart();
    AddSource("range print");
    AddSource("drop");
    Start(seed);
    Place(0, 100, 150);
    Place(1, 200, 160);
    Run(1);
    const bool first = TheArena.GetOrder(0) == 0;
    (first ? ranFirst : ranSecond) = true;
    EXPECT_EQ(Prints(0), std::vector<Word>{first ? 90 : 0});
  }
  EXPECT_TRUE(ranFirst && ranSecond);

  Restart();
  Setup("halt jump", 100, 150, {{200, 160}, {250, 160}});
  Run(1);
  Word seen = 0, after = 0;
  ASSERT_TRUE(TheArena.InspectRegister(0, bytecode::RegisterWord(REG_RANGE), &seen));
  Cpu(1).Kill(KILLER_BUGGY);
  ASSERT_TRUE(TheArena.InspectRegister(0, bytecode::RegisterWord(REG_RANGE), &after));
  EXPECT_EQ(seen, 90);
  EXPECT_EQ(after, 140);
}

TEST_F(SensorTest, RangeLooksFromTheOffsetOrigin) {
  // Straight right of the centre, the sight line from (100, 160) only
  // grazes the circle around (200, 150): nothing in sight.
  Setup("range print 355 look' store range print", 100, 150, {{200, 150}});
  Run(1);
  // Looking along 85 the origin is (99, 159) and the circle is met with
  // its edge 91 units ahead (t = 101 sin 85 + 9 cos 85 = 101.4, and the
  // square root of 100 - 10282 + t^2 is 9.99).
  EXPECT_EQ(Prints(0), (std::vector<Word>{0, 91}));
}

TEST_F(SensorTest, TeammateBlocksRangeAndDopplerButNotTheScanner) {
  HARDWARE scanner = TestHardware();
  scanner.scanners = true;
  Other mate{160, 155};
  mate.team = 1;
  Other enemy{250, 155};
  enemy.source = "33 aim' store";
  Setup("sync range print doppler print aim' srecall print", 100, 150, {mate, enemy}, 1, scanner);
  Run(2);
  EXPECT_EQ(Prints(0), (std::vector<Word>{0, 0, 33}));
}

// Doppler: the target's committed speed across the sight line, positive
// from right to left as the robot looks.
TEST_F(SensorTest, DopplerReadsSpeedAcrossTheSightLine) {
  struct Case {
    Word aim, x, y;  // robot 0
    Word tx, ty;     // the target
    const char* target;
    Word doppler;
  };
  const Case cases[] = {
      {90, 100, 150, 200, 160, "5 speedy' store", -4},  // looking right, target moving down
      {90, 100, 150, 200, 160, "-5 speedy' store", 5},  // moving up
      {90, 100, 150, 200, 160, "5 speedx' store", 0},   // moving along the line
      {0, 150, 250, 140, 150, "5 speedx' store", 5},    // looking up, moving right
      {0, 150, 250, 140, 150, "-5 speedx' store", -4},  // moving left
      {45, 100, 200, 162, 137, "5 speedx' store", 0},   // looking along 45, moving right
      {90, 100, 150, 200, 160, "halt jump", 0},         // standing still
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "aim " << c.aim << ", target " << c.target);
    Restart();
    Other target{c.tx, c.ty};
    target.source = c.target;
    Setup(std::to_string(c.aim) + " aim' store sync doppler print", c.x, c.y, {target});
    Run(2);
    EXPECT_EQ(Prints(0), std::vector<Word>{c.doppler});
  }
}

// The robot's own bullet: fired along 90 from (150, 150) it starts 15 units
// out and has flown 12 more by the next chronon, so it is 27 away, straight
// along the radar line and moving away.
TEST_F(SensorTest, RadarDeflectionApproachOfABullet) {
  Setup("20 fire' store sync radar print deflection print approach print", 150, 150, {});
  Run(2);
  EXPECT_EQ(Prints(0), (std::vector<Word>{27, 0, -12}));
}

TEST_F(SensorTest, RadarConeIsNineteenDegreesEachWay) {
  Setup(
      "20 fire' store sync 19 scan' store radar print 20 scan' store radar print 341 scan' store radar print "
      "340 scan' store radar print",
      150, 150, {});
  Run(2);
  EXPECT_EQ(Prints(0), (std::vector<Word>{27, 0, 27, 0}));
}

// Rocket grenades fly at 5. Looking up at one coming down: approach 4; at
// one going up: -5.
TEST_F(SensorTest, ApproachIsPositiveForMunitionsComingTowardsTheRobot) {
  HARDWARE grenades = TestHardware();
  grenades.grenades = true;
  Other above{150, 50};
  above.source = "180 aim' store 10 grenade' store";
  above.hw = grenades;
  Setup("0 aim' store sync approach print radar print", 150, 250, {above});
  Run(2);
  // The grenade left (150, 65) and is at (150, 70): 180 away.
  EXPECT_EQ(Prints(0), (std::vector<Word>{4, 180}));

  Restart();
  Setup("0 aim' store 10 grenade' store sync approach print radar print", 150, 250, {}, 0, grenades);
  Run(2);
  EXPECT_EQ(Prints(0), (std::vector<Word>{-5, 20}));
}

TEST_F(SensorTest, ImpactFlashesAreInvisibleToTheRadar) {
  Setup("radar print", 150, 150, {});
  AddMunitionAt(Munition(1, 1, MUNITION_IMPACT, 0, 0, 170, 150));
  Run(1);
  EXPECT_EQ(Prints(0), std::vector<Word>{0});
}

// A turn remembers its sensor readings while nothing they depend on changes.
// Each case reads a sensor, changes one thing in the same turn (or ends the
// turn), and reads again: the second reading must be what a robot that made
// only the change and the second reading sees, and must differ from the
// first (so that a reading given again where it should not be shows).
TEST_F(SensorTest, ReadingsInOneTurnFollowWhatChangesBetweenThem) {
  HARDWARE gun = TestHardware(1000);
  gun.bullets = true;
  struct Case {
    const char* what;
    const char* read;    // prints the reading
    const char* change;  // between the two readings
    std::vector<Other> others;
    std::vector<Munition> munitions;
  };
  // Aiming up (0) from (150, 150) the range finder looks from (140, 150),
  // 80 units below the edge of a robot at (140, 60).
  Other mover{140, 60};
  mover.source = "8 speedx' store";
  const Case cases[] = {
      {"range, aim", "range print", "90 aim' store", {{140, 60}, {230, 160}}, {}},
      {"range, look", "range print", "90 look' store", {{140, 60}, {230, 160}}, {}},
      {"range, moved", "range print", "20 movex' store", {{140, 60}}, {}},
      {"range, next turn", "range print", "sync", {mover}, {}},
      {"nearest, moved", "nearest print", "30 movey' store 30 movey' store", {{150, 60}, {150, 250}}, {}},
      {"radar, fired", "radar print", "20 fire' store", {}, {}},
      {"radar, scan",
       "radar print",
       "180 scan' store",
       {},
       {Munition(2, 0, MUNITION_BULLET, 0, 90, 150, 100)}},
      {"radar, moved",
       "radar print",
       "30 movex' store 30 movex' store",
       {},
       {Munition(2, 0, MUNITION_BULLET, 0, 90, 150, 100)}},
      {"approach, fired", "approach print", "20 fire' store", {}, {}},
      {"deflection, aim",
       "deflection print",
       "90 aim' store",
       {},
       {Munition(2, 0, MUNITION_BULLET, 0, 90, 150, 100)}},
  };
  // What robot 0 at (150, 150) prints running `source` for two chronons.
  auto prints = [&](const Case& c, const std::string& source) {
    Restart();
    Setup(source, 150, 150, c.others, 0, gun);
    for (const Munition& m : c.munitions) AddMunitionAt(m);
    Run(2);
    return Prints(0);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string read = c.read, change = c.change;
    // Robots start aiming right; these look up first.
    const std::string up = "0 aim' store ";
    const std::vector<Word> both = prints(c, up + read + " " + change + " " + read);
    const std::vector<Word> after = prints(c, up + change + " " + read);
    ASSERT_EQ(both.size(), 2u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(both[1], after[0]);
    EXPECT_NE(both[0], both[1]);
  }
}

// Outside a robot's turn (the debugger, the game's panels) a reading is made
// afresh every time.
TEST_F(SensorTest, ReadingsOutsideATurnAreMadeAfresh) {
  Setup("0 aim' store halt jump", 150, 150, {{140, 60}});
  Run(1);
  Word before = 0, after = 0;
  ASSERT_TRUE(TheArena.InspectRegister(0, bytecode::RegisterWord(REG_RANGE), &before));
  Place(1, 140, 100);
  ASSERT_TRUE(TheArena.InspectRegister(0, bytecode::RegisterWord(REG_RANGE), &after));
  EXPECT_EQ(before, 80);
  EXPECT_EQ(after, 40);
}

TEST_F(SensorTest, NearestIsTheBearingOfTheNearestEnemy) {
  struct Case {
    std::vector<Other> others;
    Word nearest;
  };
  Other mate{150, 100};
  mate.team = 1;
  const Case cases[] = {
      {{{150, 50}}, 360},              // straight up
      {{{250, 150}}, 90},              // right
      {{{50, 150}}, 270},              // left
      {{{150, 250}, {150, 50}}, 180},  // two as near: the earlier, straight down
      {{{250, 164}, {250, 150}}, 97},  // 100.98 and 100 away, as near when truncated: the earlier
      {{mate, {250, 150}}, 90},        // a teammate is passed over
      {{mate}, 0},                     // only a teammate
      {{}, 0},                         // nobody else
      {{{250, 250}}, 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << c.nearest);
    Restart();
    Setup("nearest print", 150, 150, c.others, 1);
    Run(1);
    EXPECT_EQ(Prints(0), std::vector<Word>{c.nearest});
  }
}

// Nearest measures the distance rounded to single precision before it is
// truncated: 3,080 right and 3,940 down is 5,000.9999 away, 5,001 as a float,
// so the robot 5,000 to the right is nearer although the other comes first.
TEST_F(SensorTest, NearestTruncatesTheSinglePrecisionDistance) {
  TheArena.SetWidth(10000);
  TheArena.SetHeight(10000);
  Setup("nearest print", 100, 100, {{3180, 4040}, {5100, 100}});
  Run(1);
  EXPECT_EQ(Prints(0), std::vector<Word>{90});
}

// Nearest takes every position as a float first: at x = 2^25 floats are 4
// apart, so the robot 1,001 to the right stands 1,000 away as the one 1,000
// below does, and the earlier (right, 90) is the nearest. (A battle keeps the
// robots within the arena; the debugger can read nearest anywhere.)
TEST_F(SensorTest, NearestTakesThePositionsInSinglePrecision) {
  TheArena.SetWidth(10000);
  TheArena.SetHeight(10000);
  constexpr Word kFar = 1 << 25;
  Setup("halt jump", kFar, 100, {{kFar + 1001, 100}, {kFar, 1100}});
  Word nearest = 0;
  ASSERT_TRUE(TheArena.InspectRegister(0, bytecode::RegisterWord(REG_NEAREST), &nearest));
  EXPECT_EQ(nearest, 90);
}

// The arena's diagonal, 424.26, truncates to 424: not below the reach.
TEST_F(SensorTest, NearestReachesNoFartherThanTheDiagonal) {
  Setup("nearest print", 0, 0, {{300, 300}});
  Run(1);
  EXPECT_EQ(Prints(0), std::vector<Word>{0});
}

TEST_F(SensorTest, FollowTracksTheChosenRobot) {
  Other doomed{150, 250};
  doomed.source = "drop";
  Setup(
      "follow print 1 follow' store follow print 0 follow' store follow print 7 follow' store follow print "
      "2 follow' store sync follow print",
      150, 150, {{250, 150}, doomed});
  Run(2);
  EXPECT_EQ(Prints(0), (std::vector<Word>{0, 90, 0, 0, 0}));
  EXPECT_TRUE(TheArena.IsRunning());
}

TEST_F(SensorTest, ScannerReadsTheRobotInSight) {
  HARDWARE scanner = TestHardware();
  scanner.scanners = true;
  HARDWARE armored = TestHardware(80);
  armored.armor = 3;
  Other target{250, 155};
  target.source = "33 aim' store 20 speedx' store";
  target.hw = armored;
  Setup(
      "sync aim' srecall print energy' srecall print speedx' srecall print damage' srecall print "
      "shield' srecall print armor' srecall print",
      100, 150, {target, {100, 200}}, 0, scanner);
  Run(2);
  // Its energy: 80 - 40 for the speed, + 2 regenerated.
  EXPECT_EQ(Prints(0), (std::vector<Word>{33, 42, 20, 100, 0, 3}));
}

// A turn is committed only at the end of the chronon: the robot reads its own
// new aim at once, the scanner of another robot the old one until then.
TEST_F(SensorTest, ScannerSeesTheCommittedAimUntilTheChrononEnds) {
  HARDWARE scanner = TestHardware();
  scanner.scanners = true;
  Other target{250, 155};
  target.source = "45 aim' store aim print";
  Setup("aim' srecall print sync aim' srecall print", 100, 150, {target}, 0, scanner);
  Run(2);
  EXPECT_EQ(Prints(1), std::vector<Word>{45});
  EXPECT_EQ(Prints(0), (std::vector<Word>{90, 45}));
}

TEST_F(SensorTest, ScannerFaults) {
  HARDWARE scanner = TestHardware();
  scanner.scanners = true;
  // Without scanners only the armour can be read; anything else kills,
  // even with nothing in sight.
  Setup("armor' srecall print aim' srecall print", 100, 150, {{100, 250}});
  Run(1);
  EXPECT_EQ(Prints(0), std::vector<Word>{0});
  ASSERT_EQ(Faults().size(), 1u);
  EXPECT_EQ(Faults()[0].text, "Scanners not equipped");
  EXPECT_EQ(Faults()[0].instruction, 4);

  // A register outside the six kills only when a target is in sight.
  Restart();
  Setup("x' srecall print 180 aim' store x' srecall print", 100, 150, {{100, 250}}, 0, scanner);
  Run(1);
  EXPECT_EQ(Prints(0), std::vector<Word>{0});
  ASSERT_EQ(Faults().size(), 1u);
  EXPECT_EQ(Faults()[0].text, "Invalid scanner register");
  EXPECT_EQ(Faults()[0].instruction, 7);
}

TEST_F(SensorTest, ScannerIsBlindAloneInTheArena) {
  Setup("aim' srecall print", 100, 150, {});
  Run(1);
  EXPECT_EQ(Prints(0), std::vector<Word>{0});
  EXPECT_TRUE(Faults().empty());
}

TEST_F(SensorTest, BlindedRobotReadsZeroFromEverySensor) {
  HARDWARE scanner = TestHardware();
  scanner.scanners = true;
  Setup(
      "20 fire' store 1 follow' store range print doppler print radar print deflection print approach print "
      "nearest print follow print aim' srecall print sync radar print",
      100, 150, {{200, 160}}, 0, scanner);
  Cpu(0).Blind(3);
  Run(3);
  EXPECT_EQ(Prints(0), (std::vector<Word>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Paint wears off one chronon at a time, at the start of each turn.
  Restart();
  Setup("20 fire' store sync radar print", 100, 150, {{200, 200}}, 0, scanner);
  Cpu(0).Blind(2);
  Run(2);
  EXPECT_EQ(Prints(0), std::vector<Word>{27});
}

}  // namespace
