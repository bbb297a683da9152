// The menus' enabling and check rules across stations, and the commands
// that have no robot to act on.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>

#include <map>

#include "core/arena/globals.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/datapath.h"
#include "ui/shell/main.h"
#include "ui/stations/editor.h"

// Adds OpenOne to the game fixture, so that a test can start with exactly one robot loaded.
class MenuTest : public GameTest {
 protected:
  // Makes a robot file, starts the game and queues its path as the next file answer, so that
  // kCmdOpen's file prompt picks it without a dialog; the opened robot must land in slot 0 and be
  // selected.
  void OpenOne() {
    std::string path = MakeRobotFile("Gunner", "gunner.txt");
    ASSERT_TRUE(Start());
    // Queued before the command, since the open command asks the prompter for its path while it
    // runs.
    prompter.fileAnswers = {path};
    Command(kCmdOpen);
    ASSERT_EQ(SelectedRobot, 0);
  }
};

TEST_F(MenuTest, WithoutRobotsOnlyTheArenaCommandsWork) {
  ASSERT_TRUE(Start());
  // With no robot loaded, every command and station that acts on a robot is off, and so is
  // starting a battle or setting a team.
  for (int id :
       {kCmdSave, kCmdSaveAs, kCmdDuplicate, kCmdRevert, kCmdClose, kCmdRename, kStationDraftingBoard,
        kStationHardwareStore, kStationIconFactory, kCmdStartBattle, kCmdSetTeam})
    EXPECT_FALSE(MenuEnabled(id)) << id;
  // Commands on the arena or the game as a whole stay on with an empty arena.
  for (int id :
       {kCmdNew, kCmdOpen, kCmdZoomIn, kCmdTournament, kCmdSetMaxPoints, kCmdAbout, kCmdExit, kCmdHelp})
    EXPECT_TRUE(MenuEnabled(id)) << id;
  // Commands whose items are off do nothing, however they arrive.
  Command(kStationDraftingBoard);
  // Sent straight through Command rather than picked from the menu: the station must still be the
  // arena afterwards and no battle may have started.
  Command(kCmdReplayBattle);
  EXPECT_EQ(CurrentStation, kStationArena);
  EXPECT_FALSE(TheArena.GetBattleState());
}

// Alt and a letter opens a menu and a letter picks its item: two items of one
// menu with the same letter cannot both be reached that way.
TEST_F(MenuTest, AccessKeysAreUniqueWithinEachMenu) {
  ASSERT_TRUE(Start());
  for (size_t top = 0; top < MainMenu->GetMenuCount(); ++top) {
    std::map<wxChar, wxString> taken;
    for (const wxMenuItem* item : MainMenu->GetMenu(top)->GetMenuItems()) {
      // The accelerator after the tab is cut off, so "Save &As...\tCtrl+Shift+S" is checked as
      // "Save &As...".
      const wxString label = item->GetItemLabel().BeforeFirst('\t');
      // Stops one short of the end so that label[i + 1] always exists; a doubled "&&" is a literal
      // ampersand and is skipped over, not counted as a key.
      for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
          ++i;
          continue;
        }
        // Lower-cased, so "&Save" and "&size" count as the same key 's'.
        const wxChar key = wxTolower(label[i + 1]);
        // emplace fails on a key already taken; the message then names both labels, since
        // taken[key] still holds the first one.
        EXPECT_TRUE(taken.emplace(key, label).second)
            << MainMenu->GetMenuLabelText(top) << ": " << label << " and " << taken[key];
        // Only the first marked letter of a label is its access key.
        break;
      }
    }
  }
}

TEST_F(MenuTest, StationsSwitchTheirMenus) {
  OpenOne();
  EXPECT_TRUE(MenuEnabled(kStationDraftingBoard));
  EXPECT_TRUE(MenuEnabled(kCmdSetTeam));

  // The hardware store turns off the Arena and Edit top menus, together with the file commands
  // that add or close robots.
  Command(kStationHardwareStore);
  EXPECT_EQ(CurrentStation, kStationHardwareStore);
  EXPECT_TRUE(MenuChecked(kStationHardwareStore));
  EXPECT_FALSE(MenuChecked(kStationArena));
  EXPECT_FALSE(MainMenu->IsEnabledTop(kArenaMenu));
  EXPECT_FALSE(MainMenu->IsEnabledTop(kEditMenu));
  EXPECT_FALSE(MenuEnabled(kCmdNew));
  EXPECT_FALSE(MenuEnabled(kCmdClose));

  // The icon factory turns Edit back on for Cut, Copy and Clear only: Select All and Compile
  // belong to the drafting board's text.
  Command(kStationIconFactory);
  EXPECT_TRUE(MainMenu->IsEnabledTop(kEditMenu));
  for (int id : {kCmdCut, kCmdCopy, kCmdClear}) EXPECT_TRUE(MenuEnabled(id)) << id;
  EXPECT_FALSE(MenuEnabled(kCmdSelectAll));
  EXPECT_FALSE(MenuEnabled(kCmdCompile));

  Command(kStationArena);
  EXPECT_EQ(CurrentStation, kStationArena);
  EXPECT_TRUE(MainMenu->IsEnabledTop(kArenaMenu));
  EXPECT_FALSE(MainMenu->IsEnabledTop(kEditMenu));
}

