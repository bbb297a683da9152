// The operators, family by family (the arithmetic, logic, trigonometry and
// stack cases are in processor_cases.h, shared with the command-line test).
#include <climits>
#include <cmath>
#include <iterator>
#include <random>

#include "core/arena/robomath.h"
#include "tests/battle/processor_cases.h"
#include "tests/battle/processor_fixture.h"

namespace {

class OperatorCase : public ProcessorTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(OperatorCase, PrintsAndFaults) {
  const ProgramCase& c = GetParam();
  RunSolo(c.source, 3);
  EXPECT_EQ(Prints(0), c.prints);
  const std::vector<RobotFault> faults = Faults();
  if (std::string(c.fault).empty()) {
    EXPECT_TRUE(faults.empty()) << faults.front().text;
    EXPECT_TRUE(Cpu(0).IsAlive());
  } else {
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].text, c.fault);
    EXPECT_EQ(faults[0].instruction, c.at);
    EXPECT_EQ(faults[0].slot, 0);
    EXPECT_FALSE(Cpu(0).IsAlive());
    EXPECT_EQ(Cpu(0).GetKiller(), KILLER_BUGGY);
  }
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, OperatorCase, ::testing::ValuesIn(kArithmetic));
INSTANTIATE_TEST_SUITE_P(Logic, OperatorCase, ::testing::ValuesIn(kLogic));
INSTANTIATE_TEST_SUITE_P(Trigonometry, OperatorCase, ::testing::ValuesIn(kTrigonometry));
INSTANTIATE_TEST_SUITE_P(Stack, OperatorCase, ::testing::ValuesIn(kStack));

// sin and cos of the common angles come from tables worked out once; every
// angle in and around them must give what the library gives.
TEST_F(ProcessorTest, SineAndCosineOfEveryAngleAreTheLibrarys) {
  std::vector<Word> expected;
  const auto expect = [&](Word angle, Word m) {
    const double rad = static_cast<double>(radians(static_cast<float>(angle)));
    expected.push_back(WordFromFloat(static_cast<double>(m) * std::sin(rad)));
    expected.push_back(WordFromFloat(static_cast<double>(m) * std::cos(rad)));
  };
  // Every angle from -400 to 760 in a loop, then a few far ones.
  std::string source =
      "-400 next: dup 1000000000 sin print drop dup 1000000000 cos print drop 1 + dup 761 < next ifg drop\n";
  for (Word angle = -400; angle <= 760; ++angle) expect(angle, 1000000000);
  for (Word angle : {-100000, 100000, -1000000000, 1000000000}) {
    source += std::to_string(angle) + " -7 sin print drop " + std::to_string(angle) + " -7 cos print drop\n";
    expect(angle, -7);
  }
  RunSolo(source, static_cast<int>(expected.size()) * 8 / 30 + 20);
  EXPECT_TRUE(Faults().empty());
  EXPECT_EQ(Prints(0), expected);
}

// Labels compile to the addresses of the words after them; return addresses
// are the address after the branching operator.
const ProgramCase kFlow[] = {
    {"skip jump 1 print skip: 2 print", {2}},
    {"sub call 7 print halt jump sub: 5 print drop return", {5, 7}},
    {"sub call sub: print", {2}},
    {"1 yes ifg 0 print halt jump yes: 1 print", {1}},
    {"0 yes ifg 0 print halt jump yes: 1 print", {0}},
    {"9 0 lab if print halt jump lab: 1 print", {9}},
    {"9 1 lab if 7 print halt jump lab: print", {4}},
    {"1 yes no ifeg halt jump yes: 11 print halt jump no: 22 print", {11}},
    {"0 yes no ifeg halt jump yes: 11 print halt jump no: 22 print", {22}},
    {"1 yes no ife halt jump yes: print halt jump no: 22 print", {4}},
    {"0 yes no ife halt jump yes: 11 print halt jump no: print", {4}},
    // sync: the next word runs in the next chronon.
    {"chronon print sync chronon print", {1, 2}},
    {"nop nop 3 print", {3}},
    {"jump", {}, "Stack underflow", 0},
    {"5 jump", {}, "\"End\" instruction encountered.  Terminating robot.", 5},  // past the idle tail
    {"1 ifg", {}, "Stack underflow", 1},
    {"1 2 ifeg", {}, "Stack underflow", 2},
    {"-5 jump", {}, "Invalid address: -5", -5},
};
INSTANTIATE_TEST_SUITE_P(Flow, OperatorCase, ::testing::ValuesIn(kFlow));

