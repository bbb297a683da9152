// Start-up: the main window, its menus and accelerators, the splash, the
// stations, and a start-up that fails on a missing picture.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include "core/arena/globals.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/datapath.h"
#include "ui/shell/main.h"
#include "ui/shell/menus.h"
#include "ui/stations/UIarena.h"

// Start() must leave the frame shown and set as the app's top window, the arena station current
// with UIArena as its class object, no robot selected (-1), and nothing recorded by the prompter.
TEST_F(GameTest, StartsIntoTheArenaStation) {
  ASSERT_TRUE(Start());
  ASSERT_NE(MainFrame, nullptr);
  EXPECT_TRUE(MainFrame->IsShown());
  EXPECT_EQ(MainFrame->GetTitle(), "Gantrex Generation II");
  EXPECT_EQ(wxTheApp->GetTopWindow(), MainFrame);
  EXPECT_EQ(wxTheApp->GetAppName(), "Gantrex II");
  EXPECT_EQ(wxTheApp->GetClassName(), "GantrexII");
  EXPECT_EQ(CurrentStation, kStationArena);
  EXPECT_EQ(CurrentStationClass, &UIArena);
  EXPECT_EQ(SelectedRobot, -1);
  EXPECT_TRUE(prompter.messages.empty());

  // The menus, with the Edit menu off while the arena station is current.
  ASSERT_EQ(MainMenu->GetMenuCount(), 5u);
  // Labels are compared with their mnemonic ampersands, in menu order from index 0 to 4.
  const char* titles[] = {"&File", "&Edit", "&View", "&Arena", "&Help"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(MainMenu->GetMenuLabel(i), titles[i]);
  // kEditMenu and kArenaMenu serve as top-level menu positions for IsEnabledTop.
  EXPECT_FALSE(MainMenu->IsEnabledTop(kEditMenu));
  EXPECT_TRUE(MainMenu->IsEnabledTop(kArenaMenu));
  EXPECT_TRUE(MenuChecked(kStationArena));
  EXPECT_FALSE(MenuEnabled(kCmdPreferences));
  EXPECT_FALSE(MenuEnabled(kStationRecordingStudio));
  EXPECT_FALSE(MenuEnabled(kCmdPlaySounds));
  EXPECT_FALSE(MenuEnabled(kCmdUseDebugger));
  EXPECT_TRUE(MenuEnabled(kCmdShowHistory));
  // A label carries its accelerator after a tab; the literal ampersand of "Battle & Stats" is
  // doubled so that it is not read as a mnemonic.
  EXPECT_EQ(MenuLabel(kCmdStartBattle), "&Start Battle\tAlt+B");
  EXPECT_EQ(MenuLabel(kCmdDisplayBattle), "Battle && Stats\tAlt+7");
  // Defaults of a first run: Fast, Battle & Stats, zoom 1, 551 x 390.
  EXPECT_TRUE(MenuChecked(kCmdFast));
  EXPECT_TRUE(MenuChecked(kCmdDisplayBattle));
  EXPECT_EQ(UIArena.zoomLevel, 1);
  // With no saved settings, the frame takes this 551 x 390 size.
  EXPECT_EQ(MainFrame->GetSize(), wxSize(551, 390));

  // The splash is up, without being modal.
  wxWindow* splash = wxWindow::FindWindowByName("rsrcSplash");
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->IsShown());
}

// The scan keeps only the first Alt+S entry in table order, so Save must come before any other
// Alt+S entry. Replay must appear exactly twice.
TEST_F(GameTest, AcceleratorTableHas27EntriesAndSaveWinsAltS) {
  ASSERT_EQ(kAcceleratorCount, 27u);
  int firstAltS = -1;
  for (size_t i = 0; i < kAcceleratorCount; ++i)
    if (kAccelerators[i].modifier == wxACCEL_ALT && kAccelerators[i].key == 'S' && firstAltS < 0)
      firstAltS = kAccelerators[i].command;
  EXPECT_EQ(firstAltS, kCmdSave);
  int replays = 0;
  for (size_t i = 0; i < kAcceleratorCount; ++i)
    if (kAccelerators[i].command == kCmdReplayBattle) ++replays;
  EXPECT_EQ(replays, 2);  // Ctrl+B and Ctrl+H
  // The table must also convert into a valid wxAcceleratorTable.
  EXPECT_TRUE(BuildAcceleratorTable().IsOk());
}

