/*
 * Tests the robot processor one behaviour at a time. Each test loads hand-assembled bytecode
 * through the BattleTest fixture, starts a battle and runs chronons with TheArena.SimulateChronon.
 * It then reads or overwrites the CPU's own state through CPUInspector. Error and print texts come
 * back from the fixture's recording sink, which keeps every message until it is cleared. Slots are
 * numbered in the order robots are added, so tests that loop over cases clear the arena before
 * each one to put their robot back in slot 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/battle/battle_fixture.h"

namespace {

class CpuCoreTest : public BattleTest {
 protected:
  // Keeps only robot errors, in the order recorded.
  std::vector<std::string> RobotErrors() { return sink.Texts(RecordedMessage::kRobotError); }
  // One robot running `code` alone; runs `chronons` chronons.
  CPU& RunAlone(const std::vector<Word>& code, int chronons, HARDWARE hw = TestHardware()) {
    Add(code, hw);
    Start();
    for (int i = 0; i < chronons; ++i) TheArena.SimulateChronon();
    // The robot takes the next free slot, so this is the robot just added only when the arena was
    // empty before.
    return Cpu(0);
  }
  // For example Nops(2, {Op(OP_END)}) gives NOP, NOP, END.
  static std::vector<Word> Nops(int n, std::vector<Word> tail = {}) {
    std::vector<Word> code(n, Op(OP_NOP));
    code.insert(code.end(), tail.begin(), tail.end());
    return code;
  }
};

TEST_F(CpuCoreTest, ANewProcessor) {
  CPU cpu;
  // A bare CPU, never given hardware or a battle, starts with energy 40 and damage 30.
  EXPECT_EQ(cpu.GetEnergy(), 40);
  EXPECT_EQ(cpu.GetDamage(), 30);
  EXPECT_TRUE(cpu.IsAlive());
  EXPECT_EQ(cpu.GetKiller(), 0);
  EXPECT_EQ(cpu.GetTeam(), 0u);
  EXPECT_EQ(cpu.GetCodeLength(), 0);
  // -1 is the override value that the icon test below treats as the automatic icon.
  EXPECT_EQ(CPUInspector::IconOverride(cpu), -1);
  for (int i = 0; i < CPU::kInterruptCount; ++i) {
    EXPECT_EQ(CPUInspector::IntHandler(cpu)[i], -1);
    EXPECT_FALSE(CPUInspector::IntPending(cpu)[i]);
    EXPECT_EQ(CPUInspector::IntParam(cpu)[i], 0);
  }
  for (int i = 0; i < CPU::kHistorySize; ++i) EXPECT_EQ(CPUInspector::History(cpu)[i], 0);
}

TEST_F(CpuCoreTest, InitializeFromHardware) {
  HARDWARE hw = TestHardware(120, 50, 110, 30);
  Add(IdleProgram(), hw);
  // The size changes after Add but before Start, and the edge parameters follow 400 by 250 rather
  // than the fixture's 300, so the size is read when the battle starts.
  TheArena.SetWidth(400);
  TheArena.SetHeight(250);
  Start();
  CPU& cpu = Cpu(0);
  RobotState& s = CPUInspector::Committed(cpu);
  EXPECT_EQ(s.damage, 110);
  EXPECT_EQ(s.shield, 50);
  EXPECT_EQ(s.energy, 120);
  EXPECT_EQ(s.aim, 90);
  EXPECT_EQ(s.speedx, 0);
  Word* p = CPUInspector::IntParam(cpu);
  EXPECT_EQ(p[INT_DAMAGE], 110);
  EXPECT_EQ(p[INT_SHIELD], 50);
  // Each edge sits 20 inside its side: top and left 20, bottom 250 - 20 = 230, right 400 - 20 =
  // 380.
  EXPECT_EQ(p[INT_TOP], 20);
  EXPECT_EQ(p[INT_BOTTOM], 230);
  EXPECT_EQ(p[INT_LEFT], 20);
  EXPECT_EQ(p[INT_RIGHT], 380);
  EXPECT_EQ(p[INT_RADAR], 471);
  EXPECT_EQ(p[INT_RANGE], 471);
  EXPECT_EQ(p[INT_TEAMMATES], 5);
  EXPECT_EQ(p[INT_ROBOTS], 6);
  EXPECT_EQ(p[INT_CHRONON], 0);
  EXPECT_EQ(CPUInspector::Follow(cpu), -1);
  EXPECT_EQ(CPUInspector::RobotsAlive(cpu), 1u);
}

TEST_F(CpuCoreTest, MemoriesAreClearedForEveryBattleButNotTheHistory) {
  Add();
  Start();
  CPU& cpu = Cpu(0);
  CPUInspector::Vector(cpu)[100] = 5;
  CPUInspector::TeamMemory(cpu)[100] = 6;
  CPUInspector::Vars(cpu)[3] = 7;
  CPUInspector::History(cpu)[0] = 8;
  // A second Start on the same CPU zeroes vector, team memory and variables, but leaves the
  // history as it was.
  Start();
  EXPECT_EQ(CPUInspector::Vector(cpu)[100], 0);
  EXPECT_EQ(CPUInspector::TeamMemory(cpu)[100], 0);
  EXPECT_EQ(CPUInspector::Vars(cpu)[3], 0);
  EXPECT_EQ(CPUInspector::History(cpu)[0], 8);
}

TEST_F(CpuCoreTest, BudgetIsTheProcessorSpeed) {
  CPU& cpu = RunAlone(Nops(100, {Op(OP_END)}), 1, TestHardware(100, 0, 100, 30));
  // A cpu of 30 runs 30 NOPs per chronon: pc 30, then 60, and the END at 100 is never reached.
  EXPECT_EQ(CPUInspector::Pc(cpu), 30);
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Pc(cpu), 60);
  EXPECT_TRUE(cpu.IsAlive());
}

TEST_F(CpuCoreTest, PushBeforeSoundOrIconIsFree) {
  // With a budget of 1 a charged push uses the whole turn.
  const struct {
    int next;
    bool free;
  } cases[] = {{OP_SOUND, true}, {OP_ICON, true}, {OP_PRINT, false}, {OP_NOP, false}};
  // The arena is cleared for each case so that RunAlone puts the robot back in slot 0.
  for (const auto& c : cases) {
    ClearArena();
    CPU& cpu =
        RunAlone({-1, Op(c.next), Op(OP_NOP), Op(OP_NOP), Op(OP_NOP)}, 1, TestHardware(100, 0, 100, 1));
    // The -1 is a pushed number. With a budget of 1, pc reaching 2 means the push cost nothing,
    // while pc 1 means the push spent the whole turn.
    if (c.free)
      EXPECT_GE(CPUInspector::Pc(cpu), 2) << c.next;
    else
      EXPECT_EQ(CPUInspector::Pc(cpu), 1) << c.next;
  }
}

TEST_F(CpuCoreTest, LookAheadStopsAtTheEndOfTheCode) {
  // The last word is a number: there is no next word to look at (under the
  // address sanitizer a read past the code would fail this test).
  CPU& cpu = RunAlone({Op(OP_NOP), 7}, 1);
  EXPECT_FALSE(cpu.IsAlive());
  // The instruction number in a message is one more than the address: the failing address 2 is
  // reported as instruction 3.
  EXPECT_EQ(RobotErrors(), std::vector<std::string>{"Invalid address: 2 at instruction 3.  Go to error?"});
}

TEST_F(CpuCoreTest, JumpToTheEndOfTheCodeKills) {
  // This pushes 2 and jumps there; 2 equals the code length, one past the last word.
  CPU& cpu = RunAlone({2, Op(OP_JUMP)}, 1);
  EXPECT_FALSE(cpu.IsAlive());
  EXPECT_EQ(cpu.GetKiller(), KILLER_BUGGY);
  EXPECT_EQ(RobotErrors(), std::vector<std::string>{"Invalid address: 2 at instruction 3.  Go to error?"});
}

TEST_F(CpuCoreTest, ProgramCounterWrapsWithoutOverflow) {
  // A jump to the lowest word sets pc to the target minus 1, which wraps.
  CPU& cpu = RunAlone({INT32_MIN, Op(OP_JUMP)}, 1);
  EXPECT_FALSE(cpu.IsAlive());
  // The instruction is reported as the address plus one, here INT32_MIN + 1, without overflow.
  EXPECT_EQ(RobotErrors(), std::vector<std::string>{
                               "Invalid address: -2147483648 at instruction -2147483647.  Go to error?"});
}

TEST_F(CpuCoreTest, UnknownInstructionKills) {
  // 0x78FFFFFF counts as an unknown instruction here, while the words either side of it,
  // 0x77FFFFFF and 0x79000000, are pushed as numbers in the next test.
  const Word words[] = {bytecode::OperatorWord(0x47), 0x78FFFFFF};
  for (Word w : words) {
    ClearArena();
    // The sink is cleared as well, so each case compares only its own message.
    sink.Clear();
    CPU& cpu = RunAlone({Op(OP_NOP), w, Op(OP_NOP)}, 1);
    EXPECT_EQ(cpu.GetKiller(), KILLER_BUGGY);
    EXPECT_EQ(RobotErrors(), std::vector<std::string>{"Unknown instruction " + std::to_string(w) +
                                                      " encountered at instruction 2.  Go to error?"});
  }
}

TEST_F(CpuCoreTest, WordsOutsideTheOperatorRangeArePushed) {
  const Word words[] = {0,          -2000000000, 2000000000, 0x77FFFFFF, 0x79000000,
                        0x79000048, 0x79FFFFFF,  INT32_MIN,  INT32_MAX};
  std::vector<Word> code(std::begin(words), std::end(words));
  code.push_back(Op(OP_SYNC));
  CPU& cpu = RunAlone(code, 1);
  EXPECT_TRUE(cpu.IsAlive());
  // ASSERT stops the test before the loop indexes the stack if the count is wrong. SYNC ends the
  // turn with every number still on the stack.
  ASSERT_EQ(CPUInspector::StackCount(cpu), static_cast<Word>(code.size() - 1));
  for (std::size_t i = 0; i + 1 < code.size(); ++i) EXPECT_EQ(CPUInspector::Stack(cpu)[i], code[i]);
}

TEST_F(CpuCoreTest, EndKillsTheRobot) {
  CPU& cpu = RunAlone({Op(OP_NOP), Op(OP_END)}, 1);
  EXPECT_EQ(cpu.GetKiller(), KILLER_BUGGY);
  // The kill time is the arena's chronon count at the kill, which is 1 during the first
  // SimulateChronon after Start.
  EXPECT_EQ(cpu.GetKilltime(), 1u);
  EXPECT_EQ(RobotErrors(),
            std::vector<std::string>{
                "\"End\" instruction encountered.  Terminating robot. at instruction 2.  Go to error?"});
}

TEST_F(CpuCoreTest, SyncEndsTheTurnAndResumesAfterIt) {
  CPU& cpu = RunAlone({Op(OP_NOP), Op(OP_SYNC), Op(OP_NOP), Op(OP_SYNC), Op(OP_END)}, 1);
  // The first turn runs NOP and SYNC and stops at 2; the next turn resumes there and stops after
  // the second SYNC, at 4.
  EXPECT_EQ(CPUInspector::Pc(cpu), 2);
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Pc(cpu), 4);
  EXPECT_TRUE(cpu.IsAlive());
}

TEST_F(CpuCoreTest, NegativeEnergyHaltsExecutionUntilRegenerated) {
  Add(Nops(100, {Op(OP_END)}));
  Start();
  CPU& cpu = Cpu(0);
  CPUInspector::Committed(cpu).energy = -5;
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Pc(cpu), 0);
  EXPECT_EQ(cpu.GetEnergy(), -3);
  // Energy regenerates by 2 per chronon: -5, -3, -1, 1.
  TheArena.SimulateChronon();  // -3 -> -1
  TheArena.SimulateChronon();  // -1 -> 1
  // The chronon that lifts energy from -1 to 1 still runs nothing, so the check uses the energy at
  // the start of the turn.
  EXPECT_EQ(CPUInspector::Pc(cpu), 0);
  EXPECT_EQ(cpu.GetEnergy(), 1);
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Pc(cpu), 30);
}

TEST_F(CpuCoreTest, EnergyBelowMinusTwoHundredOverloads) {
  Add(Nops(100, {Op(OP_END)}));
  Add();
  Start();
  CPUInspector::Committed(Cpu(0)).energy = -201;
  CPUInspector::Committed(Cpu(1)).energy = -200;
  TheArena.SimulateChronon();
  // Only energy strictly below -200 overloads: -201 kills and -200 does not, and neither one
  // writes a robot error.
  EXPECT_EQ(Cpu(0).GetKiller(), KILLER_OVERLOADED);
  EXPECT_TRUE(Cpu(1).IsAlive());
  EXPECT_TRUE(RobotErrors().empty());
}

TEST_F(CpuCoreTest, StunnedRobotNeitherRunsNorMoves) {
  Add(Nops(200, {Op(OP_END)}));
  Start();
  CPU& cpu = Cpu(0);
  Place(0, 150, 150);
  CPUInspector::Committed(cpu).speedx = 5;
  CPUInspector::Committed(cpu).energy = 50;
  CPUInspector::Stunned(cpu) = 3;
  for (int i = 0; i < 3; ++i) {
    TheArena.SimulateChronon();
    EXPECT_EQ(CPUInspector::Pc(cpu), 0);
    EXPECT_EQ(cpu.GetXPosition(), 150);
    // Energy 50 is below the maximum of 100 and still does not regenerate while the robot is
    // stunned.
    EXPECT_EQ(cpu.GetEnergy(), 50);
  }
  // The stun counts down once per chronon, from 3 to 0 over these three.
  EXPECT_EQ(CPUInspector::Stunned(cpu), 0);
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Pc(cpu), 30);
  // The first unstunned chronon runs 30 instructions and moves the robot by its speed of 5.
  EXPECT_EQ(cpu.GetXPosition(), 155);
}

TEST_F(CpuCoreTest, KillHappensOnce) {
  Add();
  Add();
  Start();
  SetChronon(7);
  SetCurrent(0);
  // Kill(0) has no effect. After that only the first real kill counts: a second kill at chronon 9
  // changes neither the killer nor the time.
  Cpu(0).Kill(0);
  EXPECT_TRUE(Cpu(0).IsAlive());
  Cpu(0).Kill(KILLER_BUGGY);
  SetChronon(9);
  Cpu(0).Kill(KILLER_OVERLOADED);
  EXPECT_EQ(Cpu(0).GetKiller(), KILLER_BUGGY);
  EXPECT_EQ(Cpu(0).GetKilltime(), 7u);
}

TEST_F(CpuCoreTest, KillShowsTheDeathIconAndExplodes) {
  RecordingView view;
  ArenaView* previous = view::SetArenaView(&view);
  Add();
  Add();
  Start();
  // Start itself makes view calls, so these are dropped to leave only those of the kill.
  view.calls.clear();
  SetCurrent(1);
  Cpu(1).Kill(1);
  // The earlier view goes back before any ASSERT can end the test, so the local view is never left
  // installed.
  view::SetArenaView(previous);
  // The death icon comes first, then the explosion, both for slot 1.
  ASSERT_EQ(view.calls.size(), 2u);
  EXPECT_EQ(view.calls[0].what, "SetIcon");
  EXPECT_EQ(view.calls[0].robot, 1);
  EXPECT_EQ(view.calls[1].what, "ExplodeRobot");
  EXPECT_EQ(view.calls[1].robot, 1);
}

TEST_F(CpuCoreTest, RobotWithoutCodeStartsDeadAndNeverRunsTheOldProgram) {
  Add({Op(OP_NOP), Op(OP_NOP), Op(OP_END)});
  Start();
  // Slot 0 held a program, and a robot without code now takes that slot. Code length 0 and pc 0
  // show that the earlier program left nothing behind.
  TheArena.RemoveRobot(0);
  sink.Clear();
  Add({}, TestHardware(), 0, /*hasCode=*/false);
  Add();
  Start();
  EXPECT_EQ(RobotErrors(), std::vector<std::string>{"Robot is not compiled at instruction 1.  Go to error?"});
  EXPECT_FALSE(Cpu(0).IsAlive());
  EXPECT_EQ(Cpu(0).GetKiller(), KILLER_BUGGY);
  // The robot dies at Start, so its kill time is 0, and later chronons add no second error.
  EXPECT_EQ(Cpu(0).GetKilltime(), 0u);
  EXPECT_EQ(Cpu(0).GetCodeLength(), 0);
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Pc(Cpu(0)), 0);
  EXPECT_EQ(RobotErrors().size(), 1u);
}

