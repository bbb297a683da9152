// Robots loaded, fought and unloaded many times leave nothing behind. In the
// sanitizer build LeakSanitizer checks the heap at the end of the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/determinism/battle_trace.h"
#include "tests/support/recording_sink.h"

#if defined(__SANITIZE_ADDRESS__)
#define GX_HAVE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GX_HAVE_LSAN 1
#endif
#endif
#ifdef GX_HAVE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace determinism {
namespace {

// Robot files with source, code, hardware and icons.
std::vector<std::string> RobotFilesWithIcons() {
  const char* sources[] = {"arsenal.txt", "chaser.txt", "rewriter.txt"};
  const std::string dir = TempDir();
  std::vector<std::string> paths;
  std::vector<unsigned char> pixels(kIconBytes);
  for (int i = 0; i < 3; ++i) {
    const std::string source = TestData(std::string("determinism/") + sources[i]);
    Robot robot;
    EXPECT_TRUE(robot.SetRobotName(Stem(source).c_str()));
    EXPECT_TRUE(robot.SetSource(ReadText(source).c_str()));
    EXPECT_TRUE(robot.Compile());
    robot.SetHardware(FullArsenal());
    for (int role = 1; role <= 6; ++role) {
      for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<unsigned char>(p * role + i);
      EXPECT_TRUE(robot.AddIcon(pixels.data(), role));
    }
    paths.push_back(dir + "/" + Stem(source) + ".bot");
    EXPECT_TRUE(robot.SetSaveFile(paths.back().c_str()));
    EXPECT_TRUE(robot.Save());
  }
  return paths;
}

TEST(Leaks, LoadBattleUnloadManyTimes) {
  RecordingSink sink;
  InitMath();
  ClearArena();
  const std::vector<std::string> files = RobotFilesWithIcons();
  for (int round = 0; round < 30; ++round) {
    // Files opened straight into the arena, and copies of loaded robots.
    for (std::size_t i = 0; i < 4; ++i)
      ASSERT_TRUE(TheArena.OpenRobot(files[(round + i) % files.size()].c_str()));
    Robot copy = TheArena.GetRobot(round % 4);
    Robot assigned;
    assigned = copy;
    ASSERT_TRUE(TheArena.AddRobot(assigned));
    ASSERT_TRUE(TheArena.AddRobot(copy));
    EXPECT_FALSE(TheArena.OpenRobot(files[0].c_str()));  // the arena is full
    // A file that does not load leaves nothing in its slot.
    TheArena.RemoveRobot(5);
    EXPECT_FALSE(TheArena.OpenRobot((files[0] + ".missing").c_str()));

    TheArena.SetSeed(round);
    TheArena.StartBattle(true, true);
    for (int c = 0; c < 40 + round * 5 && TheArena.SimulateChronon(); ++c) {
    }
    // Stopped with munitions in flight; every other battle starts again.
    if (round % 2 == 0) {
      TheArena.StartBattle(false, false);
      for (int c = 0; c < 20 && TheArena.SimulateChronon(); ++c) {
      }
    }
    TheArena.StopBattle();
    // Unloaded from the middle, the end and the front.
    TheArena.RemoveRobot(2);
    TheArena.RemoveRobot(TheArena.GetNumRobots() - 1);
    ClearArena();

    // A robot recompiled, loaded over and unloaded again.
    Robot robot;
    ASSERT_TRUE(robot.Load(files[round % files.size()].c_str()));
    EXPECT_TRUE(robot.Compile());
    robot.UnloadRobot();
    EXPECT_TRUE(robot.Load(files[(round + 1) % files.size()].c_str()));
  }
  EXPECT_EQ(TheArena.GetNumRobots(), 0u);
#ifdef GX_HAVE_LSAN
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks; see its report above";
#endif
}

}  // namespace
}  // namespace determinism