// The click goes straight to the handler of child 1001. Pump() then runs pending events, so a
// deferred Destroy finishes before the lookup by name.
TEST_F(GameTest, SplashGoesOnFirstClick) {
  ASSERT_TRUE(Start());
  wxWindow* splash = wxWindow::FindWindowByName("rsrcSplash");
  ASSERT_NE(splash, nullptr);
  wxCommandEvent click(wxEVT_BUTTON, 1001);
  click.SetEventObject(splash->FindWindow(1001));
  splash->FindWindow(1001)->GetEventHandler()->ProcessEvent(click);
  Pump();
  EXPECT_EQ(wxWindow::FindWindowByName("rsrcSplash"), nullptr);
}

namespace {

// A data folder holding only some of the game's files.
void CopyData(const std::string& to, std::initializer_list<const char*> names) {
  // Inside a void helper, ASSERT only returns from the helper, so the calling test goes on after a
  // failed copy; the file name goes into the failure message.
  for (const char* name : names)
    ASSERT_TRUE(wxCopyFile(GameDataFolder() + "/" + name, to + "/" + name)) << name;
}

}  // namespace

// The scratch folder holds the splash layout and all default pictures, but not the splash's own
// picture. With the data folder limited to scratch, start-up still succeeds and simply shows no
// splash.
TEST_F(GameTest, NoSplashWithoutItsPicture) {
  CopyData(scratch, {"rsrcSplash.xrc", "rsrcSaveFile.xrc", "rsrcForceSaveFile.xrc", "def0.bmp", "def1.bmp",
                     "def2.bmp", "def3.bmp", "def4.bmp", "def5.bmp", "def0s.bmp", "def1s.bmp", "def2s.bmp",
                     "def3s.bmp", "def4s.bmp", "def5s.bmp"});
  SetDataFolderOverride(scratch);
  SetDataFolderOnly(true);
  ASSERT_TRUE(Start());
  EXPECT_EQ(wxWindow::FindWindowByName("rsrcSplash"), nullptr);
  EXPECT_EQ(CurrentStation, kStationArena);
}

// With only def0.bmp present, def0s.bmp cannot be loaded. The first error names that file and the
// last is the stations error; the frame exists but stays hidden, and the arena station never
// becomes current.
TEST_F(GameTest, MissingPictureStopsStartUp) {
  CopyData(scratch, {"rsrcSaveFile.xrc", "def0.bmp"});
  SetDataFolderOverride(scratch);
  SetDataFolderOnly(true);
  EXPECT_FALSE(Start());
  std::vector<wxString> errors = prompter.ErrorTexts();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), "Error initializing stations");
  EXPECT_NE(errors.front().Find("def0s.bmp"), wxNOT_FOUND) << errors.front();
  ASSERT_NE(MainFrame, nullptr);
  EXPECT_FALSE(MainFrame->IsShown());
  EXPECT_NE(CurrentStation, kStationArena);
}

// A file in the override folder is found there first. After SetDataFolderOnly(true), even a
// missing file resolves to the override folder.
TEST_F(GameTest, DataFilesAreFoundBeforeTheWorkingFolder) {
  SetDataFolderOverride(scratch);
  ASSERT_TRUE(wxCopyFile(GameDataFolder() + "/def0.bmp", scratch + "/def0.bmp"));
  EXPECT_EQ(DataPath("def0.bmp"), scratch + "/def0.bmp");
  SetDataFolderOnly(true);
  EXPECT_EQ(DataPath("absent.bmp"), scratch + "/absent.bmp");
}
