#include "core/documents/robot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/language/encoding.h"
#include "tests/support/recording_sink.h"

namespace {

// An icon picture filled with one byte value.
std::vector<unsigned char> Picture(unsigned char value) {
  return std::vector<unsigned char>(kIconBytes, value);
}

// The fill byte of the icon a robot shows for an index, or -1 for none.
int Shown(const Robot& robot, Word index) {
  const unsigned char* p = robot.GetIcon(index);
  return p == nullptr ? -1 : p[0];
}

// A robot with icons 0..n-1, icon i filled with byte i, all without a role.
Robot WithIcons(int n) {
  Robot robot;
  for (int i = 0; i < n; ++i) EXPECT_TRUE(robot.AddIcon(Picture(static_cast<unsigned char>(i)).data(), 0));
  return robot;
}

TEST(Robot, NewRobotIsEmpty) {
  Robot robot;
  EXPECT_EQ(robot.GetRobotName(), nullptr);
  EXPECT_EQ(robot.GetSaveFile(), nullptr);
  EXPECT_EQ(robot.GetSource(), nullptr);
  EXPECT_EQ(robot.GetBytecode(), nullptr);
  EXPECT_EQ(robot.GetCodeLength(), 0u);
  HARDWARE zero;
  ZeroHardware(zero);
  EXPECT_EQ(robot.GetHardware(), zero);
  EXPECT_EQ(robot.GetNumIcons(), 0);
  EXPECT_EQ(robot.GetNumSounds(), 0u);
  EXPECT_FALSE(robot.IsModified());
  for (const char* d : {robot.GetSourceDate(), robot.GetCodeDate(), robot.GetHardwareDate(),
                        robot.GetIconDate(), robot.GetSoundDate()})
    EXPECT_STREQ(d, "0");
  for (Word k = 1; k <= 7; ++k) EXPECT_EQ(robot.GetIcon(-k), nullptr) << k;
  EXPECT_EQ(robot.GetIconFlags(-3), 0u);
  EXPECT_FALSE(robot.IsIcon(0));
}

TEST(Robot, DefaultRoleFallBacks) {
  const Word kDefaults[] = {0, 0, -1, -2, -1, -1, -1, -6};
  Robot robot = WithIcons(1);
  for (int role = 1; role <= 7; ++role) EXPECT_EQ(robot.GetRoleIcon(role), kDefaults[role]);
  // One icon without a role: every role shows it, and so does any index below -7.
  for (Word k = 1; k <= 9; ++k) EXPECT_EQ(Shown(robot, -k), 0) << k;
  EXPECT_EQ(robot.GetIconFlags(-6), 0u);
  EXPECT_EQ(Shown(robot, 1), -1);
}

TEST(Robot, RolesMoveBetweenIcons) {
  Robot robot = WithIcons(4);
  ASSERT_TRUE(robot.SetIcon(2, Picture(2).data(), kRoleDeath));
  EXPECT_EQ(Shown(robot, -6), 2);
  EXPECT_EQ(Shown(robot, -7), 2);  // role 7 falls back to the Death icon
  ASSERT_TRUE(robot.SetIcon(3, Picture(3).data(), kRoleDeath));
  EXPECT_EQ(robot.GetIconFlags(2), 0u);  // icon 2 lost the role
  EXPECT_EQ(robot.GetIconFlags(3), 6u);
  EXPECT_EQ(Shown(robot, -6), 3);
  EXPECT_EQ(robot.GetIconFlags(-6), 6u);
  // Back to Normal: the role shows the Shields Down icon again.
  ASSERT_TRUE(robot.SetIcon(3, Picture(3).data(), kRoleNormal));
  EXPECT_EQ(robot.GetRoleIcon(kRoleDeath), -1);
  EXPECT_EQ(Shown(robot, -6), 0);

  // Shields Down moved to icon 1 takes Shields Up and Hit with it.
  ASSERT_TRUE(robot.SetIcon(1, Picture(1).data(), kRoleShieldsDown));
  EXPECT_EQ(Shown(robot, -1), 1);
  EXPECT_EQ(Shown(robot, -3), 1);
  EXPECT_EQ(Shown(robot, 0), 0);

  // Role 7 has its own slot.
  ASSERT_TRUE(robot.SetIcon(0, Picture(9).data(), kRoleUnnamed));
  EXPECT_EQ(Shown(robot, -7), 9);
  EXPECT_EQ(robot.GetRoleIcon(7), 0);
}

// Role 1 shows icon 0 by default without icon 0 holding that role: giving
// role 1 to another icon must not take away a role icon 0 does hold.
TEST(Robot, OnlyTheIconHoldingARoleGivesItUp) {
  Robot robot = WithIcons(2);
  ASSERT_TRUE(robot.SetIcon(0, Picture(0).data(), kRoleShieldsUp));
  ASSERT_EQ(robot.GetRoleIcon(kRoleShieldsDown), 0);  // the default entry
  ASSERT_TRUE(robot.SetIcon(1, Picture(1).data(), kRoleShieldsDown));
  EXPECT_EQ(robot.GetIconFlags(0), 2u);
  EXPECT_EQ(robot.GetIconFlags(1), 1u);
  EXPECT_EQ(Shown(robot, -1), 1);
  EXPECT_EQ(Shown(robot, -2), 0);
  EXPECT_EQ(Shown(robot, -3), 0);
  // The same through AddIcon.
  ASSERT_TRUE(robot.SetIcon(1, Picture(1).data(), kRoleNormal));
  ASSERT_TRUE(robot.AddIcon(Picture(2).data(), kRoleShieldsDown));
  EXPECT_EQ(robot.GetIconFlags(0), 2u);
  EXPECT_EQ(Shown(robot, -1), 2);
  EXPECT_EQ(Shown(robot, -2), 0);
}

TEST(Robot, AddIconTakesItsRoleAtOnce) {
  Robot robot = WithIcons(2);
  ASSERT_TRUE(robot.AddIcon(Picture(7).data(), kRoleShieldsUp));
  EXPECT_EQ(robot.GetNumIcons(), 3);
  EXPECT_EQ(Shown(robot, -2), 7);
  EXPECT_EQ(Shown(robot, -3), 7);  // Shields Hit has no icon of its own
  EXPECT_EQ(Shown(robot, -4), 0);
  EXPECT_TRUE(robot.IsModified());
}

TEST(Robot, SetIconRefusals) {
  Robot robot = WithIcons(1);
  EXPECT_FALSE(robot.SetIcon(1, Picture(1).data(), 0));
  EXPECT_FALSE(robot.SetIcon(-1, Picture(1).data(), 0));
  EXPECT_EQ(robot.GetNumIcons(), 1);
  ASSERT_TRUE(robot.SetIcon(0, Picture(5).data(), kRoleDeath));
  // No role chosen (-1) or a value above 8: new pixels, the role stays.
  ASSERT_TRUE(robot.SetIcon(0, Picture(6).data(), -1));
  EXPECT_EQ(robot.GetIconFlags(0), 6u);
  EXPECT_EQ(Shown(robot, -6), 6);
  ASSERT_TRUE(robot.SetIcon(0, Picture(7).data(), 9));
  EXPECT_EQ(robot.GetIconFlags(0), 6u);
  EXPECT_EQ(robot.GetRoleIcon(kRoleDeath), 0);
}

TEST(Icon, FlagsAndData) {
  Icon icon;
  EXPECT_EQ(icon.GetFlags(), 8u);
  EXPECT_FALSE(icon.SetFlags(9));
  EXPECT_EQ(icon.GetFlags(), 8u);
  EXPECT_TRUE(icon.SetData(Picture(3).data()));
  EXPECT_EQ(icon.GetFlags(), 0u);  // an empty icon that gets a picture has no role
  EXPECT_TRUE(icon.SetFlags(5));
  EXPECT_TRUE(icon.SetData(Picture(4).data()));
  EXPECT_EQ(icon.GetFlags(), 5u);
  EXPECT_EQ(icon.GetData()[kIconBytes - 1], 4);
  EXPECT_TRUE(icon.SetFlags(8));
}

TEST(Robot, Sounds) {
  RecordingSink sink;
  Robot robot;
  robot.PlaySound(-1);
  robot.PlaySound(0);
  robot.PlaySound(static_cast<Word>(robot.GetNumSounds()));
  EXPECT_TRUE(sink.messages.empty());
}

TEST(Robot, NamesTheFileCannotHoldAreRefused) {
  Robot robot;
  EXPECT_FALSE(robot.SetRobotName(""));
  EXPECT_FALSE(robot.SetRobotName(nullptr));
  EXPECT_FALSE(robot.SetRobotName(std::string(100, 'a').c_str()));
  EXPECT_FALSE(robot.SetRobotName("Say \"hi\""));
  EXPECT_EQ(robot.GetRobotName(), nullptr);
  EXPECT_FALSE(robot.IsModified());
  EXPECT_TRUE(robot.SetRobotName(std::string(99, 'a').c_str()));
  EXPECT_TRUE(robot.IsModified());
  EXPECT_TRUE(robot.SetRobotName("Fred"));
  EXPECT_FALSE(robot.SetRobotName("Fr\"ed"));
  EXPECT_STREQ(robot.GetRobotName(), "Fred");
}

TEST(Robot, DatesTheFileCannotHoldAreRefused) {
  Robot robot;
  EXPECT_FALSE(robot.SetSourceDate(""));
  EXPECT_FALSE(robot.SetCodeDate("a\"b"));
  EXPECT_FALSE(robot.SetIconDate(nullptr));
  EXPECT_STREQ(robot.GetSourceDate(), "0");
  EXPECT_STREQ(robot.GetCodeDate(), "0");
  // A long text keeps its first 39 characters.
  std::string longDate = std::string(39, 'x') + "yz";
  EXPECT_TRUE(robot.SetHardwareDate(longDate.c_str()));
  EXPECT_EQ(std::string(robot.GetHardwareDate()), std::string(39, 'x'));
  EXPECT_TRUE(robot.SetSoundDate("Mon, 14 Dec 2026 16:15:00 +0100"));
  EXPECT_STREQ(robot.GetSoundDate(), "Mon, 14 Dec 2026 16:15:00 +0100");
  EXPECT_FALSE(robot.IsModified());  // dates leave the modified flag alone
}

TEST(Robot, CopiesAreDeepAndUnmodified) {
  Robot a = WithIcons(2);
  a.SetRobotName("Original");
  a.SetSource("1 2 +");
  a.SetSaveFile("a.bot");
  a.SetSourceDate("today");
  ASSERT_TRUE(a.SetIcon(1, Picture(1).data(), kRoleShieldsUp));
  ASSERT_TRUE(a.IsModified());

  Robot b;
  b = a;
  EXPECT_FALSE(b.IsModified());
  EXPECT_TRUE(a.IsModified());
  EXPECT_STREQ(b.GetRobotName(), "Original");
  EXPECT_STREQ(b.GetSource(), "1 2 +");
  EXPECT_STREQ(b.GetSaveFile(), "a.bot");
  EXPECT_STREQ(b.GetSourceDate(), "today");
  EXPECT_EQ(Shown(b, -2), 1);

  b.SetRobotName("Copy");
  b.SetSource("3");
  b.GetIcon(0)[0] = 42;
  ASSERT_TRUE(b.SetIcon(0, Picture(9).data(), kRoleShieldsUp));
  EXPECT_STREQ(a.GetRobotName(), "Original");
  EXPECT_STREQ(a.GetSource(), "1 2 +");
  EXPECT_EQ(Shown(a, 0), 0);
  EXPECT_EQ(Shown(a, -2), 1);
  EXPECT_EQ(a.GetIconFlags(1), 2u);

  Robot c(a);
  EXPECT_FALSE(c.IsModified());
  EXPECT_STREQ(c.GetRobotName(), "Original");
  Robot& self = c;
  c = self;
  EXPECT_STREQ(c.GetRobotName(), "Original");
  EXPECT_EQ(c.GetNumIcons(), 2);
}

TEST(Robot, UnloadEmptiesEverything) {
  Robot robot = WithIcons(3);
  robot.SetRobotName("Fred");
  robot.SetSource("1");
  HARDWARE hw;
  DefaultHardware(hw);
  robot.SetHardware(hw);
  robot.SetIconDate("x");
  ASSERT_TRUE(robot.SetIcon(2, Picture(2).data(), kRoleDeath));
  robot.UnloadRobot();
  EXPECT_EQ(robot.GetRobotName(), nullptr);
  EXPECT_EQ(robot.GetSource(), nullptr);
  EXPECT_EQ(robot.GetNumIcons(), 0);
  EXPECT_EQ(robot.GetRoleIcon(kRoleDeath), -1);
  EXPECT_STREQ(robot.GetIconDate(), "0");
  HARDWARE zero;
  ZeroHardware(zero);
  EXPECT_EQ(robot.GetHardware(), zero);
  EXPECT_FALSE(robot.IsModified());
}

TEST(Robot, CompileWithoutSource) {
  RecordingSink sink;
  Robot robot;
  EXPECT_FALSE(robot.Compile());
  EXPECT_EQ(sink.Errors(), std::vector<std::string>{"No source code to compile"});
  EXPECT_EQ(robot.GetBytecode(), nullptr);
  EXPECT_FALSE(robot.IsModified());
}

TEST(Robot, CompileReplacesCodeOnlyOnSuccess) {
  RecordingSink sink;
  Robot robot;
  robot.SetSource("1 2 +");
  ASSERT_TRUE(robot.Compile());
  ASSERT_NE(robot.GetBytecode(), nullptr);
  ASSERT_GE(robot.GetCodeLength(), 1u);
  EXPECT_EQ(robot.GetBytecode()[robot.GetCodeLength() - 1], bytecode::kEnd);
  EXPECT_EQ(robot.GetBytecode()[0], 1);
  const std::vector<Word> before(robot.GetBytecode(), robot.GetBytecode() + robot.GetCodeLength());

  robot.SetSource("1 2 + nosuchlabel jump");
  EXPECT_FALSE(robot.Compile());
  EXPECT_EQ(std::vector<Word>(robot.GetBytecode(), robot.GetBytecode() + robot.GetCodeLength()), before);
}

// The source map follows the source: built silently on demand, kept while the
// source stays, rebuilt when it changes, absent when it does not compile.
TEST(Robot, SourceMapFollowsTheSource) {
  RecordingSink sink;
  Robot robot;
  EXPECT_EQ(robot.GetSourceMap(), nullptr);
  robot.SetSource("1 2 +");
  const SourceMap* map = robot.GetSourceMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Size(), 4);
  EXPECT_EQ(robot.GetSourceMap(), map);
  ASSERT_TRUE(robot.Compile());
  EXPECT_TRUE(map->Matches(robot.GetBytecode(), robot.GetCodeLength()));