TEST_F(CpuCoreTest, IllegalHardwareKills) {
  SetTournamentQueries([](const HARDWARE&) { return false; }, nullptr);
  Add();
  Start();
  // The query is reset straight after Start, so the rejecting check applies only to that start.
  SetTournamentQueries(nullptr, nullptr);
  EXPECT_EQ(Cpu(0).GetKiller(), KILLER_BUGGY);
  EXPECT_EQ(RobotErrors(),
            std::vector<std::string>{
                "Error: Robot R0 has illegal or excessive hardware at instruction 1.  Go to error?"});
}

TEST_F(CpuCoreTest, PositionIsClampedIntoTheArenaAtTheStartOfATurn) {
  Add();
  Start();
  Place(0, -5, 400);
  SetCurrent(0);
  Cpu(0).InitChronon();
  // The arena here is 300 by 300: -5 becomes 0 and 400 becomes 300.
  EXPECT_EQ(Cpu(0).GetXPosition(), 0);
  EXPECT_EQ(Cpu(0).GetYPosition(), 300);
}

// Each coordinate is clamped into 0..its own side of the arena (400 wide,
// 300 high here), from the word's ends to just past the sides.
TEST_F(CpuCoreTest, EachCoordinateIsClampedIntoItsOwnSide) {
  TheArena.SetWidth(400);
  Add();
  Start();
  struct Case {
    Word at, x, y;  // the coordinate, and what it becomes along x and along y
  };
  const Case cases[] = {{INT32_MIN, 0, 0}, {-400, 0, 0},    {-1, 0, 0},      {0, 0, 0},
                        {1, 1, 1},         {299, 299, 299}, {300, 300, 300}, {301, 301, 300},
                        {399, 399, 300},   {400, 400, 300}, {401, 400, 300}, {INT32_MAX, 400, 300}};
  for (const Case& c : cases)
    for (bool alongX : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.at << (alongX ? " along x" : " along y"));
      Place(0, alongX ? c.at : 150, alongX ? 150 : c.at);
      SetCurrent(0);
      Cpu(0).InitChronon();
      EXPECT_EQ(Cpu(0).GetXPosition(), alongX ? c.x : 150);
      EXPECT_EQ(Cpu(0).GetYPosition(), alongX ? 150 : c.y);
      // Working takes the clamped position as well.
      EXPECT_EQ(CPUInspector::Working(Cpu(0)).x, Cpu(0).GetXPosition());
      EXPECT_EQ(CPUInspector::Working(Cpu(0)).y, Cpu(0).GetYPosition());
    }
}

