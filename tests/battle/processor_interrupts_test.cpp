// Interrupts: the operators that set them up, priorities, parameters, the
// moments conditions are evaluated, and what a handler's entry costs.
#include "tests/battle/processor_fixture.h"

namespace {

class InterruptOperatorCase : public ProcessorTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(InterruptOperatorCase, Solo) {
  const ProgramCase& c = GetParam();
  RunSolo(c.source, 2);
  EXPECT_EQ(Prints(0), c.prints);
  const std::vector<RobotFault> faults = Faults();
  if (std::string(c.fault).empty()) {
    EXPECT_TRUE(faults.empty()) << faults.front().text;
  } else {
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].text, c.fault);
    EXPECT_EQ(faults[0].instruction, c.at);
  }
}

const ProgramCase kOperators[] = {
    // The parameters at the start of a battle (100 damage, no shield, a
    // 300 by 300 arena, six slots).
    {"damage' getparam print shield' getparam print top' getparam print bottom' getparam print "
     "left' getparam print right' getparam print",
     {100, 0, 20, 280, 20, 280}},
    {"radar' getparam print range' getparam print teammates' getparam print robots' getparam print "
     "chronon' getparam print",
     {424, 424, 5, 6, 0}},
    {"-7 chronon' setparam chronon' getparam print", {-7}},
    {"bot' getparam print", {280}},
    // Operator 70 (no keyword) reads a handler; setcode writes it into the
    // code at `slot`.
    {"7 chronon' setint 2000000000 13265990 + slot setcode chronon' slot: nop print", {7}},
    {"halt aim' setint", {}, "Invalid interrupt register", 2},
    {"5 1 setparam", {}, "Invalid interrupt register", 2},
    {"x' getparam", {}, "Invalid interrupt register", 1},
    {"setint", {}, "Stack underflow", 0},
    {"chronon' setint", {}, "Stack underflow", 1},
    {"rti", {}, "Stack underflow", 0},
};
INSTANTIATE_TEST_SUITE_P(Interrupts, InterruptOperatorCase, ::testing::ValuesIn(kOperators));

// Collision (0) outranks chronon (13): with both pending the collision
// handler runs first, and the chronon handler right after its rti.
TEST_F(ProcessorTest, MoreUrgentInterruptFirst) {
  AddSource(
      "2 chronon' setparam flushint hitcode collision' setint ticker chronon' setint inton halt jump "
      "hitcode: 100 print drop rti "
      "ticker: 200 print drop 1000 chronon' setparam rti");
  AddSource("halt jump");
  Start();
  Place(0, 100, 150);
  Place(1, 115, 150);
  Run(3);
  EXPECT_EQ(Prints(0), (std::vector<Word>{100, 200, 100}));
}

// The chronon condition holds from its chronon on, so a handler that leaves
// the parameter alone runs every chronon.
TEST_F(ProcessorTest, ChrononInterruptRunsEveryChrononFromItsParameter) {
  RunSolo(
      "5 chronon' setparam flushint ticker chronon' setint inton halt jump ticker: chronon print drop rti",
      7);
  EXPECT_EQ(Prints(0), (std::vector<Word>{5, 6, 7}));
}

// A handler that ends with `return` leaves interrupts disabled.
TEST_F(ProcessorTest, HandlerEndingWithReturnLeavesInterruptsOff) {
  RunSolo("ticker chronon' setint inton halt jump ticker: chronon print drop return", 4);
  EXPECT_EQ(Prints(0), std::vector<Word>{1});
}

// Robot 0 runs `source` at (100, 150); robot 1 idles at (200, 160), 90 away
// to the right of robot 0's range finder.
class SightTest : public ProcessorTest {
 protected:
  void Scene(const std::string& source) {
    AddSource(source);
    AddSource("halt jump");
    Start();
    Place(0, 100, 150);
    Place(1, 200, 160);
  }
};

// The range condition needs interrupts enabled: while they are off it is
// found false at every turn, and nothing stays pending for later.
TEST_F(SightTest, RangeInterruptIsReevaluatedAtEveryTurn) {
  Scene("seen range' setint sync sync inton halt jump seen: chronon print drop rti");
  Run(5);
  EXPECT_EQ(Prints(0), (std::vector<Word>{4, 5}));
}

// Writing aim evaluates range and radar at once.
TEST_F(SightTest, AimWriteEvaluatesRange) {
  Scene(
      "270 aim' store sync flushint seen range' setint inton 90 aim' store halt jump seen: chronon print "
      "drop rti");
  Run(2);
  EXPECT_EQ(Prints(0), std::vector<Word>{2});
}

