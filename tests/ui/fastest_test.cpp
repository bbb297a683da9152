// Battles run by the game's idle loop: the same battles as without a window
// at every speed and display mode, the last frame of a battle drawn, and
// Stop heard at once while Fastest runs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/processor/cpu.h"
#include "core/tournament/tournament.h"
#include "tests/ui/stations_fixture.h"
#include "ui/session.h"
#include "ui/shell/main.h"
#include "ui/stations/UIarena.h"
#include "ui/stations/arenacanvas.h"

using namespace stations_test;

namespace {

using Clock = std::chrono::steady_clock;

// What a battle ended with: its length and every robot's fate and figures.
std::vector<long> Outcome() {
  std::vector<long> outcome{static_cast<long>(TheArena.GetChronon())};
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    for (long v : {static_cast<long>(cpu.GetKiller()), static_cast<long>(cpu.GetKilltime()),
                   static_cast<long>(cpu.GetXPosition()), static_cast<long>(cpu.GetYPosition()),
                   static_cast<long>(cpu.GetEnergy()), static_cast<long>(cpu.GetDamage())})
      outcome.push_back(v);
  }
  return outcome;
}

void Menu(int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  MainFrame->ProcessWindowEvent(command);
}

// The idle loop as the toolkit drives it: events, then an idle event.
void Turn(wxEventLoop& loop) {
  while (loop.Pending()) loop.Dispatch();
  wxTheApp->ProcessIdle();
}

void AddSixSampleRobots() {
  for (const char* file :
       {"hornet.txt", "dodger.txt", "crawler.txt", "lancer.txt", "mirage.txt", "sapper.txt"})
    AddSampleRobot(file);
}

struct Run {
  int speed;
  int display;
  const char* name;
};

class WindowBattle : public ::testing::TestWithParam<Run> {
 protected:
  void SetUp() override { ResetGame(); }
  void TearDown() override {
    if (TournamentManager.GetBattleState()) UIArena.StopBattle();
    CombatSpeed = 120;
    CombatDisplay = kCmdDisplayBattle;
  }
};

}  // namespace

// Drawing reads the battle and never changes it: the battle the window runs
// is the battle run without one, with the same seed, chronon for chronon.
TEST_P(WindowBattle, IsTheBattleRunWithoutAWindow) {
  AddSixSampleRobots();
  Menu(GetParam().speed);
  Menu(GetParam().display);
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  for (int battle = 0; battle < 2; ++battle) {
    // Each battle first without the window, then again with its seed.
    TournamentManager.StartBattle(false);
    while (TournamentManager.SimulateChronon()) {
    }
    const std::vector<long> headless = Outcome();
    Menu(kCmdReplayBattle);
    ASSERT_TRUE(TournamentManager.GetBattleState());
    for (int turns = 0; TournamentManager.GetBattleState() && turns < 100000; ++turns) Turn(loop);
    ASSERT_FALSE(TournamentManager.GetBattleState());
    EXPECT_EQ(Outcome(), headless) << "battle " << battle;
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, WindowBattle,
                         ::testing::Values(Run{kCmdFastest, kCmdDisplayBattle, "FastestBattle"},
                                           Run{kCmdFastest, kCmdDisplayNothing, "FastestNothing"},
                                           Run{kCmdFast, kCmdDisplayBattle, "FastBattle"}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           return std::string(info.param.name);
                         });

// Fastest puts the last frame of a battle off to the next idle event (another
// battle may start first); once no battle runs, that frame is drawn.
TEST(FastestFrames, TheLastFrameOfABattleIsDrawnOnceTheBattleIsOver) {
  ResetGame();
  AddSixSampleRobots();
  Menu(kCmdFastest);
  for (int display : {kCmdDisplayBattle, kCmdDisplayNothing}) {
    Menu(display);
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    Menu(kCmdStartBattle);
    for (int turns = 0; TournamentManager.GetBattleState() && turns < 100000; ++turns) Turn(loop);
    ASSERT_FALSE(TournamentManager.GetBattleState());
    Turn(loop);
    char chronons[32];
    std::snprintf(chronons, sizeof chronons, "Chronons: %4lu",
                  static_cast<unsigned long>(TheArena.GetChronon()));
    EXPECT_NE(UIArena.lastPanel.find(chronons), std::string::npos)
        << "display " << display << "; the panel shows " << UIArena.lastPanel;
    const ArenaCanvas& shown = cScrolledArena::Frame();
    const std::vector<unsigned char> drawn(shown.Data(), shown.Data() + shown.Width() * shown.Height() * 3);
    cScrolledArena::Render();
    const std::vector<unsigned char> now(shown.Data(), shown.Data() + shown.Width() * shown.Height() * 3);
    EXPECT_TRUE(drawn == now) << "display " << display << ": the arena shows an earlier chronon";
  }
  CombatSpeed = 120;
  CombatDisplay = kCmdDisplayBattle;
}

// Fastest simulates in slices of time and looks at the window between them:
// Stop is heard after one slice, however long the battle would go on.
TEST(FastestFrames, StopIsHeardWithinASlice) {
  ResetGame();
  // Robots that never fight: a battle without end.
  for (const char* name : {"Still", "Quiet"}) AddRobot(name, "loop: loop jump");
  Menu(kCmdFastest);
  Menu(kCmdDisplayBattle);
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  Menu(kCmdStartBattle);
  ASSERT_TRUE(TournamentManager.GetBattleState());
  for (int k = 0; k < 3; ++k) Turn(loop);
  const UWord ran = TheArena.GetChronon();
  EXPECT_GT(ran, 3u) << "Fastest runs many chronons per idle event";
  // The player's Stop waits in the queue while a slice runs.
  MainFrame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, kCmdStartBattle));
  const auto start = Clock::now();
  for (int k = 0; k < 2 && TournamentManager.GetBattleState(); ++k) Turn(loop);
  const double took = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(TournamentManager.GetBattleState()) << "Stop was not heard";
  EXPECT_LT(took, 1.0) << "a slice ran " << took << " s";
  CombatSpeed = 120;
}