// The automatic icon at the start of a turn: shown again when the shield
// went up from 0 or down to 0 since it was chosen, or when a passing icon
// (iconDirty) shows; a program's own icon stays.
TEST_F(CpuCoreTest, ShieldIconIsShownWhenTheShieldGoesUpOrDownOrAPassingIconShows) {
  Add();
  Start();
  struct Case {
    Word override, iconShield, shield;
    bool dirty, shown;
  };
  // Override -1 is automatic, and -2 stands for a program's own icon. An automatic icon shows when
  // the shield passes to or from 0, e.g. 0 to 5, 5 to 0 or -3 to 0, or when it is dirty. Moves
  // such as 5 to 7 and 7 to 5 show nothing.
  const Case cases[] = {
      {-1, 0, 0, false, false}, {-1, 0, 0, true, true},   {-1, 0, 5, false, true},  {-1, 5, 7, false, false},
      {-1, 7, 5, false, false}, {-1, 5, 0, false, true},  {-1, 5, 5, true, true},   {-1, 5, 5, false, false},
      {-1, -3, 0, false, true}, {-1, 0, -3, false, true}, {-2, 0, 5, false, false}, {-2, 5, 5, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "override " << c.override << " icon shield " << c.iconShield
                                    << " shield " << c.shield << " dirty " << c.dirty);
    CPU& cpu = Cpu(0);
    CPUInspector::IconOverride(cpu) = c.override;
    CPUInspector::IconShield(cpu) = c.iconShield;
    CPUInspector::IconDirty(cpu) = c.dirty;
    Committed(0).shield = c.shield;
    RecordingView view;
    ArenaView* previous = view::SetArenaView(&view);
    SetCurrent(0);
    cpu.InitChronon();
    view::SetArenaView(previous);
    EXPECT_EQ(view.calls.size(), c.shown ? 1u : 0u);
    const bool automatic = c.override == -1;
    // An automatic pass takes the shield as its new reference and clears dirty. A program's own
    // icon leaves both as they were.
    EXPECT_EQ(CPUInspector::IconShield(cpu), automatic ? c.shield : c.iconShield);
    EXPECT_EQ(CPUInspector::IconDirty(cpu), automatic ? false : c.dirty);
  }
}