TEST_F(MenuTest, EditMenuFollowsTheDraftingBoardsText) {
  OpenOne();
  Command(kStationDraftingBoard);
  ASSERT_EQ(CurrentStation, kStationDraftingBoard);
  EXPECT_TRUE(MainMenu->IsEnabledTop(kEditMenu));
  EXPECT_FALSE(MainMenu->IsEnabledTop(kArenaMenu));
  wxStyledTextCtrl* text = DraftingBoard.sourceText;
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(MenuEnabled(kCmdSelectAll));
  EXPECT_TRUE(MenuEnabled(kCmdCompile));
  EXPECT_FALSE(MenuEnabled(kCmdRedo));
  EXPECT_FALSE(MenuEnabled(kCmdUndo));
  EXPECT_FALSE(MenuEnabled(kCmdSave));

  // Nothing selected: no Cut, Copy, Clear or Count Instructions.
  text->SetSelection(0, 0);
  for (int id : {kCmdCut, kCmdCopy, kCmdClear, kCmdCountInstructions}) EXPECT_FALSE(MenuEnabled(id)) << id;

  // An edit: Undo and Save come on.
  text->AppendText("\n{ more }");
  EXPECT_TRUE(MenuEnabled(kCmdUndo));
  EXPECT_TRUE(MenuEnabled(kCmdSave));

  // Select All, then Count Instructions counts the whole program.
  Command(kCmdSelectAll);
  for (int id : {kCmdCut, kCmdCopy, kCmdClear, kCmdCountInstructions}) EXPECT_TRUE(MenuEnabled(id)) << id;
  Command(kCmdCountInstructions);
  // The count is reported in a single "Note" message; only the wording around the number is
  // checked.
  std::vector<wxString> notes = prompter.Captions("Note");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_TRUE(notes[0].StartsWith("Selected code is ")) << notes[0];
  EXPECT_TRUE(notes[0].EndsWith(" instructions long")) << notes[0];

  // Compile puts the text into the robot and stamps the code date.
  Command(kCmdCompile);
  EXPECT_TRUE(prompter.ErrorTexts().empty());
  EXPECT_NE(std::string(TheArena.GetRobot(0).GetCodeDate()), "0");
  EXPECT_NE(std::string(TheArena.GetRobot(0).GetSource()).find("{ more }"), std::string::npos);

  // Clear removes the selection; Undo brings it back.
  Command(kCmdClear);
  EXPECT_TRUE(text->GetText().empty());
  Command(kCmdUndo);
  EXPECT_FALSE(text->GetText().empty());
}

TEST_F(MenuTest, DisplaySpeedTeamAndMaxPoints) {
  OpenOne();
  Command(kCmdDisplayNothing);
  EXPECT_TRUE(MenuChecked(kCmdDisplayNothing));
  EXPECT_FALSE(MenuChecked(kCmdDisplayBattle));
  EXPECT_EQ(CombatDisplay, 6163);
  // Each speed command sets CombatSpeed to its paired value and checks its own item.
  const std::pair<int, long> speeds[] = {{kCmdFastest, 240}, {kCmdFast, 120},  {kCmdNormal, 60},
                                         {kCmdSlow, 30},     {kCmdSlower, 12}, {kCmdSlowest, 2}};
  for (const auto& speed : speeds) {
    Command(speed.first);
    EXPECT_EQ(CombatSpeed, speed.second);
    EXPECT_TRUE(MenuChecked(speed.first));
  }

  // The first answer serves the first Set Team, whose surrounding spaces are accepted ("  7"
  // becomes 7). The second Set Team gets "seven", which is refused, and then a cancel.
  prompter.textAnswers = {{true, "  7"}, {true, "seven"}, {false, ""}};
  Command(kCmdSetTeam);
  EXPECT_EQ(prompter.texts.back().caption, "Robot Team");
  // The prompt is filled with the robot's current team, 0.
  EXPECT_EQ(prompter.texts.back().value, "0");
  EXPECT_EQ(TheArena.GetPhysicalRobot(0).GetTeam(), 7u);
  // What is not a team number is refused with a message and asked again
  // (here cancelled): the robot keeps its team.
  Command(kCmdSetTeam);
  EXPECT_EQ(TheArena.GetPhysicalRobot(0).GetTeam(), 7u);
  ASSERT_EQ(prompter.ErrorTexts().size(), 1u);
  EXPECT_EQ(prompter.ErrorTexts()[0], "A team number is a whole number from 0 (no team) to 4294967295.");
  // The repeated prompt is filled with the refused text, not the team.
  EXPECT_EQ(prompter.texts.back().value, "seven");
  // Refused: letters, empty text, trailing letters, a sign, and 4294967296, one past the largest
  // team number.
  for (const char* refused : {"abc", "", "12abc", "-1", "4294967296"}) {
    prompter.textAnswers = {{true, refused}, {true, " 0 "}};
    Command(kCmdSetTeam);
    // texts[size - 2] is this round's first prompt, filled with 7 from the round before; " 0 "
    // then passes with its spaces trimmed.
    EXPECT_EQ(prompter.texts[prompter.texts.size() - 2].value, "7") << refused;
    EXPECT_EQ(TheArena.GetPhysicalRobot(0).GetTeam(), 0u) << refused;
    // Puts the team back to 7, so that the next round's first prompt can again be checked against
    // it.
    prompter.textAnswers = {{true, "7"}};
    Command(kCmdSetTeam);
  }
  prompter.textAnswers = {{true, "4294967295"}};
  Command(kCmdSetTeam);
  EXPECT_EQ(TheArena.GetPhysicalRobot(0).GetTeam(), 4294967295u);

  // The first Set Max Points stores 150; in the second, cancelled, the "999" is ignored.
  prompter.textAnswers = {{true, "150"}, {false, "999"}};
  Command(kCmdSetMaxPoints);
  EXPECT_EQ(prompter.texts.back().caption, "Hardware Limits");
  // Filled with the limit in force before the change.
  EXPECT_EQ(prompter.texts.back().value, "10000");
  Command(kCmdSetMaxPoints);  // cancelled
  EXPECT_EQ(prompter.texts.back().value, "150");
}

