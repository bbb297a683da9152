// The main window's comforts: the toolbar, File > Recent Robots kept across a
// restart, the modified mark in the title, the Fit zoom.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/toolbar.h>

#include <string>

#include "core/arena/globals.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/shell/settings.h"
#include "ui/shell/toolbar.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/editor.h"

namespace {

// Each helper reads the toolbar afresh from the main frame, so it follows the frame that the
// current Start() built, including after a restart.
wxToolBar* Bar() { return MainFrame->GetToolBar(); }

// A click on a tool, as the toolbar sends it.
void Click(int id) {
  // The event carries the toolbar as its source and is processed by the toolbar itself, so it
  // travels up to the frame's handlers the way a real click would.
  wxCommandEvent event(wxEVT_TOOL, id);
  event.SetEventObject(Bar());
  Bar()->ProcessWindowEvent(event);
}

bool ToolEnabled(int id) {
  // Runs the update-UI handlers first, so the enabled state reflects the game as it is now rather
  // than as it was when the toolbar was last refreshed.
  Bar()->UpdateWindowUI();
  return Bar()->GetToolEnabled(id);
}

TEST_F(GameTest, ToolbarStartsAndStopsTheBattle) {
  const std::string path = MakeRobotFile("Gunner", "gunner.txt");
  ASSERT_TRUE(Start());
  ASSERT_NE(Bar(), nullptr);
  for (int id :
       {kCmdOpen, kCmdStartBattle, kCmdReplayBattle, kCmdZoomIn, kCmdZoomOut, kCmdZoomFit, kCmdUseDebugger})
    EXPECT_NE(Bar()->FindById(id), nullptr) << id;
  // With no robot opened, the update-UI handlers disable starting a battle and the debugger.
  EXPECT_FALSE(ToolEnabled(kCmdStartBattle)) << "no robot yet";
  EXPECT_FALSE(ToolEnabled(kCmdUseDebugger));
  prompter.fileAnswers.push_back(wxString::FromUTF8(path.c_str()));
  Click(kCmdOpen);
  ASSERT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_TRUE(ToolEnabled(kCmdStartBattle));

  // The slowest speed keeps the battle running long enough for the checks below; at a faster speed
  // it could end before they run.
  Command(kCmdSlowest);  // the battle stays in progress while the test looks
  Click(kCmdStartBattle);
  EXPECT_TRUE(TournamentManager.GetBattleState());
  // Pump lets pending events run, so the tool's help text and the menu label can switch between
  // Start and Stop before they are read.
  Pump();
  EXPECT_EQ(Bar()->GetToolShortHelp(kCmdStartBattle), "Stop the battle (Alt+B)");
  EXPECT_EQ(MenuLabel(kCmdStartBattle), "&Stop Battle\tAlt+B");
  Click(kCmdStartBattle);
  EXPECT_FALSE(TournamentManager.GetBattleState());
  Pump();
  EXPECT_EQ(Bar()->GetToolShortHelp(kCmdStartBattle), "Start the battle (Alt+B)");
  EXPECT_EQ(MenuLabel(kCmdStartBattle), "&Start Battle\tAlt+B");

  // The speed choice follows the menu and sets the speed.
  wxChoice* speed = dynamic_cast<wxChoice*>(Bar()->FindControl(kSpeedChoiceId));
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->GetStringSelection(), "Slowest");
  // SetSelection sends no event of its own, so the test builds the wxEVT_CHOICE event by hand.
  // Index 0 is the first entry; the expectations show it as Fastest, with a speed of 240.
  speed->SetSelection(0);
  wxCommandEvent chosen(wxEVT_CHOICE, kSpeedChoiceId);
  chosen.SetInt(0);
  chosen.SetEventObject(speed);
  speed->ProcessWindowEvent(chosen);
  EXPECT_EQ(CombatSpeed, 240);
  EXPECT_TRUE(MenuChecked(kCmdFastest));
}

