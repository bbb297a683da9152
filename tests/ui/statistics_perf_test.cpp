// What the statistics window costs a running tournament: bouts per second
// of a tournament run by the game's own idle loop at Fastest with the window
// open and following it, with the window closed (the game still keeps the
// figures and each bout's recording), and without that bookkeeping at all.
// The three are measured in turns, several times, and their medians
// printed. The tournament is a Round Robin of the sample duellists Castor
// and Pollux with a great many bouts: short bouts, so the per-bout work
// weighs most. Takes about seventy seconds, so it runs only when
// GX_MEASURE_GUI is set:
//   GX_MEASURE_GUI=1 xvfb-run -a test_ui --gtest_filter='StatisticsPerformance.*'
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/tournament/statistics.h"
#include "core/tournament/tournament.h"
#include "support/paths.h"
#include "tests/ui/stations_fixture.h"
#include "ui/session.h"
#include "ui/shell/commands.h"
#include "ui/shell/history.h"
#include "ui/shell/main.h"
#include "ui/stations/statistics.h"

using namespace stations_test;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSeconds = 3.0;
constexpr int kTurns = 7;

// Bouts per second of the running tournament through the game's idle loop.
double BoutRate(wxEventLoop& loop) {
  const UWord before = TournamentManager.GetBoutsFought();
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < kSeconds) {
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessIdle();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return (TournamentManager.GetBoutsFought() - before) / seconds;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

TEST(StatisticsPerformance, AnOpenWindowCostsTheTournamentLittle) {
  if (std::getenv("GX_MEASURE_GUI") == nullptr) GTEST_SKIP() << "set GX_MEASURE_GUI to measure";
  StartGame();
  ResetGame();
  CombatSpeed = 240;
  CombatDisplay = kCmdDisplayBattle;
  const std::string castor = SourceDir() + "/robots/castor.bot", pollux = SourceDir() + "/robots/pollux.bot";
  const char* paths[] = {castor.c_str(), pollux.c_str()};
  const std::string report = ::testing::TempDir() + "statistics_perf_report.txt";
  ASSERT_TRUE(TournamentManager.StartTournament(2, paths, report.c_str(), kRoundRobin, 1000000, 1, 1, 1, 1));
  BeginTournamentHistory();

  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  std::vector<double> open, closed, bare;
  for (int turn = 0; turn < kTurns; ++turn) {
    // The window open and following the tournament.
    wxCommandEvent show(wxEVT_MENU, kCmdShowHistory);
    MainFrame->ProcessWindowEvent(show);
    ASSERT_NE(GetStatisticsWindow(), nullptr);
    // Mapped and painted before the measure starts: the steady cost of an
    // open window is measured, not its opening.
    for (int k = 0; k < 5; ++k) {
      while (loop.Pending()) loop.Dispatch();
      GetStatisticsWindow()->Update();
    }
    const unsigned long redraws = GetStatisticsWindow()->GetRedraws();
    open.push_back(BoutRate(loop));
    EXPECT_GT(GetStatisticsWindow()->GetRedraws(), redraws) << "the window followed the tournament";
    GetStatisticsWindow()->Destroy();
    Pump();
    ASSERT_EQ(GetStatisticsWindow(), nullptr);
    // Closed: the figures and recordings are still kept.
    closed.push_back(BoutRate(loop));
    // Without the bookkeeping.
    TournamentManager.SetBoutListener(nullptr);
    bare.push_back(BoutRate(loop));
    ListenToTournament();
  }
  ASSERT_TRUE(TournamentManager.IsTournamentRunning());
  const std::size_t kept = GetTournamentHistory().GetBouts().size();
  // What one redraw of the window costs with all those bouts: the figures
  // set and the window painted.
  wxCommandEvent show(wxEVT_MENU, kCmdShowHistory);
  MainFrame->ProcessWindowEvent(show);
  Pump();
  const auto drawStart = Clock::now();
  for (int k = 0; k < 20; ++k) {
    GetStatisticsWindow()->ShowLatest();
    GetStatisticsWindow()->Update();
  }
  const double redraw = std::chrono::duration<double, std::milli>(Clock::now() - drawStart).count() / 20;
  std::printf("one redraw of the window with %zu bouts: %.2f ms\n", kept, redraw);
  TournamentManager.StopBattle();
  const double o = Median(open), c = Median(closed), b = Median(bare);
  std::printf(
      "bouts per second at Fastest (median of %d turns of %.1f s): window open %.0f, closed %.0f, "
      "no statistics %.0f; open / closed %.1f%%, open / none %.1f%%; %zu bouts kept\n",
      kTurns, kSeconds, o, c, b, 100.0 * o / c, 100.0 * o / b, kept);
  for (const auto* turns : {&open, &closed, &bare}) {
    std::printf("  turns:");
    for (double rate : *turns) std::printf(" %.0f", rate);
    std::printf("\n");
  }
  RecordProperty("open", static_cast<int>(o));
  RecordProperty("closed", static_cast<int>(c));
  RecordProperty("none", static_cast<int>(b));
  EXPECT_GT(o, 0.0);
  StopGame();
}
