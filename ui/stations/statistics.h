// The statistics window (Arena > Show History): the figures of the
// tournament that runs or ran last. On top, three charts: every robot's
// points after each bout (lines), the pairwise win rates (a heat map: the
// share of the bouts where the row's robot met the column's that it won),
// and each robot's win rate with its 95% Wilson interval (bars with
// whiskers). Below, the standings (points, bouts, wins, draws, losses, win
// rate, interval) and the list of bouts (number, seed, robots, winner,
// chronons); double-clicking a bout replays it in the arena.
//
// While a tournament runs the window follows it: the figures are appended
// bout by bout (TournamentStatistics), and the window looks at them four
// times a second and redraws only when a bout was added, and never more
// often than its last redraw's time allows (kRedrawSpacing), so an open
// window costs the tournament little.
#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <chrono>
#include <cstddef>
#include <functional>

#include "core/tournament/statistics.h"

class Chart;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class BoutList;

class StatisticsWindow : public wxFrame {
 public:
  // Shows `stats` (which must outlive the window); a double-click on a bout
  // calls `replay` with its index in stats.GetBouts().
  StatisticsWindow(wxWindow* parent, const TournamentStatistics& stats,
                   std::function<void(std::size_t bout)> replay);
  ~StatisticsWindow() override;

  // Shows the figures as they are now (the window's timer does this when
  // they have changed).
  void ShowLatest();
  // How often the window looks for new figures, in milliseconds.
  static constexpr int kRefreshMilliseconds = 250;
  // After a redraw that took t, the next waits at least this many times t:
  // redrawing takes at most a 1/100 share of the time, however many bouts
  // and robots there are to draw.
  static constexpr int kRedrawSpacing = 100;

  // The window's parts, for tests.
  const Chart* GetPointsChart() const { return points; }
  const Chart* GetMatrixChart() const { return matrix; }
  const Chart* GetStandingsChart() const { return standingsChart; }
  wxListCtrl* GetStandingsList() const { return standings; }
  wxListCtrl* GetBoutList() const;
  wxString GetSummary() const;
  // Times ShowLatest redrew the figures (tests check the throttle).
  unsigned long GetRedraws() const { return redraws; }
  // A double-click on row `item` of the bout list.
  void ActivateBout(long item);

 private:
  void OnTimer(wxTimerEvent& event);

  const TournamentStatistics& stats;
  std::function<void(std::size_t)> replay;
  wxStaticText* summary = nullptr;
  Chart* points = nullptr;
  Chart* matrix = nullptr;
  Chart* standingsChart = nullptr;
  wxListCtrl* standings = nullptr;
  BoutList* bouts = nullptr;
  wxTimer timer;
  unsigned long shownVersion = 0;
  bool shownRunning = false;
  std::chrono::steady_clock::time_point nextRedraw;
  unsigned long redraws = 0;
};

// The colour of the statistics' robot number `index` (the arena's slot
// colours for the first six).
wxColour EntrantColour(std::size_t index);