const ProgramCase kMemories[] = {
    {"5 3 vstore 3 vrecall print", {5}},
    {"5 100 vstore 100 vrecall print", {5}},
    {"9 5 101 vstore print 101 vrecall print", {9, 0}},
    {"5 -1 vstore -1 vrecall print", {0}},
    {"5 40 hstore 40 hrecall print", {5}},
    {"5 99 hstore 99 hrecall print", {5}},
    {"5 100 hstore 100 hrecall print", {0}},
    {"5 12 hstore 12 hrecall print", {0}},
    {"5 30 hstore 30 hrecall print", {0}},
    {"-5 hrecall print", {0}},
    {"3 hrecall print", {0}},
    {"5 101 hrecall print", {0}},
    // Without a team nothing is written, not even the robot's own copy.
    {"7 5 fstore 5 frecall print", {0}},
    {"101 frecall print", {0}},
    {"arenax print arenay print", {300, 300}},
    {"99 target setcode target: 1 print", {99}},
    {"5 -1 setcode", {}, "\"setcode\" address out of range: -1", 2},
    {"5 1000 setcode", {}, "\"setcode\" address out of range: 1000", 2},
    {"1 vstore", {}, "Stack underflow", 1},
};
INSTANTIATE_TEST_SUITE_P(Memories, OperatorCase, ::testing::ValuesIn(kMemories));

const ProgramCase kActions[] = {
    {"5 icon", {}, "Invalid icon number 5", 1},
    {"-2 icon", {}, "Invalid icon number -2", 1},
    {"-1 icon 4 print", {4}},
    {"3 sound 4 print", {4}},
    {"beep 4 print", {4}},
    {"debug 4 print", {4}},
    {"sendsignal 4 print", {4}},
    {"icon", {}, "Stack underflow", 0},
};
INSTANTIATE_TEST_SUITE_P(Actions, OperatorCase, ::testing::ValuesIn(kActions));

TEST_F(ProcessorTest, ProgramWithoutIdleTailEndsAtEnd) {
  RunSolo("1 print", 2, TestHardware(), false);
  EXPECT_EQ(Prints(0), std::vector<Word>{1});
  const std::vector<RobotFault> faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].text, "\"End\" instruction encountered.  Terminating robot.");
  EXPECT_EQ(faults[0].instruction, 2);
  EXPECT_EQ(Cpu(0).GetKiller(), KILLER_BUGGY);
}

TEST_F(ProcessorTest, DivisionByZeroKillsOnlyThatRobot) {
  AddSource("5 0 /");
  AddSource("again: chronon print drop sync again jump");
  Start();
  Run(3);
  EXPECT_FALSE(Cpu(0).IsAlive());
  EXPECT_TRUE(Cpu(1).IsAlive());
  EXPECT_EQ(Prints(1), (std::vector<Word>{1, 2, 3}));
}

TEST_F(ProcessorTest, StackHoldsOneHundredWords) {
  std::string pushes;
  for (int i = 0; i < 100; ++i) pushes += "1 ";
  RunSolo(pushes + "print dropall", 5);
  EXPECT_EQ(Prints(0), std::vector<Word>{1});
  EXPECT_TRUE(Faults().empty());

  Restart();
  RunSolo(pushes + "1", 5);
  const std::vector<RobotFault> faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].text, "Stack overflow");
  EXPECT_EQ(faults[0].instruction, 100);
}

// Charges: after a program that ends with sync, the instruction count holds
// what its words cost. The free operators cost nothing, and neither does the
// number pushed right before sound or icon; print costs its push.
TEST_F(ProcessorTest, FreeOperatorsCostNothing) {
  struct Charge {
    const char* source;
    Word charged;
  };
  const Charge charges[] = {
      {"-1 icon", 0}, {"0 sound", 0}, {"beep", 0},        {"debug", 0},           {"5 print", 1},
      {"nop", 1},     {"1 2 +", 3},   {"-1 dup icon", 2}, {"0 0 sound sound", 1},
  };
  for (const Charge& c : charges) {
    SCOPED_TRACE(c.source);
    Restart();
    RunSolo(std::string(c.source) + " sync", 1);
    EXPECT_TRUE(Faults().empty());
    EXPECT_EQ(CPUInspector::Instructions(Cpu(0)), c.charged);
  }
}

