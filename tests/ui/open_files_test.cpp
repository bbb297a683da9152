// Robot files handed to the game from outside: named on its command line (as
// a file manager starts it) and dropped on its window.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/filename.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/documents/robot.h"
#include "core/tournament/tournament.h"
#include "core/version.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/shell/openfiles.h"

namespace {

// A robot without a name gives "", so that comparisons never build a std::string from a null
// pointer.
std::string Name(UWord slot) {
  const char* name = TheArena.GetRobot(slot).GetRobotName();
  return name != nullptr ? name : "";
}

// Starts the game as `gantrex ARGS...` would.
class CommandLineTest : public GameTest {
 protected:
  // argv holds the program name, then the arguments, then a null, which argc leaves out. The
  // application's argv is set before Start so that start-up reads the files, then put back to the
  // name alone so later starts in this process see none.
  bool StartWith(const std::vector<std::string>& args) {
    std::vector<char*> argv{program};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    wxTheApp->argc = static_cast<int>(argv.size()) - 1;
    wxTheApp->argv.Init(wxTheApp->argc, argv.data());
    const bool started = Start();
    char* alone[] = {program, nullptr};
    wxTheApp->argc = 1;
    wxTheApp->argv.Init(1, alone);
    return started;
  }

  // A writable array, because argv entries are char* and a string literal cannot bind to one.
  char program[8] = "gantrex";
};

// Drops files on the main window as the desktop would.
void Drop(const std::vector<std::string>& paths) {
  wxArrayString files;
  for (const std::string& p : paths) files.Add(p);
  wxDropTarget* target = MainFrame->GetDropTarget();
  ASSERT_NE(dynamic_cast<FileDropTarget*>(target), nullptr) << "the main window takes no files";
  // The drop goes straight to the target's handler; Pump then runs whatever the drop queued.
  static_cast<FileDropTarget*>(target)->OnDropFiles(10, 10, files);
  Pump();
}

}  // namespace

// `gantrex --version` prints the version and ends: no window, no file opened
// (a file named after it stays closed), exit status 0.
TEST_F(CommandLineTest, VersionAloneOpensNoWindow) {
  const std::string gunner = MakeRobotFile("Gunner", "gunner.txt");
  testing::internal::CaptureStdout();
  const bool started = StartWith({"--version", gunner});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(started);
  EXPECT_EQ(out, std::string("gantrex ") + kGantrexVersion + "\n");
  EXPECT_EQ(MainFrame, nullptr);
  EXPECT_TRUE(wxTopLevelWindows.empty());
  EXPECT_EQ(TheArena.GetNumRobots(), 0u);
  EXPECT_EQ(wxTheApp->OnRun(), 0);
}

TEST_F(CommandLineTest, FilesNamedOnTheCommandLineOpenInOrder) {
  const std::string gunner = MakeRobotFile("Gunner", "gunner.txt");
  const std::string jumper = MakeRobotFile("Jumper", "jumper.txt");
  // A relative name is taken from the folder the game was started in.
  wxFileName relative(jumper);
  // Relative to the folder the test runs in, which the game also takes as its starting folder.
  relative.MakeRelativeTo(wxGetCwd());
  ASSERT_TRUE(StartWith({gunner, relative.GetFullPath().ToStdString()}));
  ASSERT_EQ(TheArena.GetNumRobots(), 2u);
  EXPECT_EQ(Name(0), "Gunner");
  EXPECT_EQ(Name(1), "Jumper");
  EXPECT_EQ(SelectedRobot, 1);
  // The save file is kept as the full path, even though the command line gave a relative one.
  EXPECT_EQ(std::string(TheArena.GetRobot(1).GetSaveFile()), jumper);
  EXPECT_TRUE(prompter.ErrorTexts().empty());
  EXPECT_EQ(CurrentStation, kStationArena);
}

TEST_F(CommandLineTest, AFileThatDoesNotLoadIsReportedAndTheOthersStillOpen) {
  const std::string gunner = MakeRobotFile("Gunner", "gunner.txt");
  // The broken file loads nothing and missing.bot is never created: each gives one error, and
  // Gunner still opens into slot 0.
  const std::string broken = Scratch("broken.bot");
  std::ofstream(broken) << "not a robot\n";
  ASSERT_TRUE(StartWith({broken, Scratch("missing.bot"), gunner}));
  ASSERT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_EQ(Name(0), "Gunner");
  EXPECT_EQ(prompter.ErrorTexts().size(), 2u);
}

TEST_F(GameTest, DroppedFilesOpenInTheArenaFromAnyStation) {
  const std::string gunner = MakeRobotFile("Gunner", "gunner.txt");
  const std::string jumper = MakeRobotFile("Jumper", "jumper.txt");
  ASSERT_TRUE(Start());
  Drop({gunner});
  ASSERT_EQ(TheArena.GetNumRobots(), 1u);
  Command(kStationDraftingBoard);
  ASSERT_EQ(CurrentStation, kStationDraftingBoard);
  Drop({jumper});
  // A drop leaves the drafting board and shows the arena.
  EXPECT_EQ(CurrentStation, kStationArena);
  ASSERT_EQ(TheArena.GetNumRobots(), 2u);
  EXPECT_EQ(Name(1), "Jumper");
  EXPECT_EQ(SelectedRobot, 1);
}

TEST_F(GameTest, DroppedFilesAreRefusedDuringABattleAndBeyondTheSixthSlot) {
  const std::string gunner = MakeRobotFile("Gunner", "gunner.txt");
  ASSERT_TRUE(Start());
  Drop({gunner});
  Command(kCmdStartBattle);
  ASSERT_TRUE(TournamentManager.GetBattleState());
  Drop({gunner});
  EXPECT_EQ(TheArena.GetNumRobots(), 1u);
  ASSERT_EQ(prompter.ErrorTexts().size(), 1u);
  EXPECT_EQ(prompter.ErrorTexts()[0].ToStdString(), "Stop the battle before opening Gunner.bot.");
  Command(kCmdStartBattle);  // stops it
  ASSERT_FALSE(TournamentManager.GetBattleState());

  // With one robot already loaded, five of these fill the arena to six; the sixth is refused with
  // a single message.
  Drop({gunner, gunner, gunner, gunner, gunner, gunner});
  EXPECT_EQ(TheArena.GetNumRobots(), 6u);
  ASSERT_EQ(prompter.ErrorTexts().size(), 2u);
  EXPECT_EQ(prompter.ErrorTexts()[1].ToStdString(),
            "The arena is full: close a robot to make room for Gunner.bot.");
}
