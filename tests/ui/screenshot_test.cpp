// A picture of the main window during a battle, kept in the build folder as
// a test artefact (ui-artefacts/main_window.png) for people to look at.
#include <gtest/gtest.h>

#include <set>

#include "core/arena/globals.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"

TEST_F(GameTest, ScreenshotOfTheMainWindow) {
  std::string a = MakeRobotFile("Gunner", "gunner.txt");
  std::string b = MakeRobotFile("Wanderer", "wanderer.txt");
  std::string c = MakeRobotFile("Jumper", "jumper.txt");
  ASSERT_TRUE(Start());
  if (wxWindow* splash = wxWindow::FindWindowByName("rsrcSplash")) splash->Destroy();
  MainFrame->SetSize(0, 0, 760, 560);
  prompter.fileAnswers = {a, b, c};
  for (int i = 0; i < 3; ++i) Command(kCmdOpen);
  SelectedRobot = 1;
  Command(kCmdFast);
  Command(kCmdStartBattle);
  for (int i = 0; i < 60 && TournamentManager.GetBattleState(); ++i) {
    wxIdleEvent idle;
    MainFrame->GetEventHandler()->ProcessEvent(idle);
  }
  std::string path = ArtefactFolder() + "/main_window.png";
  ASSERT_TRUE(CaptureWindow(MainFrame, path)) << path;

  // The status panel at the right edge is drawn: not all one colour.
  wxImage image(path, wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(image.IsOk());
  wxPoint client = MainFrame->GetClientAreaOrigin();
  int panelX = image.GetWidth() - 100;
  std::set<unsigned long> colours;
  for (int y = client.y; y < image.GetHeight(); y += 3)
    colours.insert((image.GetRed(panelX, y) << 16) | (image.GetGreen(panelX, y) << 8) |
                   image.GetBlue(panelX, y));
  EXPECT_GT(colours.size(), 1u);
}
