/*
 * Tests the robot CPU's operand stack on one robot in a BattleTest fixture: push, pop and peek
 * order, the Pull and Roll rearrangements, faults on an empty stack or a bad depth, the 100-word
 * limit and the error text. The helpers reach into the CPU through CPUInspector to rebuild the
 * stack, read it back or set the program counter directly. Each fault must leave the stack as it
 * was, kill the robot with KILLER_BUGGY and record exactly one robot error. That error names the
 * instruction as the program counter plus one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/battle/battle_fixture.h"

namespace {

class StackTest : public BattleTest {
 protected:
  // Adds one robot, starts the battle and makes slot 0 current, so Cpu(0) and SetCurrent(0) name
  // the same robot.
  void SetUp() override {
    BattleTest::SetUp();
    Add();
    Start();
    SetCurrent(0);
  }
  CPU& cpu() { return Cpu(0); }
  // Copies the words bottom first, so the last element is the top: pushing 10 and then 20 gives
  // {10, 20}.
  std::vector<Word> Contents() {
    CPU& c = cpu();
    return std::vector<Word>(CPUInspector::Stack(c), CPUInspector::Stack(c) + CPUInspector::StackCount(c));
  }
  // Zeroing the count and pushing again rebuilds the stack bottom first from the given words; an
  // empty list leaves an empty stack.
  void Fill(std::vector<Word> words) {
    CPUInspector::StackCount(cpu()) = 0;
    for (Word w : words) cpu().Push(w);
  }
  std::vector<std::string> RobotErrors() { return sink.Texts(RecordedMessage::kRobotError); }
};

TEST_F(StackTest, PushPopPeek) {
  cpu().Push(10);
  cpu().Push(-20);
  EXPECT_EQ(cpu().Peek(), -20);
  EXPECT_EQ(cpu().Pop(), -20);
  EXPECT_EQ(cpu().Pop(), 10);
  EXPECT_TRUE(cpu().IsAlive());
  EXPECT_TRUE(RobotErrors().empty());
}

// Pull(n) raises the n-th word from the top, so Pull(2) on {10, 20, 30, 40} gives {10, 20, 40,
// 30}. Roll(n) sinks the top word n places, so Roll(3) gives {40, 10, 20, 30}.
TEST_F(StackTest, PullAndRoll) {
  const struct {
    bool pull;
    Word n;
    std::vector<Word> after;
  } cases[] = {
      {true, 1, {10, 20, 30, 40}},  {true, 2, {10, 20, 40, 30}},  {true, 4, {20, 30, 40, 10}},
      {false, 0, {10, 20, 30, 40}}, {false, 1, {10, 20, 40, 30}}, {false, 3, {40, 10, 20, 30}},
  };
  for (const auto& c : cases) {
    Fill({10, 20, 30, 40});
    if (c.pull)
      cpu().Pull(c.n);
    else
      cpu().Roll(c.n);
    EXPECT_EQ(Contents(), c.after) << (c.pull ? "Pull " : "Roll ") << c.n;
  }
  // Roll(n) undoes Pull(n + 1).
  Fill({1, 2, 3, 4, 5});
  // Pull(4) on {1, 2, 3, 4, 5} raises 2 to give {1, 3, 4, 5, 2}, and Roll(3) sinks the 2 back
  // under three words.
  cpu().Pull(4);
  cpu().Roll(3);
  EXPECT_EQ(Contents(), (std::vector<Word>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(cpu().IsAlive());
}

// Depths that fault: Pull accepts 1 to the count and Roll accepts 0 to the count minus one. Every
// out-of-range depth reports an underflow, as an empty Pop or Peek does.
TEST_F(StackTest, FaultsKillTheRobotOnce) {
  const struct {
    const char* what;
    void (*fault)(CPU&);
    std::vector<Word> start;
  } cases[] = {
      {"Pop empty", [](CPU& c) { c.Pop(); }, {}},         {"Peek empty", [](CPU& c) { c.Peek(); }, {}},
      {"Pull 0", [](CPU& c) { c.Pull(0); }, {1, 2, 3}},   {"Pull 4", [](CPU& c) { c.Pull(4); }, {1, 2, 3}},
      {"Pull -1", [](CPU& c) { c.Pull(-1); }, {1, 2, 3}}, {"Roll 3", [](CPU& c) { c.Roll(3); }, {1, 2, 3}},
      {"Roll -1", [](CPU& c) { c.Roll(-1); }, {1, 2, 3}}, {"Roll 0 empty", [](CPU& c) { c.Roll(0); }, {}},
  };
  for (const auto& c : cases) {
    // Each case restarts the battle and clears the sink, so the single expected message belongs to
    // that case alone.
    Start();
    SetCurrent(0);
    sink.Clear();
    Fill(c.start);
    c.fault(cpu());
    EXPECT_EQ(Contents(), c.start) << c.what;  // the stack is unchanged
    EXPECT_FALSE(cpu().IsAlive()) << c.what;
    EXPECT_EQ(cpu().GetKiller(), KILLER_BUGGY) << c.what;
    // A dead robot reports no second fault.
    cpu().Pop();
    // The extra Pop on the dead robot must add nothing, so the list holds only the first fault's
    // message.
    EXPECT_EQ(RobotErrors(), std::vector<std::string>{"Stack underflow at instruction 1.  Go to error?"})
        << c.what;
  }
}

// 100 pushes fit. The 101st kills the robot, leaves the count at 100 with 99 still on top, and
// reports an overflow rather than an underflow.
TEST_F(StackTest, HundredWordsFitTheHundredAndFirstOverflows) {
  for (Word i = 0; i < 100; ++i) cpu().Push(i);
  EXPECT_TRUE(cpu().IsAlive());
  EXPECT_EQ(CPUInspector::StackCount(cpu()), 100);
  cpu().Push(100);
  EXPECT_FALSE(cpu().IsAlive());
  EXPECT_EQ(CPUInspector::StackCount(cpu()), 100);
  EXPECT_EQ(CPUInspector::Stack(cpu())[99], 99);
  EXPECT_EQ(RobotErrors(), std::vector<std::string>{"Stack overflow at instruction 1.  Go to error?"});
}

TEST_F(StackTest, FaultsReportTheExecutingInstruction) {
  // A program counter of 41 is reported as instruction 42.
  CPUInspector::Pc(cpu()) = 41;
  cpu().Pop();
  EXPECT_EQ(RobotErrors(), std::vector<std::string>{"Stack underflow at instruction 42.  Go to error?"});
}

}  // namespace
