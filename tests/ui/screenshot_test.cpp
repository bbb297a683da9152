// A picture of the main window during a battle, kept in the build folder as
// a test artefact (ui-artefacts/main_window.png) for people to look at.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <set>

#include "core/arena/globals.h"
#include "core/tournament/tournament.h"
#include "game_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"

namespace {

// Saves what the screen shows of a window.
bool Capture(wxWindow* window, const std::string& path) {
  window->Raise();
  window->Refresh();
  window->Update();
  // The window must be mapped and painted before the screen shows it.
  for (int i = 0; i < 10; ++i) {
    Pump();
    wxTheApp->Yield(true);
    wxMilliSleep(20);
  }
  wxRect area = window->GetScreenRect();
  wxBitmap shot(area.GetWidth(), area.GetHeight());
  {
    wxScreenDC screen;
    wxMemoryDC memory(shot);
    memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
  }
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
  return shot.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

}  // namespace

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
  ASSERT_TRUE(Capture(MainFrame, path)) << path;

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
