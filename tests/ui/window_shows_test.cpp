// What the window shows: a robot no battle has placed yet shows its own
// hardware figures and is not drawn; the end of a battle names the winner;
// the drafting board's column follows the text and shows a successful
// compile; the tournament dialog's first description is laid out as the
// others are.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/xrc/xmlres.h>

#include "core/arena/globals.h"
#include "core/documents/hardware.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/dialogs.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/arenacanvas.h"
#include "ui/stations/editor.h"

namespace {

std::vector<std::string> Texts(const std::vector<StatusText>& texts) {
  std::vector<std::string> out;
  for (const StatusText& t : texts) out.push_back(t.text);
  return out;
}

}  // namespace

TEST_F(GameTest, UnplacedRobotShowsItsHardwareAndIsNotDrawn) {
  std::string a = MakeRobotFile("Alpha", "wanderer.txt");
  std::string b = MakeRobotFile("Beta", "gunner.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a};
  Command(kCmdOpen);
  HARDWARE hw = TheArena.GetRobot(0).GetHardware();
  EXPECT_FALSE(TheArena.IsPlaced(0));
  EXPECT_EQ(Texts(UIArena.RowTexts(0)),
            (std::vector<std::string>{"Alpha", "Energy: " + std::to_string(hw.energy),
                                      "Damage: " + std::to_string(hw.damage), "Points: 0"}));
  cScrolledArena::Render();
  const ArenaCanvas& frame = cScrolledArena::Frame();
  // Nothing where its processor's position (left from any earlier battle) is,
  // nor in the corner where unplaced robots used to pile up.
  const CPU& cpu = TheArena.GetPhysicalRobot(0);
  for (const std::pair<int, int>& at :
       {std::pair<int, int>(cpu.GetXPosition(), cpu.GetYPosition()), std::pair<int, int>(16, 16)})
    for (int y = at.second - 16; y < at.second + 16; ++y)
      for (int x = at.first - 16; x < at.first + 16; ++x)
        if (x >= 0 && y >= 0 && x < frame.Width() && y < frame.Height()) {
          ASSERT_EQ(frame.Pixel(x, y), colours::kWhite) << x << "," << y;
        }
  EXPECT_TRUE(BattleResultText().empty()) << "no battle yet";

  // After a battle, a robot opened since has no place either.
  Command(kCmdStartBattle);
  ASSERT_TRUE(TournamentManager.GetBattleState());
  Command(kCmdStartBattle);  // stopped by hand
  ASSERT_FALSE(TournamentManager.GetBattleState());
  ASSERT_TRUE(TheArena.IsPlaced(0));
  EXPECT_EQ(BattleResultText(), "Winner: Alpha") << "alone, it survives";
  prompter.fileAnswers = {b};
  Command(kCmdOpen);
  EXPECT_FALSE(TheArena.IsPlaced(1));
  EXPECT_EQ(Texts(UIArena.RowTexts(1))[1],
            "Energy: " + std::to_string(TheArena.GetRobot(1).GetHardware().energy));
  EXPECT_TRUE(BattleResultText().empty()) << "Beta did not fight in it";
}

TEST_F(GameTest, BattleResultNamesTheWinnerTheTeamOrADraw) {
  std::string a = MakeRobotFile("Alpha", "wanderer.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a, a, a};
  for (int i = 0; i < 3; ++i) Command(kCmdOpen);
  TournamentManager.StartBattle(false);
  ASSERT_TRUE(TournamentManager.SimulateChronon());
  TournamentManager.StopBattle();
  EXPECT_EQ(BattleResultText(), "Result: a draw") << "three alive, no teams";
  TheArena.GetPhysicalRobot(0).SetTeam(2);
  TheArena.GetPhysicalRobot(1).SetTeam(2);
  TheArena.GetPhysicalRobot(2).Kill(1);
  EXPECT_EQ(BattleResultText(), "Winner: Team 2");
  TheArena.GetPhysicalRobot(1).Kill(1);
  EXPECT_EQ(BattleResultText(), "Winner: Alpha");
  TheArena.GetPhysicalRobot(0).Kill(-1);
  EXPECT_EQ(BattleResultText(), "Result: a draw") << "none left";
  std::vector<StatusText> summary = UIArena.SummaryTexts(false);
  ASSERT_EQ(summary.size(), 3u);
  EXPECT_EQ(summary[2].text, "Result: a draw");
  EXPECT_EQ(UIArena.SummaryTexts(true).size(), 2u) << "nothing while the battle runs";
}

TEST_F(GameTest, DraftingBoardColumnFollowsTheTextAndShowsACompile) {
  std::string a = MakeRobotFile("Alpha", "wanderer.txt");
  ASSERT_TRUE(Start());
  prompter.fileAnswers = {a};
  Command(kCmdOpen);
  SelectedRobot = 0;
  Command(kStationDraftingBoard);
  ASSERT_TRUE(DraftingBoard.Exists());
  EXPECT_STREQ(TheArena.GetRobot(0).GetCodeDate(), "0");
  Command(kCmdCompile);
  EXPECT_TRUE(DraftingBoard.compiled) << "the column shows the successful compile";
  EXPECT_FALSE(DraftingBoard.codeDateMissing) << "the code date is read again";
  DraftingBoard.sourceText->AppendText("\n");
  EXPECT_FALSE(DraftingBoard.compiled) << "typing ends the sign";
}

TEST_F(GameTest, FirstTournamentDescriptionIsTheProgramsOwnText) {
  ASSERT_TRUE(Start());
  TournamentDialog dialog(MainFrame);
  ASSERT_TRUE(dialog.IsLoaded());
  const int type = XRCCTRL(dialog, "radiobox2", wxRadioBox)->GetSelection();
  EXPECT_EQ(XRCCTRL(dialog, "txtDescribe", wxStaticText)->GetLabel(), TournamentDialog::Description(type));
}
