// How fast the game runs a battle at Fastest with each display mode, beside
// the headless rate of the same battle without a window, in the same run.
// Takes about ten seconds, so it runs only when GX_MEASURE_GUI is set:
//   GX_MEASURE_GUI=1 xvfb-run -a test_ui --gtest_filter='StationsPerformance.*'
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/arena/globals.h"
#include "core/tournament/tournament.h"
#include "tests/ui/stations_fixture.h"
#include "ui/shell/commands.h"
#include "ui/shell/main.h"
#include "ui/shell/recordings.h"
#include "ui/stations/UIarena.h"

using namespace stations_test;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSeconds = 2.0;

void AddSixSampleRobots() {
  for (const char* file :
       {"hornet.txt", "dodger.txt", "crawler.txt", "lancer.txt", "mirage.txt", "sapper.txt"})
    AddSampleRobot(file);
}

// Chronons per second of battles run straight from the tournament engine.
double HeadlessRate() {
  UWord chronons = 0;
  auto start = Clock::now();
  TournamentManager.StartBattle(false);
  while (std::chrono::duration<double>(Clock::now() - start).count() < kSeconds) {
    ++chronons;
    if (!TournamentManager.SimulateChronon()) TournamentManager.StartBattle(false);
  }
  TournamentManager.StopBattle();
  return chronons / std::chrono::duration<double>(Clock::now() - start).count();
}

// Chronons per second of battles run by the game's own idle loop.
double GuiRate(long display) {
  CombatSpeed = 240;
  CombatDisplay = display;
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  UWord chronons = 0;
  auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < kSeconds) {
    if (!TournamentManager.GetBattleState()) {
      wxCommandEvent startBattle(wxEVT_MENU, kCmdStartBattle);
      MainFrame->ProcessWindowEvent(startBattle);
    }
    const UWord before = TournamentManager.GetTournamentChronons();
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessIdle();
    const UWord after = TournamentManager.GetTournamentChronons();
    if (after > before) chronons += after - before;
  }
  if (TournamentManager.GetBattleState()) {
    wxCommandEvent stopBattle(wxEVT_MENU, kCmdStartBattle);
    MainFrame->ProcessWindowEvent(stopBattle);
  }
  return chronons / std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

TEST(StationsPerformance, FastestKeepsUpWithTheSimulation) {
  if (std::getenv("GX_MEASURE_GUI") == nullptr) GTEST_SKIP() << "set GX_MEASURE_GUI to measure";
  ResetGame();
  AddSixSampleRobots();
  const double headless = HeadlessRate();
  const double battle = GuiRate(kCmdDisplayBattle);
  const double stats = GuiRate(kCmdDisplayStats);
  const double nothing = GuiRate(kCmdDisplayNothing);
  // What one frame costs: the status panel and the arena window, forced.
  TournamentManager.StartBattle(false);
  for (int k = 0; k < 50; ++k) TournamentManager.SimulateChronon();
  auto time = [](auto draw) {
    auto start = Clock::now();
    for (int k = 0; k < 100; ++k) draw();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 100;
  };
  const double panel = time([] {
    wxClientDC dc(MainFrame);
    UIArena.RedrawStatus(dc, true);
  });
  wxBitmap scratch(200, 600);
  wxMemoryDC mem(scratch);
  const double panelOnly = time([&] { UIArena.RedrawStatus(mem, true); });
  wxFont small(8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
  const double text30 = time([&] {
    mem.SetFont(small);
    for (int k = 0; k < 30; ++k) mem.DrawText("Energy: 120", 10, k * 10);
  });
  const double client = time([] { wxClientDC dc(MainFrame); });
  std::printf("panel into memory %.3f ms, 30 texts %.3f ms, client dc %.3f ms\n", panelOnly, text30, client);
  // What a battle start costs the recording kept for File > Save Recording.
  double capture = 0;
  for (int k = 0; k < 100; ++k) {
    TournamentManager.StartBattle(false);
    const auto start = Clock::now();
    CaptureNewBattle();
    capture += std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 100;
  }
  std::printf("a battle start's recording %.3f ms\n", capture);
  const double arena = time([] { ArenaWindow->Redraw(); });
  const double render = time([] { cScrolledArena::Render(); });
  TournamentManager.StopBattle();
  std::printf("one frame: status panel %.3f ms, arena window %.3f ms (of which the back buffer %.3f ms)\n",
              panel, arena, render);
  std::printf(
      "chronons per second at Fastest: headless %.0f, Battle & Stats %.0f (%.0f%%), Stats %.0f, Nothing "
      "%.0f\n",
      headless, battle, 100.0 * battle / headless, stats, nothing);
  RecordProperty("headless", static_cast<int>(headless));
  RecordProperty("battle_and_stats", static_cast<int>(battle));
  EXPECT_GT(battle, 0.0);
  StopGame();
}
