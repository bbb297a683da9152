// Work that must not be lost and scores that must not be doubled: quitting
// with text typed on the drafting board or pixels painted in the icon factory
// asks first; Enter in a save or revert question gives the safe answer; a
// robot error answered Yes scores its bout once.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/stc/stc.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <fstream>
#include <sstream>

#include "core/arena/globals.h"
#include "core/documents/robot.h"
#include "core/messages.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/stations/UIicon.h"
#include "ui/stations/editor.h"

namespace {

DialogAnswer Enter() {
  return [](wxDialog& dialog) { return PressKey(dialog, WXK_RETURN); };
}

std::string SourceOf(const std::string& path) {
  Robot robot;
  EXPECT_TRUE(robot.Load(path.c_str())) << path;
  return robot.GetSource() != nullptr ? robot.GetSource() : "";
}

}  // namespace

class LostWorkTest : public GameTest {
 protected:
  void OpenOne() {
    path = MakeRobotFile("Keeper", "wanderer.txt");
    ASSERT_TRUE(Start());
    prompter.fileAnswers = {path};
    Command(kCmdOpen);
    ASSERT_EQ(TheArena.GetNumRobots(), 1u);
    SelectedRobot = 0;
    ASSERT_FALSE(TheArena.GetRobot(0).IsModified());
  }
  std::string path;
};

TEST_F(LostWorkTest, QuitWithUnsavedDraftingBoardTextAsksAndSaves) {
  OpenOne();
  const std::string before = SourceOf(path);
  Command(kStationDraftingBoard);
  ASSERT_TRUE(DraftingBoard.Exists());
  DraftingBoard.sourceText->AppendText("{ typed }\n");
  EXPECT_TRUE(MenuEnabled(kCmdSave));
  // Cancel: the game stays, with the text.
  prompter.dialogAnswers = {PressButton(kIdCancel)};
  Command(kCmdExit);
  Pump();
  ASSERT_EQ(prompter.dialogs.size(), 1u);
  EXPECT_EQ(prompter.dialogTexts[0], "Save changes to the Gantrex II document \"Keeper\"\nbefore quitting?");
  ASSERT_NE(MainFrame, nullptr);
  EXPECT_EQ(CurrentStation, kStationDraftingBoard);
  EXPECT_EQ(SourceOf(path), before);
  // Save: the file holds the typed text.
  prompter.dialogAnswers = {PressButton(kIdSave)};
  Command(kCmdExit);
  Pump();
  EXPECT_EQ(MainFrame, nullptr);
  EXPECT_EQ(SourceOf(path), before + "{ typed }\n");
}

TEST_F(LostWorkTest, CloseBoxWithUnpaintedIconAsks) {
  OpenOne();
  Command(kStationIconFactory);
  ASSERT_GT(IconFactory.cellSize, 0);
  wxMouseEvent click(wxEVT_LEFT_DOWN);
  click.m_x = IconFactory.gridLeft + IconFactory.cellSize / 2 + 1;
  click.m_y = IconFactory.gridTop + IconFactory.cellSize / 2 + 1;
  click.m_leftDown = true;
  IconFactory.currentColour = 215;  // black
  IconFactory.Click(click);
  ASSERT_TRUE(IconFactory.modified);
  EXPECT_TRUE(MenuEnabled(kCmdSave)) << "painted pixels are unsaved work";
  prompter.dialogAnswers = {PressButton(kIdSave)};
  MainFrame->Close(false);  // the window's close box
  // The stations let go of their windows before the frame goes.
  CurrentStation = kNoStation;
  CurrentStationClass->Deinit();
  CurrentStationClass = nullptr;
  Pump();
  EXPECT_EQ(MainFrame, nullptr);
  ASSERT_EQ(prompter.dialogs.size(), 1u);
  EXPECT_EQ(prompter.dialogs[0], "rsrcSaveFile");
  Robot saved;
  ASSERT_TRUE(saved.Load(path.c_str()));
  ASSERT_EQ(saved.GetNumIcons(), 1);
  EXPECT_EQ(saved.GetIcon(0)[0], 0);
}

