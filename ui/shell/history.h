// Arena > Show History: the game keeps the figures of the tournament that
// runs or ran last, bout by bout, with each bout's recording, and shows them
// in the statistics window (ui/stations/statistics.h), from which a bout is
// replayed in the arena.
#pragma once

#include <cstddef>

class StatisticsWindow;
class TournamentStatistics;

// A tournament has just started: its figures begin with its roster, and
// every bout it scores is added (with the recording of its start).
void BeginTournamentHistory();
// The bouts the tournament scores from now on are added to the figures
// (BeginTournamentHistory does this; a measurement that stopped the engine's
// bout listener resumes with it).
void ListenToTournament();
// Forgets the figures kept (the game starts without any).
void ForgetTournamentHistory();
// The menu command: opens the statistics window, or brings it to the front.
void ShowHistory();
// Replays bout `index` of the list in the arena (refused, with a message,
// while a battle runs).
void ReplayTournamentBout(std::size_t index);

// For tests: the open window (null when none) and the figures kept.
StatisticsWindow* GetStatisticsWindow();
const TournamentStatistics& GetTournamentHistory();
