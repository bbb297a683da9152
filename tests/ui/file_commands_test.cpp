// The File menu on real robot files: New, Open, Duplicate, Save, Save As,
// Close, Revert, Rename.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>

#include "core/arena/globals.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/stations/editor.h"

namespace {

// Loads a saved robot file into a fresh Robot so a test can check what reached the disk. A failed
// load is recorded as a non-fatal failure naming the path, and the robot is still returned.
Robot LoadFile(const std::string& path) {
  Robot robot;
  EXPECT_TRUE(robot.Load(path.c_str())) << path;
  return robot;
}

// A robot's name as a std::string. A null name becomes an empty string, so comparisons never build
// a string from a null pointer.
std::string Name(const Robot& robot) { return robot.GetRobotName() != nullptr ? robot.GetRobotName() : ""; }

}  // namespace

TEST_F(GameTest, NewRobotGetsNameFileAndDefaultHardware) {
  // The prompter's queues are used in call order. The one text answer names the robot and the one
  // file answer becomes its save file, so exactly one text question and one file question are
  // recorded.
  ASSERT_TRUE(Start());
  std::string path = Scratch("alpha.bot");
  prompter.textAnswers = {{true, "Alpha"}};
  prompter.fileAnswers = {path};
  Command(kCmdNew);
  ASSERT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_EQ(SelectedRobot, 0);
  Robot& robot = TheArena.GetRobot(0);
  EXPECT_EQ(Name(robot), "Alpha");
  EXPECT_EQ(std::string(robot.GetSaveFile()), path);
  HARDWARE defaults;
  DefaultHardware(defaults);
  EXPECT_EQ(robot.GetHardware().energy, defaults.energy);
  EXPECT_FALSE(wxFileName::FileExists(path));  // written only by Save
  ASSERT_EQ(prompter.texts.size(), 1u);
  EXPECT_EQ(prompter.texts[0].caption, "Robot Name");
  EXPECT_EQ(prompter.texts[0].prompt, "What do you want to call this robot?");
  EXPECT_EQ(prompter.texts[0].value, "");
  ASSERT_EQ(prompter.files.size(), 1u);
  EXPECT_EQ(prompter.files[0].message, "Robot filename");
  EXPECT_EQ(prompter.files[0].wildcard, "Robot files (*.bot)|*.bot|All files (*.*)|*.*");
  EXPECT_TRUE(prompter.files[0].style & wxFD_OVERWRITE_PROMPT);
}

TEST_F(GameTest, NewAsksAgainForANameTheFileCannotHold) {
  ASSERT_TRUE(Start());
  // The empty name, the one with a quote and the hundred-character one are each refused with an
  // error box, which makes three errors. "Good" is then taken. One file answer is enough because
  // the file is asked for only after a name is accepted.
  prompter.textAnswers = {{true, ""}, {true, "Bad\"Name"}, {true, std::string(100, 'x')}, {true, "Good"}};
  prompter.fileAnswers = {Scratch("good.bot")};
  Command(kCmdNew);
  ASSERT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_EQ(Name(TheArena.GetRobot(0)), "Good");
  EXPECT_EQ(prompter.ErrorTexts().size(), 3u);
}

TEST_F(GameTest, CancelledNewAddsNothing) {
  ASSERT_TRUE(Start());
  // The first New uses up the cancelled name answer and never asks for a file. The second takes
  // "Gamma" and then the empty file answer, which counts as Cancel. Neither adds a robot, and the
  // selection stays at -1.
  prompter.textAnswers = {{false, ""}, {true, "Gamma"}};
  prompter.fileAnswers = {""};
  Command(kCmdNew);  // cancelled at the name
  Command(kCmdNew);  // cancelled at the file
  EXPECT_EQ(TheArena.GetNumRobots(), 0u);
  EXPECT_EQ(SelectedRobot, -1);
}

