// Closing the main window: preferences written first, one save question per
// modified robot, a refused close keeps the window; preferences read back on
// the next start, with stored values outside the menu's choices replaced.
#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/file.h>
#include <wx/filename.h>

#include <cstdlib>

#include "core/arena/globals.h"
#include "core/documents/robot.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/shell/prefs.h"
#include "ui/stations/UIarena.h"

namespace {

// Reads one key from the store the game writes. The start value -12345 comes back when the key is
// absent, so a preference that was never written fails every expectation instead of passing as 0.
long Stored(const PrefKey& key) {
  wxConfig config(prefs::kStore);
  long value = -12345;
  config.Read(key.path, &value);
  return value;
}

// GetRobotName can return null, and building a std::string from null is undefined, so null is
// turned into an empty name first.
std::string Name(const Robot& robot) { return robot.GetRobotName() != nullptr ? robot.GetRobotName() : ""; }

}  // namespace

class CloseTest : public GameTest {
 protected:
  // Two robots from files, both renamed (so both have unsaved changes).
  void OpenTwoModified() {
    a = MakeRobotFile("Alpha", "gunner.txt");
    b = MakeRobotFile("Beta", "wanderer.txt");
    ASSERT_TRUE(Start());
    prompter.fileAnswers = {a, b};
    Command(kCmdOpen);
    Command(kCmdOpen);
    // Each rename changes the selected robot. After the two opens the first rename hits robot 1,
    // Beta, and then robot 0 is selected for Alpha. Both robots are left modified, and the new
    // names appear in the save questions.
    prompter.textAnswers = {{true, "Beta 2"}};
    Command(kCmdRename);  // robot 1
    SelectedRobot = 0;
    prompter.textAnswers = {{true, "Alpha 2"}};
    Command(kCmdRename);
  }
  std::string a, b;
};

TEST_F(CloseTest, CancelOnTheFirstQuestionStillAsksTheSecondAndKeepsTheWindow) {
  OpenTwoModified();
  // The speed is changed just before Exit so that the stored value can show the preferences were
  // written even though the close is cancelled.
  CombatSpeed = 30;
  // Cancel answers the question about Alpha 2, yet a second question about Beta 2 is still asked,
  // so two dialogs are recorded. The window then stays open.
  prompter.dialogAnswers = {PressButton(kIdCancel), PressButton(kIdDontSave)};
  Command(kCmdExit);
  Pump();
  ASSERT_EQ(prompter.dialogs.size(), 2u);
  EXPECT_EQ(prompter.dialogs[0], "rsrcSaveFile");
  EXPECT_EQ(prompter.dialogTexts[0], "Save changes to the Gantrex II document \"Alpha 2\"\nbefore quitting?");
  EXPECT_EQ(prompter.dialogTexts[1], "Save changes to the Gantrex II document \"Beta 2\"\nbefore quitting?");
  ASSERT_NE(MainFrame, nullptr);
  EXPECT_TRUE(MainFrame->IsShown());
  EXPECT_EQ(CurrentStation, kStationArena);
  // The preferences were written before the questions.
  EXPECT_EQ(Stored(prefs::kSpeed), 30);
}

TEST_F(CloseTest, SaveAndDontSaveThenTheWindowCloses) {
  OpenTwoModified();
  // Save writes the new name into Alpha's file. Don't Save leaves Beta's file with its first name,
  // which the reloads below check.
  prompter.dialogAnswers = {PressButton(kIdSave), PressButton(kIdDontSave)};
  Command(kCmdExit);
  Pump();
  EXPECT_EQ(MainFrame, nullptr);
  EXPECT_EQ(CurrentStation, kNoStation);
  EXPECT_EQ(CurrentStationClass, nullptr);
  Robot first, second;
  ASSERT_TRUE(first.Load(a.c_str()));
  ASSERT_TRUE(second.Load(b.c_str()));
  EXPECT_EQ(Name(first), "Alpha 2");
  EXPECT_EQ(Name(second), "Beta");
}