// Only the push that runs right before sound or icon is free: not the number
// stored before a sound that a jump reaches, nor a push followed by a word that
// setcode turns into a sound later.
TEST_F(ProcessorTest, OnlyThePushRunRightBeforeSoundIsFree) {
  RunSolo("-1 noisy jump 7 noisy: sound sync", 1);
  EXPECT_TRUE(Faults().empty());
  EXPECT_EQ(CPUInspector::Instructions(Cpu(0)), 3);

  // 2013265975 is the word of sound. The push of `later` runs right before
  // the nop there, which then becomes the sound the jump reaches; after it
  // the second setcode finds the stack empty. Charged: nine words before the sound and
  // the failing setcode.
  Restart();
  RunSolo("-1 later 2000000000 13265975 + later later: nop setcode jump", 1);
  const std::vector<RobotFault> faults = Faults();
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].text, "Stack underflow");
  EXPECT_EQ(faults[0].instruction, 7);
  EXPECT_EQ(CPUInspector::Instructions(Cpu(0)), 10);

  // The push that spends the budget (30) right before sound is free, and
  // only once: the sound runs, then the push of 5 spends the budget again,
  // so the print waits for the next chronon.
  Restart();
  std::string nops;
  for (int i = 0; i < 29; ++i) nops += "nop ";
  RunSolo(nops + "0 sound 5 print sync", 1);
  EXPECT_TRUE(Faults().empty());
  EXPECT_EQ(Prints(0), std::vector<Word>{});
  EXPECT_EQ(CPUInspector::Instructions(Cpu(0)), 30);
}

TEST_F(ProcessorTest, BudgetLimitsChargedInstructions) {
  std::string source;
  for (int i = 0; i < 29; ++i) source += "nop ";
  RunSolo(source + "chronon print sync", 2);
  EXPECT_EQ(Prints(0), std::vector<Word>{2});  // the recall is the 31st word
}

// A register's push and its recall are charged one each, whether the
// register is computed, a body word or a variable. When the push is the
// budget's last word (30), the turn ends with the reference on the stack
// and the recall runs first in the next turn; one word earlier, the recall
// ends the turn with the value on the stack.
TEST_F(ProcessorTest, RecallAfterTheBudgetsLastPushWaits) {
  const struct {
    int reg;
    const char* before;  // words run first, `words` of them
    int words;
    Word first, second;  // the value read in chronon 1 and in chronon 2
  } cases[] = {
      {REG_CHRONON, "", 0, 1, 2},
      {REG_AIM, "", 0, 90, 90},
      {REG_A, "5 a' store ", 3, 5, 5},
  };
  for (const auto& c : cases)
    for (const int push : {29, 30}) {
      const std::string name = RegisterKeyword(c.reg);
      SCOPED_TRACE(name + " pushed as word " + std::to_string(push));
      Restart();
      std::string source = c.before;
      for (int i = c.words; i < push - 1; ++i) source += "nop ";
      AddSource(source + name + " print sync");
      Start();
      Run(1);
      CPU& cpu = Cpu(0);
      EXPECT_EQ(Prints(0), std::vector<Word>{});
      EXPECT_EQ(CPUInspector::Pc(cpu), 30);
      ASSERT_EQ(CPUInspector::StackCount(cpu), 1);
      EXPECT_EQ(CPUInspector::Stack(cpu)[0], push == 29 ? c.first : bytecode::RegisterWord(c.reg));
      Run(1);
      EXPECT_EQ(Prints(0), std::vector<Word>{push == 29 ? c.first : c.second});
    }
}

// The same for a store: the push that spends the budget leaves the value
// and the reference on the stack, and the store waits for the next turn.
TEST_F(ProcessorTest, StoreAfterTheBudgetsLastPushWaits) {
  for (const int push : {29, 30}) {
    SCOPED_TRACE("a pushed as word " + std::to_string(push));
    Restart();
    std::string source = "7 ";
    for (int i = 1; i < push - 1; ++i) source += "nop ";
    AddSource(source + "a' store sync");
    Start();
    Run(1);
    CPU& cpu = Cpu(0);
    EXPECT_EQ(CPUInspector::Pc(cpu), 30);
    EXPECT_EQ(CPUInspector::Vars(cpu)[REG_A], push == 29 ? 7 : 0);
    ASSERT_EQ(CPUInspector::StackCount(cpu), push == 29 ? 0 : 2);
    Run(1);
    EXPECT_EQ(CPUInspector::Vars(cpu)[REG_A], 7);
    EXPECT_EQ(CPUInspector::StackCount(cpu), 0);
  }
}

TEST_F(ProcessorTest, SyncLosesTheRestOfTheBudget) {
  RunSolo("again: 1 vrecall 1 + 1 vstore sync again jump", 5);
  EXPECT_EQ(CPUInspector::Vector(Cpu(0))[1], 5);
}

TEST_F(ProcessorTest, SelfModifiedCodeLastsUntilTheNextBattle) {
  const UWord r = AddSource("1 print 77 0 setcode");
  Start();
  Run(2);
  EXPECT_EQ(CPUInspector::Code(Cpu(r))[0], 77);
  Start();
  EXPECT_EQ(CPUInspector::Code(Cpu(r))[0], 1);
}

TEST_F(ProcessorTest, HistorySurvivesBattlesUntilTheRobotIsAddedAgain) {
  AddSource("40 hrecall 1 + 40 hstore");
  Start();
  Run(1);
  Start();
  Run(1);
  EXPECT_EQ(Cpu(0).HRecall(40), 2);
  ClearArena();
  AddSource("7 print");
  EXPECT_EQ(Cpu(0).HRecall(40), 0);
}

