#include "ui/shell/history.h"

#include <wx/window.h>

#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/messages.h"
#include "core/record/recording.h"
#include "core/tournament/statistics.h"
#include "core/tournament/tournament.h"
#include "ui/session.h"
#include "ui/shell/recordings.h"
#include "ui/stations/debugger.h"
#include "ui/stations/statistics.h"

namespace {

TournamentStatistics gStatistics;

// Each bout's recording is kept so that it can be replayed. The robot files
// (some 16 KB each with their icons) are the same in every bout of a
// tournament, so each is kept once and the bouts' recordings hold an index.
struct KeptBout {
  bool have = false;
  Recording recording;            // its robots' "bot" left empty
  std::vector<std::size_t> bots;  // per robot: its file's bytes in gBots
};
std::vector<KeptBout> gKept;
std::vector<std::string> gBots;
// Recordings beyond this many bouts are not kept (about 2 KB each).
constexpr std::size_t kMostKeptBouts = 20000;

std::size_t KeepBot(const std::string& bytes) {
  for (std::size_t i = 0; i < gBots.size(); ++i)
    if (gBots[i] == bytes) return i;
  gBots.push_back(bytes);
  return gBots.size() - 1;
}

StatisticsWindow* gWindow = nullptr;  // the open window

void KeepBout(const BoutRecord& record) {
  // A single battle fought after the tournament is no bout of it.
  if (!TournamentManager.IsTournamentRunning()) return;
  const Recording* recording = CurrentBattleRecording();
  gStatistics.AddBout(record, recording != nullptr ? recording->seed : TheArena.GetSeed());
  gKept.emplace_back();
  if (recording == nullptr || gKept.size() > kMostKeptBouts) return;
  KeptBout& kept = gKept.back();
  kept.have = true;
  kept.recording = *recording;
  for (RecordedRobot& robot : kept.recording.robots) {
    kept.bots.push_back(KeepBot(robot.bot));
    std::string().swap(robot.bot);
  }
}

}  // namespace

void BeginTournamentHistory() {
  std::vector<TournamentStatistics::Entrant> entrants;
  for (UWord i = 0; i < TournamentManager.GetRosterSize(); ++i) {
    const RosterEntry& e = TournamentManager.GetRosterEntry(i);
    entrants.push_back({e.name, e.path});
  }
  gStatistics.Begin(std::move(entrants));
  gKept.clear();
  gBots.clear();
  ListenToTournament();
}

void ListenToTournament() { TournamentManager.SetBoutListener(KeepBout); }

void ForgetTournamentHistory() {
  gStatistics.Clear();
  gKept.clear();
  gBots.clear();
}

void ShowHistory() {
  if (gWindow == nullptr) {
    gWindow = new StatisticsWindow(MainFrame, gStatistics, ReplayTournamentBout);
    // Closed, or gone with the main window.
    gWindow->Bind(wxEVT_DESTROY, [](wxWindowDestroyEvent& event) {
      if (event.GetEventObject() == gWindow) gWindow = nullptr;
      event.Skip();
    });
  }
  gWindow->ShowLatest();
  gWindow->Show();
  gWindow->Raise();
}

void ReplayTournamentBout(std::size_t index) {
  if (index >= gKept.size()) return;
  const unsigned long number = static_cast<unsigned long>(gStatistics.GetBouts()[index].number);
  if (TournamentManager.GetBattleState() || Debugger.HoldsBattle()) {
    Error("Stop the battle before replaying bout %lu.", number);
    return;
  }
  if (!gKept[index].have) {
    Error("The game kept no recording of bout %lu.", number);
    return;
  }
  Recording recording = gKept[index].recording;
  for (std::size_t i = 0; i < recording.robots.size(); ++i)
    recording.robots[i].bot = gBots[gKept[index].bots[i]];
  if (ShowRecording(recording, "bout " + std::to_string(number)) && MainFrame != nullptr) MainFrame->Raise();
}

StatisticsWindow* GetStatisticsWindow() { return gWindow; }

const TournamentStatistics& GetTournamentHistory() { return gStatistics; }