TEST_F(GameTest, OpenSaveAndSaveAsWriteRealFiles) {
  std::string path = MakeRobotFile("Gunner", "gunner.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {path};
  Command(kCmdOpen);
  ASSERT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_EQ(SelectedRobot, 0);
  EXPECT_EQ(prompter.files.back().message, "Choose a file");
  EXPECT_FALSE(MenuEnabled(kCmdSave));  // nothing changed yet

  // Rename, then Save writes the new name into the file.
  prompter.textAnswers = {{true, "Gunner Two"}};
  // Rename offers the current name as the initial value and marks the robot modified, which is
  // what turns Save on.
  Command(kCmdRename);
  EXPECT_EQ(prompter.texts.back().value, "Gunner");
  EXPECT_TRUE(MenuEnabled(kCmdSave));
  Command(kCmdSave);
  // The robot is reloaded from disk rather than read from the arena, which proves the rename
  // reached the file.
  EXPECT_EQ(Name(LoadFile(path)), "Gunner Two");
  EXPECT_FALSE(TheArena.GetRobot(0).IsModified());

  // Save As from the drafting board takes the edited text into the new file.
  Command(kStationDraftingBoard);
  ASSERT_EQ(CurrentStation, kStationDraftingBoard);
  // The text is set on the editor control, not on the robot, so Save As must take the board's
  // unsaved text into the robot before it writes.
  DraftingBoard.sourceText->SetText("{ edited } main: main jump");
  std::string copy = Scratch("copy.bot");
  prompter.fileAnswers = {copy};
  Command(kCmdSaveAs);
  EXPECT_EQ(prompter.files.back().message, "Choose a filename");
  // The dialog offers the robot's name, in the folder of its file.
  EXPECT_EQ(prompter.files.back().initial, wxString(Scratch("Gunner Two.bot")));
  Robot saved = LoadFile(copy);
  ASSERT_NE(saved.GetSource(), nullptr);
  EXPECT_EQ(std::string(saved.GetSource()), "{ edited } main: main jump");
}

TEST_F(GameTest, SaveAsCancelledWritesNothing) {
  ASSERT_TRUE(Start());
  prompter.textAnswers = {{true, "Delta"}};
  // The second file answer is empty, so Save As is cancelled. New writes nothing, so the file must
  // still be missing afterwards.
  prompter.fileAnswers = {Scratch("delta.bot"), ""};
  Command(kCmdNew);
  Command(kCmdSaveAs);
  EXPECT_FALSE(wxFileName::FileExists(Scratch("delta.bot")));
}

TEST_F(GameTest, DuplicateCopiesTheRobotAndItsTeam) {
  std::string path = MakeRobotFile("Gunner", "gunner.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {path};
  Command(kCmdOpen);
  // The team is set on the physical robot. Duplicate must carry it to the copy at index 1 while
  // the selection stays on the original at 0.
  TheArena.GetPhysicalRobot(0).SetTeam(3);
  Command(kCmdDuplicate);
  ASSERT_EQ(TheArena.GetNumRobots(), 2u);
  EXPECT_EQ(Name(TheArena.GetRobot(1)), "Gunner");
  EXPECT_EQ(TheArena.GetPhysicalRobot(1).GetTeam(), 3u);
  EXPECT_EQ(SelectedRobot, 0);
}

TEST_F(GameTest, OpenWithTheArenaFullDisablesOpen) {
  std::string path = MakeRobotFile("Gunner", "gunner.txt");
  ASSERT_TRUE(Start());
  // Opening through the tournament manager fills every slot without a file dialog. Open is then
  // forced back on, so that the command's own full-arena check is what turns it off again, without
  // asking for a file.
  for (UWord i = 0; i < TheArena.GetMaxRobots(); ++i) ASSERT_TRUE(TournamentManager.OpenRobot(path.c_str()));
  MainMenu->Enable(kCmdOpen, true);
  Command(kCmdOpen);
  EXPECT_FALSE(MainMenu->IsEnabled(kCmdOpen));
  EXPECT_TRUE(prompter.files.empty());
}

TEST_F(GameTest, CloseAsksAboutChangesAndSelectsRobotZero) {
  std::string a = MakeRobotFile("Alpha", "gunner.txt");
  std::string b = MakeRobotFile("Beta", "wanderer.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a, b};
  Command(kCmdOpen);
  Command(kCmdOpen);
  ASSERT_EQ(SelectedRobot, 1);

  // Modified: Cancel keeps it, Don't Save removes it unsaved.
  prompter.textAnswers = {{true, "Beta Changed"}};
  Command(kCmdRename);
  // Two answers for two Close commands. Cancel leaves both robots. Don't Save removes Beta without
  // writing its rename, so the file still reads "Beta".
  prompter.dialogAnswers = {PressButton(kIdCancel), PressButton(kIdDontSave)};
  Command(kCmdClose);
  EXPECT_EQ(TheArena.GetNumRobots(), 2u);
  EXPECT_EQ(prompter.dialogs.back(), "rsrcSaveFile");
  EXPECT_EQ(prompter.dialogTexts.back(),
            "Save changes to the Gantrex II document \"Beta Changed\"\nbefore closing?");
  Command(kCmdClose);
  ASSERT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_EQ(SelectedRobot, 0);
  EXPECT_EQ(Name(LoadFile(b)), "Beta");

  // Unmodified: removed without a question; the last one leaves no selection.
  size_t asked = prompter.dialogs.size();
  Command(kCmdClose);
  EXPECT_EQ(prompter.dialogs.size(), asked);
  EXPECT_EQ(TheArena.GetNumRobots(), 0u);
  EXPECT_EQ(SelectedRobot, -1);
}

TEST_F(GameTest, CloseWithSaveWritesTheFileFirst) {
  std::string a = MakeRobotFile("Alpha", "gunner.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a};
  Command(kCmdOpen);
  prompter.textAnswers = {{true, "Alpha Saved"}};
  Command(kCmdRename);
  prompter.dialogAnswers = {PressButton(kIdSave)};
  Command(kCmdClose);
  EXPECT_EQ(TheArena.GetNumRobots(), 0u);
  EXPECT_EQ(Name(LoadFile(a)), "Alpha Saved");
}

TEST_F(GameTest, RevertReloadsTheSavedFile) {
  std::string a = MakeRobotFile("Alpha", "gunner.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a};
  Command(kCmdOpen);
  prompter.textAnswers = {{true, "Changed"}};
  Command(kCmdRename);
  ASSERT_TRUE(MenuEnabled(kCmdRevert));

  // Cancel leaves the change; Revert brings back the file.
  prompter.dialogAnswers = {PressButton(kIdCancel), PressButton(kIdSave)};
  // kIdSave stands for the button that confirms the revert question in this dialog, so the second
  // Revert reloads the file.
  Command(kCmdRevert);
  EXPECT_EQ(Name(TheArena.GetRobot(0)), "Changed");
  EXPECT_EQ(prompter.dialogs.back(), "rsrcRevertQuery");
  EXPECT_EQ(
      prompter.dialogTexts.back(),
      "Are you sure you want to revert robot\nChanged to the saved version?\nAll changes will be lost.");
  Command(kCmdRevert);
  EXPECT_EQ(Name(TheArena.GetRobot(0)), "Alpha");
  EXPECT_FALSE(TheArena.GetRobot(0).IsModified());
}

TEST_F(GameTest, RevertKeepsTheRobotWhenTheFileIsGoneOrBroken) {
  std::string a = MakeRobotFile("Alpha", "gunner.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a};
  Command(kCmdOpen);
  prompter.textAnswers = {{true, "Changed"}};
  Command(kCmdRename);

  // A file that no longer loads: the robot stays as it is.
  {
    // The saved file is overwritten with text that is not a robot, so the reload inside Revert
    // fails. The robot must keep its unsaved name, and an error box must be shown.
    FILE* broken = std::fopen(a.c_str(), "w");
    ASSERT_NE(broken, nullptr);
    std::fputs("not a robot\n", broken);
    std::fclose(broken);
  }
  prompter.dialogAnswers = {PressButton(kIdSave)};
  Command(kCmdRevert);
  EXPECT_EQ(Name(TheArena.GetRobot(0)), "Changed");
  EXPECT_FALSE(prompter.ErrorTexts().empty());

  // No file at all: Revert is off.
  wxRemoveFile(a);
  // With the file removed, Revert is turned off. MenuEnabled recomputes the menu states before
  // reading, so the change is seen.
  EXPECT_FALSE(MenuEnabled(kCmdRevert));
}