TEST_F(LostWorkTest, QuitWithoutChangesAsksNothing) {
  OpenOne();
  Command(kStationHardwareStore);
  Command(kStationDraftingBoard);
  Command(kCmdExit);
  Pump();
  EXPECT_TRUE(prompter.dialogs.empty());
  EXPECT_EQ(MainFrame, nullptr);
}

TEST_F(LostWorkTest, EnterInTheSaveQuestionsKeepsTheRobotsChanges) {
  OpenOne();
  prompter.textAnswers = {{true, "Keeper 2"}};
  Command(kCmdRename);
  // Close: Enter saves, then the robot leaves the arena.
  prompter.dialogAnswers = {Enter()};
  Command(kCmdClose);
  EXPECT_EQ(TheArena.GetNumRobots(), 0u);
  Robot saved;
  ASSERT_TRUE(saved.Load(path.c_str()));
  EXPECT_STREQ(saved.GetRobotName(), "Keeper 2");

  // Revert: Enter cancels.
  prompter.fileAnswers = {path};
  Command(kCmdOpen);
  SelectedRobot = 0;
  prompter.textAnswers = {{true, "Keeper 3"}};
  Command(kCmdRename);
  prompter.dialogAnswers = {Enter()};
  Command(kCmdRevert);
  EXPECT_STREQ(TheArena.GetRobot(0).GetRobotName(), "Keeper 3");

  // Quit (the forced question too): Enter saves.
  for (const char* resource : {"rsrcSaveFile", "rsrcForceSaveFile"}) {
    ButtonDialog dialog(MainFrame, resource);
    EXPECT_EQ(PressKey(dialog, WXK_RETURN), kIdSave) << resource;
    ButtonDialog again(MainFrame, resource);
    EXPECT_EQ(PressKey(again, WXK_NUMPAD_ENTER), kIdSave) << resource;
  }
  prompter.dialogAnswers = {Enter()};
  Command(kCmdExit);
  Pump();
  EXPECT_EQ(MainFrame, nullptr);
  Robot quit;
  ASSERT_TRUE(quit.Load(path.c_str()));
  EXPECT_STREQ(quit.GetRobotName(), "Keeper 3");
}

TEST_F(LostWorkTest, TheSafeButtonIsTheDefaultAndHasTheFocusWhenShown) {
  OpenOne();
  struct Case {
    const char* resource;
    int safe;
  };
  for (Case c : {Case{"rsrcSaveFile", kIdSave}, Case{"rsrcForceSaveFile", kIdSave},
                 Case{"rsrcRevertQuery", kIdCancel}}) {
    ButtonDialog dialog(MainFrame, c.resource);
    ASSERT_TRUE(dialog.IsLoaded());
    ASSERT_NE(dialog.GetDefaultItem(), nullptr) << c.resource;
    EXPECT_EQ(dialog.GetDefaultItem()->GetId(), c.safe) << c.resource;
    // Shown modally by the toolkit: the focus is on the safe button.
    SetPrompter(nullptr);
    int focused = -1;
    wxTheApp->CallAfter([&dialog, &focused] {
      wxWindow* focus = wxWindow::FindFocus();
      focused = focus != nullptr ? focus->GetId() : -2;
      PressKey(dialog, WXK_RETURN);
    });
    EXPECT_EQ(CurrentPrompter().Modal(dialog), c.safe) << c.resource;
    SetPrompter(&prompter);
    EXPECT_EQ(focused, c.safe) << c.resource;
  }
  // A button the player moved the focus to answers Enter with itself.
  SetPrompter(nullptr);
  ButtonDialog dialog(MainFrame, "rsrcSaveFile");
  wxTheApp->CallAfter([&dialog] {
    dialog.FindWindow(kIdDontSave)->SetFocus();
    PressKey(dialog, WXK_RETURN);
  });
  EXPECT_EQ(CurrentPrompter().Modal(dialog), kIdDontSave);
  SetPrompter(&prompter);
}