// The scene after robot 0 has fired one bullet.
class SightConditionTest : public SightTest {
 protected:
  void SetUp() override {
    SightTest::SetUp();
    Scene("20 fire' store halt jump");
    Run(1);
  }
};

// A write to aim evaluates range and radar, to look range, to scan radar; each
// evaluation sets its flag to the condition, which holds only with interrupts
// enabled and the robot not blinded, and leaves the other flag alone. Robot 1
// stands 90 away to the right and robot 0's own bullet 27 away, so a turret
// pointing right (aim 90 plus an offset of 0) meets both conditions and one
// pointing left neither.
TEST_F(SightConditionTest, SensorWritesEvaluateTheirConditionsOnly) {
  ASSERT_EQ(TheArena.GetMunitionCount(), 1u);
  CPU& cpu = Cpu(0);
  bool* pending = CPUInspector::IntPending(cpu);
  const RobotState kept = CPUInspector::Working(cpu);
  struct Write {
    int reg;
    bool range, radar;  // the conditions it evaluates
  };
  const Write writes[] = {{REG_AIM, true, true}, {REG_LOOK, true, false}, {REG_SCAN, false, true}};
  int met = 0;
  for (const Write& w : writes)
    for (bool right : {true, false})
      for (bool enabled : {true, false})
        for (Word blind : {0, 1})
          for (bool before : {true, false}) {
            SCOPED_TRACE(testing::Message() << "register " << w.reg << " right " << right << " enabled "
                                            << enabled << " blind " << blind << " pending before " << before);
            SetCurrent(0);
            CPUInspector::Working(cpu) = kept;
            CPUInspector::IntEnabled(cpu) = enabled;
            CPUInspector::Blind(cpu) = blind;
            pending[INT_RANGE] = pending[INT_RADAR] = before;
            const Word value = w.reg == REG_AIM ? (right ? 90 : 270) : (right ? 0 : 180);
            cpu.Store(bytecode::RegisterWord(w.reg), value);
            const bool condition = enabled && blind == 0 && right;
            met += condition;
            EXPECT_EQ(pending[INT_RANGE], w.range ? condition : before);
            EXPECT_EQ(pending[INT_RADAR], w.radar ? condition : before);
          }
  EXPECT_EQ(met, 6);
}

// The start of a turn evaluates range and radar too, after the blindness
// has worn off by one chronon: true only with interrupts enabled, the robot
// no longer blinded and the turret pointing at robot 1 and the bullet.
TEST_F(SightConditionTest, TurnStartEvaluatesTheSightConditions) {
  ASSERT_EQ(TheArena.GetMunitionCount(), 1u);
  CPU& cpu = Cpu(0);
  bool* pending = CPUInspector::IntPending(cpu);
  int met = 0;
  for (bool right : {true, false})
    for (bool enabled : {true, false})
      for (Word blind : {0, 1, 2})
        for (bool before : {true, false}) {
          SCOPED_TRACE(testing::Message() << "right " << right << " enabled " << enabled << " blind " << blind
                                          << " pending before " << before);
          SetCurrent(0);
          Committed(0).aim = right ? 90 : 270;
          CPUInspector::IntEnabled(cpu) = enabled;
          CPUInspector::Blind(cpu) = blind;
          pending[INT_RANGE] = pending[INT_RADAR] = before;
          cpu.InitChronon();
          const bool condition = enabled && blind <= 1 && right;
          met += condition;
          EXPECT_EQ(pending[INT_RANGE], condition);
          EXPECT_EQ(pending[INT_RADAR], condition);
        }
  EXPECT_EQ(met, 4);
}

// Range compares unsigned: a negative parameter lies above every distance;
// a parameter at or below the distance does not hold.
TEST_F(ProcessorTest, RangeParameterIsUnsigned) {
  struct Case {
    Word param;
    std::vector<Word> prints;
  };
  const Case cases[] = {{-1, {2}}, {91, {2}}, {90, {}}, {0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Restart();
    AddSource(std::to_string(c.param) +
              " range' setparam seen range' setint inton sync halt jump seen: chronon print drop halt jump");
    AddSource("halt jump");
    Start();
    Place(0, 100, 150);
    Place(1, 200, 160);  // 90 away along the range finder's line
    Run(3);
    EXPECT_EQ(Prints(0), c.prints);
  }
}

// The radar condition: the nearest munition in the cone closer than the
// parameter. The robot's own bullet is 27 away in the chronon after it fires.
TEST_F(ProcessorTest, RadarInterrupt) {
  for (Word param : {28, 27}) {
    SCOPED_TRACE(param);
    Restart();
    RunSolo(std::to_string(param) +
                " radar' setparam seen radar' setint inton 20 fire' store sync halt jump seen: radar print "
                "drop rti",
            2);
    EXPECT_EQ(Prints(0), param == 28 ? std::vector<Word>{27} : std::vector<Word>{});
  }
}

// A pending interrupt without a handler stays pending until one is set.
TEST_F(ProcessorTest, PendingInterruptIsServedOnceAHandlerIsSet) {
  AddSource("inton sync sync hurt damage' setint halt jump hurt: chronon print drop 0 damage' setparam rti");
  Start();
  Place(0, 5, 150);  // the wall takes 5 a chronon
  Run(3);
  EXPECT_EQ(Prints(0), std::vector<Word>{3});
}

TEST_F(ProcessorTest, EnteringAHandlerWithAFullStackOverflows) {
  std::string pushes;
  for (int i = 0; i < 100; ++i) pushes += "1 ";
  RunSolo("ticker chronon' setint " + pushes + "inton halt jump ticker: rti", 5);
  const std::vector<RobotFault> faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].text, "Stack overflow");
  EXPECT_EQ(faults[0].instruction, 104);  // the word after inton, about to run
}