TEST_F(CpuCoreTest, ErrorMessagesNameTheExecutingRobot) {
  Add(IdleProgram());
  Add({5, Op(OP_PRINT), Op(OP_SYNC), Op(OP_END)});
  Start();
  TheArena.SimulateChronon();
  // The print names the robot in slot 1, R1, the name Add gives it.
  EXPECT_EQ(sink.Texts(RecordedMessage::kRobotPrint), std::vector<std::string>{"Robot R1 prints 5"});
}

// A dead robot's start of turn and turn change nothing but its count of
// instructions, set to 0 unless it is stunned; a robot that runs dead without
// a killer (damage 0 that no hit took: hardware without damage) still runs
// its turns.
TEST_F(CpuCoreTest, TurnsOfDeadRobots) {
  Add(IdleProgram());
  // This pushes 1 and 2 and ends, three instructions, and the robot dies with a killer.
  Add({1, 2, Op(OP_END)});
  Add(Nops(1000));
  Start();
  // Damage set to 0 with no hit leaves robot 2 dead with killer 0.
  Committed(2).damage = 0;
  TheArena.SimulateChronon();
  EXPECT_NE(CPUInspector::Killer(Cpu(1)), 0);
  EXPECT_EQ(CPUInspector::Instructions(Cpu(1)), 3);
  EXPECT_EQ(CPUInspector::Killer(Cpu(2)), 0);
  EXPECT_FALSE(Cpu(2).IsAlive());
  for (int chronon = 0; chronon < 3; ++chronon) {
    CPUInspector::Instructions(Cpu(2)) = 0;
    TheArena.SimulateChronon();
    EXPECT_EQ(CPUInspector::Instructions(Cpu(1)), 0);
    // Robot 2 has no killer, so it keeps running turns, while robot 1's count is set back to 0
    // every turn.
    EXPECT_GT(CPUInspector::Instructions(Cpu(2)), 0);
  }
  CPUInspector::Instructions(Cpu(1)) = 7;
  CPUInspector::Stunned(Cpu(1)) = 2;
  TheArena.SimulateChronon();
  // While robot 1 is stunned its count is left at 7 instead of being set to 0.
  EXPECT_EQ(CPUInspector::Instructions(Cpu(1)), 7);
  CPUInspector::Stunned(Cpu(1)) = 0;
  TheArena.SimulateChronon();
  EXPECT_EQ(CPUInspector::Instructions(Cpu(1)), 0);
  EXPECT_EQ(Cpu(0).GetDamage(), 100);
}

}  // namespace