TEST_F(GameTest, RecentRobotsAreKeptAcrossARestart) {
  const std::string first = MakeRobotFile("First", "gunner.txt");
  const std::string second = MakeRobotFile("Second", "wanderer.txt");
  ASSERT_TRUE(Start());
  ASSERT_NE(RecentRobots, nullptr);
  EXPECT_EQ(RecentRobots->GetCount(), 0u);
  for (const std::string& path : {first, second}) {
    prompter.fileAnswers.push_back(wxString::FromUTF8(path.c_str()));
    Command(kCmdOpen);
  }
  ASSERT_EQ(RecentRobots->GetCount(), 2u);
  EXPECT_EQ(RecentRobots->GetHistoryFile(0), wxString::FromUTF8(second.c_str())) << "newest first";
  // Stop and then EmptyArena leave nothing in memory, so the list seen after the next Start can
  // only come from the saved settings.
  Stop();
  EmptyArena();

  ASSERT_TRUE(Start());
  ASSERT_NE(RecentRobots, nullptr);
  ASSERT_EQ(RecentRobots->GetCount(), 2u);
  EXPECT_EQ(RecentRobots->GetHistoryFile(0), wxString::FromUTF8(second.c_str()));
  EXPECT_EQ(RecentRobots->GetHistoryFile(1), wxString::FromUTF8(first.c_str()));
  // The menu lists them.
  wxMenuItem* recent = MainMenu->FindItem(kMenuRecent);
  ASSERT_NE(recent, nullptr);
  ASSERT_NE(recent->GetSubMenu(), nullptr);
  EXPECT_EQ(recent->GetSubMenu()->GetMenuItemCount(), 2u);
  // wxID_FILE2 is the second history entry. After the restart the order is [second, first], so it
  // opens First.
  EXPECT_TRUE(MenuEnabled(wxID_FILE2));
  // Choosing one opens it.
  Command(wxID_FILE2);
  ASSERT_EQ(TheArena.GetNumRobots(), 1u);
  EXPECT_STREQ(TheArena.GetRobot(0).GetRobotName(), "First");
  EXPECT_EQ(RecentRobots->GetHistoryFile(0), wxString::FromUTF8(first.c_str())) << "moved to the top";
  // A file that is gone says so and leaves the list.
  ASSERT_TRUE(wxRemoveFile(wxString::FromUTF8(second.c_str())));
  Command(wxID_FILE2);
  EXPECT_EQ(TheArena.GetNumRobots(), 1u);
  ASSERT_EQ(prompter.ErrorTexts().size(), 1u);
  EXPECT_TRUE(prompter.ErrorTexts()[0].EndsWith("no longer exists.")) << prompter.ErrorTexts()[0];
  EXPECT_EQ(RecentRobots->GetCount(), 1u);
}

