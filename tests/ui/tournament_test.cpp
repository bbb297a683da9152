// The Tournament command through its three dialogs, run in the idle loop to
// its report.
#include "core/tournament/tournament.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <fstream>
#include <sstream>

#include "core/arena/globals.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"

namespace {

// Returns an answer that writes solo into the battles-per-solo box and presses OK. The pointer is
// captured, so it must outlive the answer; string literals do.
DialogAnswer FillParams(const char* solo) {
  return [solo](wxDialog& dialog) {
    XRCCTRL(dialog, "txtBattlesPerSolo", wxTextCtrl)->SetValue(solo);
    return Press(dialog, kIdOK);
  };
}

}  // namespace

TEST_F(GameTest, TournamentRunsThroughTheThreeDialogsToItsReport) {
  std::string a = MakeRobotFile("Gunner", "gunner.txt");
  std::string b = MakeRobotFile("Jumper", "jumper.txt");
  std::string report = Scratch("report.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a};
  Command(kCmdOpen);
  SelectedRobot = 0;
  // The recorded file prompts are cleared so the checks further down count only the tournament's
  // own.
  prompter.files.clear();

  prompter.fileAnswers = {a, b, report};
  // Answers are used in order: tournament type 4, then a roster whose two Add presses take files a
  // and b, then one battle per solo. The report path is the third file answer.
  prompter.dialogAnswers = {ChooseTournamentType(4),
                            [](wxDialog& dialog) {
                              Press(dialog, kIdRosterAdd);
                              Press(dialog, kIdRosterAdd);
                              return Press(dialog, kIdRosterDone);
                            },
                            FillParams("1")};
  Command(kCmdTournament);
  // Starting a tournament leaves no robot selected.
  EXPECT_EQ(SelectedRobot, -1);
  ASSERT_EQ(prompter.dialogs.size(), 3u);
  EXPECT_EQ(prompter.dialogs[0], "rsrcTournament");
  EXPECT_EQ(prompter.dialogs[1], "rsrcDlgRoster");
  EXPECT_EQ(prompter.dialogs[2], "rsrcTournamentParams");
  ASSERT_EQ(prompter.files.size(), 3u);
  EXPECT_EQ(prompter.files[0].message, "Select a robot to add:");
  EXPECT_EQ(prompter.files[2].message, "Save tournament results as:");
  EXPECT_EQ(prompter.files[2].wildcard, "Text files (*.txt)|*.txt|All files (*.*)|*.*");
  ASSERT_TRUE(TournamentManager.IsTournamentRunning());
  EXPECT_EQ(TournamentManager.GetType(), 4);
  EXPECT_EQ(TournamentManager.GetRosterSize(), 2u);

  // The title tells of this tournament from its first bout on.
  EXPECT_EQ(MainFrame->GetTitle(), "Gantrex II: Tournament: bout 1 of 1");
  // The tournament may run at Fastest; the speed chosen before comes back.
  const long speedBefore = CombatSpeed;
  Command(kCmdFastest);
  wxString shown;
  // The next dialog is the report. If it is a ReportDialog, its text is kept for comparison with
  // the saved file.
  prompter.dialogAnswers = {[&shown](wxDialog& dialog) {
    if (ReportDialog* reportDialog = dynamic_cast<ReportDialog*>(&dialog))
      shown = reportDialog->GetReportText();
    return Press(dialog, kIdOK);
  }};
  RunBattleToEnd(100000);
  EXPECT_FALSE(TournamentManager.IsTournamentRunning());
  Pump();
  ASSERT_TRUE(wxFileName::FileExists(report));
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Gunner"), std::string::npos);
  EXPECT_NE(text.str().find("Jumper"), std::string::npos);
  EXPECT_TRUE(prompter.ErrorTexts().empty());
  // The ranked report is shown in the game.
  ASSERT_EQ(prompter.dialogs.size(), 4u);
  EXPECT_EQ(prompter.dialogs[3], "TournamentReport");
  EXPECT_EQ(shown, wxString::FromUTF8(text.str().c_str()));
  // The speed chosen before Fastest is restored once the tournament ends.
  EXPECT_EQ(CombatSpeed, speedBefore);
}

// Renaming leaves the robot unsaved, so Tournament first asks to save it. Cancel ends the command
// there: only the save dialog opens and no tournament starts.
TEST_F(GameTest, CancelledSaveQuestionEndsTheTournamentCommandFirst) {
  std::string a = MakeRobotFile("Gunner", "gunner.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a};
  Command(kCmdOpen);
  prompter.textAnswers = {{true, "Renamed"}};
  Command(kCmdRename);
  prompter.dialogAnswers = {PressButton(kIdCancel)};
  Command(kCmdTournament);
  EXPECT_EQ(SelectedRobot, -1);
  ASSERT_EQ(prompter.dialogs.size(), 1u);
  EXPECT_EQ(prompter.dialogs[0], "rsrcSaveFile");
  EXPECT_FALSE(TournamentManager.IsTournamentRunning());
}

// Cancel and the close box each end the command after its first dialog, giving 2. Choosing robots,
// finishing the empty roster, then cancelling the parameters adds three more, giving 5. With no
// Add pressed, no file was asked for.
TEST_F(GameTest, CancelledTypeOrParametersStartNothing) {
  ASSERT_TRUE(Start());
  prompter.dialogAnswers = {PressButton(kIdCancel)};
  Command(kCmdTournament);
  prompter.dialogAnswers = {CloseBox()};
  Command(kCmdTournament);
  EXPECT_EQ(prompter.dialogs.size(), 2u);
  prompter.dialogAnswers = {PressButton(kIdSelectRobots), PressButton(kIdRosterDone), PressButton(kIdCancel)};
  Command(kCmdTournament);
  EXPECT_EQ(prompter.dialogs.size(), 5u);
  EXPECT_TRUE(prompter.files.empty());
  EXPECT_FALSE(TournamentManager.IsTournamentRunning());
}