TEST_F(CloseTest, ForcedCloseOffersNoCancel) {
  OpenTwoModified();
  bool hadCancel = true;
  // The first answer records whether the forced dialog has a Cancel button and then presses Save.
  // The second answer closes the next question with its close box.
  prompter.dialogAnswers = {[&](wxDialog& dialog) {
                              hadCancel = dialog.FindWindow(kIdCancel) != nullptr;
                              return Press(dialog, kIdSave);
                            },
                            CloseBox()};
  // Close(true) forces the close, so the questions come from rsrcForceSaveFile rather than
  // rsrcSaveFile.
  MainFrame->Close(true);
  // The stations let go of their windows before the frame goes.
  CurrentStation = kNoStation;
  CurrentStationClass->Deinit();
  CurrentStationClass = nullptr;
  Pump();
  EXPECT_EQ(MainFrame, nullptr);
  EXPECT_FALSE(hadCancel);
  ASSERT_EQ(prompter.dialogs.size(), 2u);
  EXPECT_EQ(prompter.dialogs[0], "rsrcForceSaveFile");
  Robot first;
  ASSERT_TRUE(first.Load(a.c_str()));
  EXPECT_EQ(Name(first), "Alpha 2");
}

TEST_F(GameTest, PreferencesWrittenOnCloseAreReadOnTheNextStart) {
  ASSERT_TRUE(Start());
  // The size, speed, display and zoom set here are the values expected in the store after Stop and
  // again after the second Start.
  MainFrame->SetSize(40, 50, 700, 500);
  Command(kCmdSlowest);
  Command(kCmdDisplayStats);
  Command(kCmdZoomIn);
  Command(kCmdZoomIn);
  Stop();
  EXPECT_EQ(Stored(prefs::kSpeed), 2);
  EXPECT_EQ(Stored(prefs::kDisplay), 6162);
  EXPECT_EQ(Stored(prefs::kZoom), 3);
  EXPECT_EQ(Stored(prefs::kWidth), 700);
  EXPECT_EQ(Stored(prefs::kHeight), 500);

  ASSERT_TRUE(Start());
  EXPECT_TRUE(MenuChecked(kCmdSlowest));
  EXPECT_FALSE(MenuChecked(kCmdFast));
  EXPECT_TRUE(MenuChecked(kCmdDisplayStats));
  EXPECT_EQ(CombatSpeed, 2);
  EXPECT_EQ(UIArena.zoomLevel, 3);
  EXPECT_EQ(MainFrame->GetSize(), wxSize(700, 500));
  EXPECT_EQ(MainFrame->GetPosition(), wxPoint(40, 50));
}

TEST_F(GameTest, StoredValuesOutsideTheChoicesFallBackToTheDefaults) {
  {
    // The block destroys and flushes this config before Start opens the same store.
    wxConfig config(prefs::kStore);
    config.Write(prefs::kSpeed.path, 0L);
    config.Write(prefs::kDisplay.path, 7000L);
    config.Write(prefs::kZoom.path, 0L);
    config.Write(prefs::kWindowX.path, 50000L);
    config.Write(prefs::kWindowY.path, 50000L);
    config.Write(prefs::kWidth.path, 120L);
    config.Write(prefs::kHeight.path, 90L);
    config.Flush();
  }
  // Each value outside the choices falls back. Speed 0 becomes 120, display 7000 becomes 6161,
  // zoom 0 becomes 1, 120x90 becomes 551x390, and the far-off position is not kept.
  ASSERT_TRUE(Start());
  EXPECT_EQ(CombatSpeed, 120);
  EXPECT_EQ(CombatDisplay, 6161);
  EXPECT_EQ(UIArena.zoomLevel, 1);
  EXPECT_EQ(MainFrame->GetSize(), wxSize(551, 390));
  EXPECT_LT(MainFrame->GetPosition().x, 5000);
}