TEST_F(GameTest, TheTitleMarksAModifiedRobot) {
  const std::string path = MakeRobotFile("Marked", "gunner.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers.push_back(wxString::FromUTF8(path.c_str()));
  Command(kCmdOpen);
  Pump();
  EXPECT_EQ(MainFrame->GetTitle(), "Gantrex Generation II");
  // This queued answer plays the player confirming the rename dialog with "Renamed". The rename
  // marks the robot as modified, and the save below clears the mark.
  prompter.textAnswers.push_back({true, "Renamed"});
  Command(kCmdRename);
  Pump();
  EXPECT_EQ(MainFrame->GetTitle(), "* Gantrex Generation II");
  Command(kCmdSave);
  Pump();
  EXPECT_EQ(MainFrame->GetTitle(), "Gantrex Generation II");
}

TEST_F(GameTest, FitZoomFillsTheRoomAndIsKept) {
  ASSERT_TRUE(Start());
  // An 800x600 client area leaves room for the 300-unit-high arena at a factor above 1.5, but
  // never above 2 (300 × 2 = 600).
  MainFrame->SetClientSize(800, 600);
  Pump();
  Command(kCmdZoomFit);
  EXPECT_TRUE(MenuChecked(kCmdZoomFit));
  const double scale = UIArena.Scale();
  EXPECT_GT(scale, 1.5);
  EXPECT_LE(300 * scale, 600);
  ASSERT_NE(ArenaWindow, nullptr);
  // The 1 pixel of slack allows for rounding the scaled height down to whole pixels.
  EXPECT_GE(ArenaWindow->GetClientSize().GetHeight(), static_cast<int>(300 * scale) - 1);
  // Zoom In leaves Fit from the whole factor shown.
  Command(kCmdZoomIn);
  EXPECT_FALSE(UIArena.fitZoom);
  // Zoom In starts from the whole part of the fitted factor. For example, a scale of 1.9 gives int
  // 1, and Zoom In makes it 2.
  EXPECT_EQ(UIArena.zoomLevel, static_cast<int>(scale) + 1);
  // Fit is chosen again before the restart, so the restart check shows that Fit itself is kept,
  // not just the last whole zoom level.
  Command(kCmdZoomFit);
  Stop();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(UIArena.fitZoom);
}

TEST_F(GameTest, SettingsDialogAppliesAndKeepsTheSettings) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(MenuEnabled(kCmdPreferences)) << "the old item stays as it was";
  EXPECT_TRUE(MenuEnabled(kCmdSettings));
  // Cancel changes nothing.
  prompter.dialogAnswers.push_back([](wxDialog& dialog) {
    dynamic_cast<SettingsDialog&>(dialog).speed->SetSelection(5);
    return static_cast<int>(wxID_CANCEL);
  });
  Command(kCmdSettings);
  EXPECT_EQ(CombatSpeed, 120);
  prompter.dialogAnswers.push_back([](wxDialog& dialog) {
    SettingsDialog& settings = dynamic_cast<SettingsDialog&>(dialog);
    EXPECT_EQ(settings.speed->GetStringSelection(), "Fast") << "shows the settings in force";
    EXPECT_EQ(settings.fontSize->GetValue(), 8);
    EXPECT_TRUE(settings.autoCheck->GetValue());
    // Speed index 5 becomes a CombatSpeed of 2 with Slowest checked, and display index 1 becomes
    // kCmdDisplayStats, as the checks below confirm.
    settings.speed->SetSelection(5);
    settings.display->SetSelection(1);
    settings.zoom->SetValue(3);
    settings.fontSize->SetValue(12);
    settings.autoCheck->SetValue(false);
    return static_cast<int>(wxID_OK);
  });
  Command(kCmdSettings);
  EXPECT_EQ(CombatSpeed, 2);
  EXPECT_TRUE(MenuChecked(kCmdSlowest));
  EXPECT_EQ(CombatDisplay, kCmdDisplayStats);
  EXPECT_EQ(UIArena.zoomLevel, 3);
  EXPECT_EQ(DraftingBoard.fontSize, 12);
  EXPECT_FALSE(DraftingBoard.autoCheck);
  Stop();

  ASSERT_TRUE(Start());
  EXPECT_EQ(CombatSpeed, 2);
  EXPECT_EQ(CombatDisplay, kCmdDisplayStats);
  EXPECT_EQ(UIArena.zoomLevel, 3);
  EXPECT_EQ(DraftingBoard.fontSize, 12);
  EXPECT_FALSE(DraftingBoard.autoCheck);
  // The drafting board's text takes the size.
  const std::string path = MakeRobotFile("Sized", "gunner.txt");
  prompter.fileAnswers.push_back(wxString::FromUTF8(path.c_str()));
  Command(kCmdOpen);
  Command(kStationDraftingBoard);
  ASSERT_TRUE(DraftingBoard.Exists());
  EXPECT_EQ(DraftingBoard.sourceText->StyleGetSize(SourceView::kStyleOperator), 12);
  Command(kStationArena);
  // Back to the defaults for the tests that follow.
  DraftingBoard.SetFontSize(8);
  DraftingBoard.autoCheck = true;
}

}  // namespace