TEST_F(ProcessorTest, HandlerOutsideTheCodeIsAnInvalidAddress) {
  RunSolo("5000 chronon' setint inton", 2);
  const std::vector<RobotFault> faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].text, "Invalid address: 5000");
  EXPECT_EQ(faults[0].instruction, 5000);
}

// The robots and teammates conditions are evaluated only at the start of a
// turn after a robot has died; a robot without a team never meets the
// teammates condition (its count, -1, is the largest unsigned number).
TEST_F(ProcessorTest, RobotsAndTeammatesAfterADeath) {
  const char* watcher =
      "lost robots' setint alone teammates' setint inton halt jump "
      "lost: 1000 chronon + print drop rti alone: 2000 chronon + print drop rti";
  AddSource(watcher, TestHardware(), 1);
  AddSource(watcher, TestHardware(), 0);
  AddSource("sync drop", TestHardware(), 1);  // dies in chronon 2
  Start();
  Run(4);
  // Each watcher sees the death at its first turn after it.
  auto turnAfterDeath = [](UWord watcherSlot) -> Word {
    for (UWord k = 0; k < 3; ++k) {
      if (TheArena.GetOrder(k) == 2) return 2;  // the doomed robot runs first: same chronon
      if (TheArena.GetOrder(k) == static_cast<Word>(watcherSlot)) return 3;
    }
    return 0;
  };
  // Teammates (10) is more urgent than robots (11).
  EXPECT_EQ(Prints(0), (std::vector<Word>{2000 + turnAfterDeath(0), 1000 + turnAfterDeath(0)}));
  EXPECT_EQ(Prints(1), std::vector<Word>{1000 + turnAfterDeath(1)});
}

// sendsignal raises the signal interrupt of every robot of the team, the
// sender included; other teams hear nothing.
TEST_F(ProcessorTest, SignalReachesTheWholeTeam) {
  const char* listener = "heard signal' setint inton halt jump heard: id print drop rti";
  AddSource(listener, TestHardware(), 2);
  AddSource(std::string("sync sendsignal ") + listener, TestHardware(), 2);
  AddSource(listener, TestHardware(), 3);
  AddSource("sync sendsignal", TestHardware(), 0);
  Start();
  Run(3);
  EXPECT_EQ(Prints(0), std::vector<Word>{0});
  EXPECT_EQ(Prints(1), std::vector<Word>{1});
  EXPECT_TRUE(Prints(2).empty());
}

TEST_F(ProcessorTest, BlindedRobotMeetsNoRangeCondition) {
  AddSource("-1 range' setparam seen range' setint inton halt jump seen: chronon print drop halt jump");
  AddSource("halt jump");
  Start();
  Place(0, 100, 150);
  Place(1, 200, 160);
  Cpu(0).Blind(3);
  Run(4);
  EXPECT_EQ(Prints(0), std::vector<Word>{3});
}

// A hit evaluates the shield condition on the shield it meets, before the
// hit takes it down.
TEST_F(ProcessorTest, HitsEvaluateTheShieldBeforeTheHit) {
  AddSource(
      "21 shield' setparam flushint low shield' setint inton halt jump "
      "low: shield print drop 0 shield' setparam rti",
      TestHardware(100, 50));
  Start();
  Place(0, 150, 150);
  Run(1);
  Cpu(0).Damage(MUNITION_BULLET, 30, 2);  // meets 50, leaves 20
  Run(1);
  EXPECT_TRUE(Prints(0).empty());
  Cpu(0).Damage(MUNITION_BULLET, 1, 2);  // meets 20, below 21
  Run(1);
  EXPECT_EQ(Prints(0), std::vector<Word>{19});
}

}  // namespace