// The tournament's record is read through the arena's query, for the robot's
// own slot; 12 to 30 and negative indexes never reach it.
TEST_F(ProcessorTest, HistoryBelowTwelveAsksTheTournament) {
  SetTournamentQueries(nullptr,
                       [](Word what, UWord slot) -> Word { return what * 1000 + static_cast<Word>(slot); });
  AddSource("halt jump");
  AddSource("3 hrecall print 100 hrecall print 11 hrecall print 12 hrecall print -1 hrecall print");
  Start();
  Run(1);
  SetTournamentQueries(nullptr, nullptr);
  EXPECT_EQ(Prints(1), (std::vector<Word>{3001, 100001, 11001, 0, 0}));
}

TEST_F(ProcessorTest, TeamMemoryIsWrittenToEveryMember) {
  AddSource("7 5 fstore", TestHardware(), 2);
  AddSource("sync 5 frecall print", TestHardware(), 2);
  AddSource("sync 5 frecall print", TestHardware(), 3);
  AddSource("drop", TestHardware(), 2);  // dies at once, still gets the copy
  Start();
  Run(2);
  EXPECT_EQ(Prints(1), std::vector<Word>{7});
  EXPECT_EQ(Prints(2), std::vector<Word>{0});
  EXPECT_EQ(CPUInspector::TeamMemory(Cpu(3))[5], 7);
  EXPECT_EQ(CPUInspector::TeamMemory(Cpu(0))[5], 7);
}

// trecall reads the partner's committed body: the turret it turned this
// chronon shows only in the next one.
TEST_F(ProcessorTest, TrecallReadsTheOtherLiveMemberOfATeamOfTwo) {
  AddSource("45 aim' store 6 a' store", TestHardware(), 1);
  AddSource("aim' trecall print sync aim' trecall print a' trecall print", TestHardware(), 1);
  AddSource("drop", TestHardware(), 1);  // a third member that dies at once
  AddSource("aim' trecall print", TestHardware(), 0);
  Start();
  // In chronon 1 the team still has three live members, unless the third
  // has already died before robot 1 ran.
  Run(2);
  const std::vector<Word> seen = Prints(1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0] == 0 || seen[0] == 90) << seen[0];
  EXPECT_EQ(seen[1], 45);
  EXPECT_EQ(seen[2], 6);
  EXPECT_EQ(Prints(3), std::vector<Word>{0});
}

// Reading a register no program can read never harms the partner.
TEST_F(ProcessorTest, TrecallOfAnUnreadableRegisterReadsZero) {
  AddSource("halt jump", TestHardware(), 1);
  AddSource("bullet' trecall print", TestHardware(), 1);
  Start();
  Run(1);
  EXPECT_EQ(Prints(1), std::vector<Word>{0});
  EXPECT_TRUE(Faults().empty());
  EXPECT_TRUE(Cpu(0).IsAlive());
}

}  // namespace

namespace {

// Random words (edge-case numbers, every operator, every register) must never
// harm anything but the robot that runs them; the sanitizer build checks
// that no arithmetic path is undefined.
TEST_F(ProcessorTest, RandomProgramsHarmOnlyTheirRobot) {
  std::mt19937 random(20261215);
  const Word numbers[] = {0,   1,   -1,   2,    3,          7,           30,      90,     100,
                          101, 360, -360, 1000, 2000000000, -2000000000, INT_MAX, INT_MIN};
  HARDWARE hw = TestHardware();
  hw.scanners = hw.lasers = hw.mines = hw.missiles = hw.grenades = hw.flamethrower = true;
  hw.feedbackGun = hw.glueball = hw.paintball = hw.reflectors = hw.tacnukes = hw.stunners = hw.hellbores =
      true;
  for (int program = 0; program < 300; ++program) {
    Restart();
    for (int robot = 0; robot < 2; ++robot) {
      std::vector<Word> code;
      for (int i = 0; i < 60; ++i) {
        const unsigned kind = random() % 10;  // half numbers, so operators find operands
        if (kind < 5)
          code.push_back(numbers[random() % std::size(numbers)]);
        else if (kind < 8)
          code.push_back(bytecode::OperatorWord(static_cast<int>(random() % bytecode::kOperatorCount)));
        else
          code.push_back(bytecode::RegisterWord(static_cast<int>(random() % bytecode::kRegisterCount)));
      }
      code.push_back(bytecode::kEnd);
      Add(code, hw, 1);
    }
    Start(program);
    Run(4);
    for (UWord i = 0; i < 2; ++i) EXPECT_TRUE(Cpu(i).IsAlive() || Cpu(i).GetKiller() != 0);
  }
}

}  // namespace