TEST(Preferences, ChecksKeepOnlyTheMenusChoices) {
  struct Case {
    long speed, display, zoom, width, height;
    long wantSpeed, wantDisplay, wantZoom, wantWidth;
  };
  // Each row is an input and its expected result. In the third row, width 499 falls under 500 and
  // the width becomes 551. In the fourth row, width 800 with height 299 also becomes 551, so width
  // and height are checked as a pair.
  const Case cases[] = {
      {240, 6163, 8, 800, 600, 240, 6163, 8, 800},  // all valid
      {2, 6161, 1, 500, 300, 2, 6161, 1, 500},      // the smallest valid
      {0, 6160, 0, 499, 600, 120, 6161, 1, 551},    // just outside
      {59, 6164, 9, 800, 299, 120, 6161, 1, 551},  {-120, -1, -3, -551, -390, 120, 6161, 1, 551},
  };
  for (const Case& c : cases) {
    Preferences in;
    in.speed = c.speed;
    in.display = c.display;
    in.zoom = c.zoom;
    in.width = c.width;
    in.height = c.height;
    Preferences out = CheckPreferences(in);
    EXPECT_EQ(out.speed, c.wantSpeed) << c.speed;
    EXPECT_EQ(out.display, c.wantDisplay) << c.display;
    EXPECT_EQ(out.zoom, c.wantZoom) << c.zoom;
    EXPECT_EQ(out.width, c.wantWidth) << c.width << "x" << c.height;
  }
}

TEST_F(GameTest, ZoomStaysWithinOneToEight) {
  ASSERT_TRUE(Start());
  // At zoom 1 Zoom Out is disabled, and sending the command anyway leaves the level at 1.
  EXPECT_FALSE(MenuEnabled(kCmdZoomOut));
  Command(kCmdZoomOut);
  EXPECT_EQ(UIArena.zoomLevel, 1);
  // Twelve steps are more than the range holds, so the level must stop at kMaxZoom.
  for (int i = 0; i < 12; ++i) Command(kCmdZoomIn);
  EXPECT_EQ(UIArena.zoomLevel, prefs::kMaxZoom);
  EXPECT_TRUE(MenuEnabled(kCmdZoomOut));
  Command(kCmdZoomOut);
  EXPECT_EQ(UIArena.zoomLevel, prefs::kMaxZoom - 1);
}

// The store is a file of the XDG configuration folder; preferences an older
// version kept in ~/.Gantrex2 are taken over, and the folder is made when it
// is missing.
TEST_F(GameTest, PreferencesLiveInTheXdgConfigurationFolder) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  ASSERT_NE(xdg, nullptr);
  ASSERT_NE(home, nullptr);
  const wxString file = wxString(xdg) + "/Gantrex2.conf";
  const wxString former = wxString(home) + "/.Gantrex2";
  EXPECT_EQ(PreferencesFile(), file.ToStdString());

  // The store and the whole configuration folder are removed so that Start must take over the
  // former file and Stop must create the folder again.
  wxRemoveFile(file);
  wxFileName::Rmdir(xdg, wxPATH_RMDIR_RECURSIVE);
  {
    wxFile old(former, wxFile::write);
    // The former file is written with an [arena] section. Its speed 30 and zoom 2 must come back
    // after Start.
    ASSERT_TRUE(old.Write("[arena]\nspeed=30\nzoomlevel=2\n"));
  }
  ASSERT_TRUE(Start());
  EXPECT_EQ(CombatSpeed, 30);
  EXPECT_EQ(UIArena.zoomLevel, 2);
  Command(kCmdSlowest);
  Stop();
  EXPECT_TRUE(wxFileName::FileExists(file));
  EXPECT_EQ(Stored(prefs::kSpeed), 2);
  EXPECT_EQ(Stored(prefs::kZoom), 2);
  // The former file is left as it was, and no longer read.
  ASSERT_TRUE(Start());
  EXPECT_EQ(CombatSpeed, 2);
  // The former file is removed so that a later Start in the same home, after the store has been
  // deleted, does not take these values over again.
  wxRemoveFile(former);
}