namespace {

// Runs idle events until the battle is no longer in progress (at most about
// two seconds: the slowest speed runs two chronons a second).
void IdleUntilStopped() {
  wxStopWatch watch;
  while (TournamentManager.GetBattleState() && watch.Time() < 2000) {
    wxIdleEvent idle;
    MainFrame->GetEventHandler()->ProcessEvent(idle);
    wxMilliSleep(1);
  }
}

}  // namespace

TEST_F(GameTest, GoToErrorYesScoresTheBoutOnce) {
  std::string failing = Scratch("failing.txt");
  {
    std::ofstream out(failing);
    out << "main: 5 drop drop main jump\n";
  }
  Robot robot;
  {
    std::ifstream in(failing);
    std::stringstream source;
    source << in.rdbuf();
    robot.SetSource(source.str().c_str());
  }
  ASSERT_TRUE(robot.Compile());
  std::string a = MakeRobotFile("Alpha", "wanderer.txt");
  std::string b = MakeRobotFile("Beta", "wanderer.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a, b};
  Command(kCmdOpen);
  Command(kCmdOpen);
  robot.SetRobotName("Faulty");
  HARDWARE hardware;
  DefaultHardware(hardware);
  robot.SetHardware(hardware);
  ASSERT_TRUE(TournamentManager.AddRobot(robot));

  for (long speed : {kCmdFastest, kCmdFast, kCmdSlowest}) {
    SCOPED_TRACE(speed);
    Command(kStationArena);
    Command(static_cast<int>(speed));
    const UWord before[3] = {TournamentManager.GetScore(0), TournamentManager.GetScore(1),
                             TournamentManager.GetScore(2)};
    prompter.messageAnswers = {wxID_YES};
    Command(kCmdStartBattle);
    IdleUntilStopped();
    ASSERT_FALSE(TournamentManager.GetBattleState());
    ASSERT_EQ(CurrentStation, kStationDraftingBoard);
    EXPECT_EQ(TheArena.GetChronon(), 2u) << "the battle stopped in its first chronon";
    // The survivors get one point each; the robot that failed, none.
    EXPECT_EQ(TournamentManager.GetScore(0), before[0] + 1);
    EXPECT_EQ(TournamentManager.GetScore(1), before[1] + 1);
    EXPECT_EQ(TournamentManager.GetScore(2), before[2]);
    EXPECT_EQ(MenuLabel(kCmdStartBattle), "&Start Battle\tAlt+B");
  }
}

TEST_F(GameTest, BattleStoppedInsideAChrononIsScoredOnceByTheTournament) {
  // The core on its own: a host that stops the battle from inside a robot's
  // turn (as an answer to its error) has it scored by the stop only.
  std::string a = MakeRobotFile("Alpha", "wanderer.txt");
  std::string b = MakeRobotFile("Divider", "divider.txt");
  ASSERT_TRUE(TournamentManager.OpenRobot(a.c_str()));
  ASSERT_TRUE(TournamentManager.OpenRobot(b.c_str()));

  class StopInside : public MessageSink {
   public:
    void RobotError(const std::string&, int, Word) override {
      ++errors;
      TournamentManager.StopBattle();
    }
    int errors = 0;
  } sink;
  MessageSink* previous = SetMessageSink(&sink);
  TournamentManager.StartBattle(false);
  bool goesOn = true;
  for (int i = 0; i < 10 && goesOn; ++i) goesOn = TournamentManager.SimulateChronon();
  SetMessageSink(previous);
  ASSERT_EQ(sink.errors, 1);
  EXPECT_FALSE(goesOn) << "a stopped battle does not go on";
  EXPECT_FALSE(TournamentManager.GetBattleState());
  // Both were alive when the battle was stopped.
  EXPECT_EQ(TournamentManager.GetScore(0), 1u);
  EXPECT_EQ(TournamentManager.GetScore(1), 1u);
}