  robot.SetSource("loop:\n  aim' loop jump");
  map = robot.GetSourceMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->FirstAddressOnLine(2), 0);
  EXPECT_EQ(map->At(1)->token, "loop");
  EXPECT_FALSE(map->Matches(robot.GetBytecode(), robot.GetCodeLength()));

  // A copy carries the same source and so the same map.
  const Robot copy(robot);
  ASSERT_NE(copy.GetSourceMap(), nullptr);
  EXPECT_EQ(copy.GetSourceMap()->Words(), map->Words());

  robot.SetSource("nosuchlabel jump");
  EXPECT_EQ(robot.GetSourceMap(), nullptr);
  EXPECT_EQ(robot.GetSourceMap(), nullptr);
  robot.SetSource(nullptr);
  EXPECT_EQ(robot.GetSourceMap(), nullptr);
  EXPECT_TRUE(sink.messages.empty());
}

// A word of the robot's code is placed in its source only while that source
// gives the code the robot holds.
TEST(Robot, LocateWordTrustsOnlyTheSourceOfTheCode) {
  RecordingSink sink;
  Robot robot;
  EXPECT_EQ(robot.LocateWord(0), nullptr);  // no source, no code
  robot.SetSource("x: 1\n\t0 /\n");
  EXPECT_EQ(robot.LocateWord(0), nullptr);  // not compiled yet
  ASSERT_TRUE(robot.Compile());
  const SourceLocation* at = robot.LocateWord(2);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(PlaceText(*at), "line 2 column 4: /");
  ASSERT_NE(robot.LocateWord(3), nullptr);  // END
  EXPECT_EQ(PlaceText(*robot.LocateWord(3)), "line 3 column 1: the end of the program");
  EXPECT_EQ(robot.LocateWord(4), nullptr);
  EXPECT_EQ(robot.LocateWord(-1), nullptr);
  // Edited and not compiled again: the code is the old one.
  robot.SetSource("x: 2\n\t0 /\n");
  EXPECT_EQ(robot.LocateWord(2), nullptr);
  ASSERT_TRUE(robot.Compile());
  EXPECT_NE(robot.LocateWord(2), nullptr);
  EXPECT_TRUE(sink.messages.empty());
}

}  // namespace
