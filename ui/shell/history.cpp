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
// The recording of each bout's start, in the order of gStatistics' bouts (an
// empty one when the game kept none).
std::vector<Recording> gRecordings;
std::vector<bool> gRecorded;
StatisticsWindow* gWindow = nullptr;  // the open window

void KeepBout(const BoutRecord& record) {
  // A single battle fought after the tournament is no bout of it.
  if (!TournamentManager.IsTournamentRunning()) return;
  const Recording* recording = CurrentBattleRecording();
  gStatistics.AddBout(record, recording != nullptr ? recording->seed : TheArena.GetSeed());
  gRecorded.push_back(recording != nullptr);
  gRecordings.push_back(recording != nullptr ? *recording : Recording());
}

}  // namespace

void BeginTournamentHistory() {
  std::vector<TournamentStatistics::Entrant> entrants;
  for (UWord i = 0; i < TournamentManager.GetRosterSize(); ++i) {
    const RosterEntry& e = TournamentManager.GetRosterEntry(i);
    entrants.push_back({e.name, e.path});
  }
  gStatistics.Begin(std::move(entrants));
  gRecordings.clear();
  gRecorded.clear();
  TournamentManager.SetBoutListener(KeepBout);
}

void ForgetTournamentHistory() {
  gStatistics.Clear();
  gRecordings.clear();
  gRecorded.clear();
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
  if (index >= gRecorded.size()) return;
  const unsigned long number = static_cast<unsigned long>(gStatistics.GetBouts()[index].number);
  if (TournamentManager.GetBattleState() || Debugger.HoldsBattle()) {
    Error("Stop the battle before replaying bout %lu.", number);
    return;
  }
  if (!gRecorded[index]) {
    Error("The game kept no recording of bout %lu.", number);
    return;
  }
  if (ShowRecording(gRecordings[index], "bout " + std::to_string(number)) && MainFrame != nullptr)
    MainFrame->Raise();
}

StatisticsWindow* GetStatisticsWindow() { return gWindow; }

const TournamentStatistics& GetTournamentHistory() { return gStatistics; }