TEST_F(MenuTest, UnknownCommandIsReported) {
  ASSERT_TRUE(Start());
  // An id that no command handles is reported as an error box with an OK button and an error icon.
  Command(6099);
  std::vector<wxString> errors = prompter.ErrorTexts();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Impossible menu item 6099 selected");
  EXPECT_EQ(prompter.messages[0].style, wxOK | wxICON_ERROR);
}

TEST_F(MenuTest, AboutShowsItsBox) {
  ASSERT_TRUE(Start());
  // The queued answer closes the About box; dialogs records the box's resource name.
  prompter.dialogAnswers = {PressButton(109)};
  Command(kCmdAbout);
  ASSERT_EQ(prompter.dialogs.size(), 1u);
  EXPECT_EQ(prompter.dialogs[0], "rsrcAbout");
}

TEST_F(MenuTest, StatusPanelClicksSelectRobots) {
  OpenOne();
  wxSize client = MainFrame->GetClientSize();
  // Sends a left-button press straight to the frame's handler at client coordinates, as a click
  // there would.
  auto click = [&](int x, int y) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.m_x = x;
    down.m_y = y;
    down.SetEventObject(MainFrame);
    MainFrame->GetEventHandler()->ProcessEvent(down);
  };
  click(client.GetWidth() - 100, 60);  // row 1: no robot there
  // A click on an empty row clears the selection instead of keeping it.
  EXPECT_EQ(SelectedRobot, -1);
  click(client.GetWidth() - 100, 10);  // row 0
  EXPECT_EQ(SelectedRobot, 0);
  click(client.GetWidth() - 250, 60);  // left of the panel: not the shell's
  EXPECT_EQ(SelectedRobot, 0);
}

TEST_F(MenuTest, HelpOpensTheHelpBook) {
  ASSERT_TRUE(Start());
  ASSERT_NE(HelpController, nullptr);
  Command(kCmdHelp);
  EXPECT_TRUE(prompter.ErrorTexts().empty());
  wxFrame* frame = HelpController->GetFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsShown());
  // Closes the help frame; Pump lets the toolkit handle the close before the test ends.
  HelpController->Quit();
  Pump();
}

TEST_F(MenuTest, HelpWithoutABookSaysSo) {
  // Only these images are copied into scratch, so the data folder holds no help book.
  for (const char* name : {"def0.bmp", "def1.bmp", "def2.bmp", "def3.bmp", "def4.bmp", "def5.bmp",
                           "def0s.bmp", "def1s.bmp", "def2s.bmp", "def3s.bmp", "def4s.bmp", "def5s.bmp"})
    ASSERT_TRUE(wxCopyFile(GameDataFolder() + "/" + name, scratch + "/" + name));
  SetDataFolderOverride(scratch);
  // The game looks in scratch alone, so Start still succeeds but Help finds no book.
  SetDataFolderOnly(true);
  ASSERT_TRUE(Start());
  Command(kCmdHelp);
  std::vector<wxString> errors = prompter.ErrorTexts();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "The help book could not be opened.");
}
