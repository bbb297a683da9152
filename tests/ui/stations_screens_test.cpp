// Pictures of the stations for a person to look at: a running battle at zoom
// 1 and 2, the drafting board, the hardware store and the icon factory.
// Written only when GX_SCREENSHOT_DIR names a folder:
//   GX_SCREENSHOT_DIR=/tmp/shots xvfb-run -a test_ui --gtest_filter='StationScreens.*'
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/stc/stc.h>

#include <cstdlib>
#include <string>

#include "core/arena/globals.h"
#include "core/tournament/tournament.h"
#include "tests/ui/stations_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/UIicon.h"
#include "ui/stations/editor.h"

using namespace stations_test;

namespace {

// Refreshes the main frame and pumps events five times, 60 ms apart, so the repaint reaches the X
// server before xwd dumps the root window to GX_SCREENSHOT_DIR/name.xwd. A non-zero exit status
// fails the test without stopping it. The variable must be set, which the test's skip guarantees.
void Shoot(const std::string& name) {
  MainFrame->Refresh();
  for (int k = 0; k < 5; ++k) {
    Pump();
    wxMilliSleep(60);
  }
  // The X server's own picture of the screen.
  std::string path = std::string(std::getenv("GX_SCREENSHOT_DIR")) + "/" + name + ".xwd";
  // The path is in single quotes so a folder name with spaces reaches xwd as one argument.
  std::string command = "xwd -silent -root -out '" + path + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// Advances up to n chronons, stopping early once GetBattleState returns zero. The arena is redrawn
// through a client DC after each chronon, so the screen shows the latest state rather than waiting
// for a paint event.
void RunChronons(int n) {
  for (int k = 0; k < n && TournamentManager.GetBattleState(); ++k) {
    TournamentManager.SimulateChronon();
    wxClientDC dc(MainFrame);
    UIArena.Redraw(dc, true);
  }
}

}  // namespace

TEST(StationScreens, BattleAndEditingStations) {
  if (std::getenv("GX_SCREENSHOT_DIR") == nullptr) GTEST_SKIP() << "set GX_SCREENSHOT_DIR to take pictures";
  ResetGame();
  // A fixed client size keeps every picture the same size from run to run. Resize must follow so
  // the arena lays itself out for it.
  MainFrame->SetClientSize(900, 680);
  UIArena.Resize();
  for (const char* file :
       {"hornet.txt", "dodger.txt", "crawler.txt", "lancer.txt", "mirage.txt", "sapper.txt"})
    AddSampleRobot(file);
  // Robots 4 and 5 of the six just added go to team 2, so the battle shows two sides.
  TheArena.GetPhysicalRobot(4).SetTeam(2);
  TheArena.GetPhysicalRobot(5).SetTeam(2);
  SelectedRobot = 2;
  // The same command both starts the battle here and stops it further down.
  wxCommandEvent start(wxEVT_MENU, kCmdStartBattle);
  MainFrame->ProcessWindowEvent(start);
  RunChronons(120);
  Shoot("battle-zoom1");
  // Zoom 2 takes effect only after Resize, and 60 more chronons draw the arena at that zoom before
  // the picture is taken.
  UIArena.zoomLevel = 2;
  UIArena.Resize();
  RunChronons(60);
  Shoot("battle-zoom2");
  // Zoom 1 is restored so the stations that follow are shown at the usual scale.
  UIArena.zoomLevel = 1;
  UIArena.Resize();
  wxCommandEvent stop(wxEVT_MENU, kCmdStartBattle);
  MainFrame->ProcessWindowEvent(stop);

  SelectedRobot = 0;
  Switch(kStationDraftingBoard);
  // The source control may not exist. When it does, seven characters starting six past "main:" are
  // selected so the picture shows a selection.
  if (DraftingBoard.sourceText != nullptr) {
    long pos = static_cast<long>(std::string(TheArena.GetRobot(0).GetSource()).find("main:"));
    DraftingBoard.SelectCode(pos + 6, 7);
  }
  Shoot("drafting-board");
  Switch(kStationHardwareStore);
  Shoot("hardware-store");
  Switch(kStationIconFactory);
  // Columns 8 to 23 and rows 10 to 21, a 16 x 12 block, are painted blue, and palette entry 30
  // becomes the current colour, so the picture shows a painted icon.
  for (int x = 8; x < 24; ++x)
    for (int y = 10; y < 22; ++y) IconFactory.pixels[x][y] = wxColour(0, 0, 204);
  IconFactory.currentColour = 30;
  Shoot("icon-factory");
  Switch(kStationArena);
  StopGame();
}
