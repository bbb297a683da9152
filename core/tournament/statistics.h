// The figures of one tournament, gathered bout by bout from the engine's
// BoutRecord: every robot's points after each bout, the win table (wins,
// draws, losses, Wilson intervals, the pairwise matrix) and the list of
// bouts. The game's statistics window draws them while the tournament runs
// and after it ended.
//
// A bout is won by the last robot alive, or by the last team alive (every
// member of that team wins, fallen or not); a bout with more than one side
// alive at its end, or none, is a draw. Points are those each bout earned
// (1 for surviving, 1 per kill), summed as the bouts come: a Round-Robin's
// sums are its final scores; other types scale group and Winners' Circle
// points in the report at the end.
//
// Adding a bout appends to the figures and never recomputes them, so
// keeping statistics costs a tournament next to nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/tournament/tournament.h"
#include "core/tournament/winrates.h"
#include "core/word.h"

class TournamentStatistics {
 public:
  struct Entrant {
    std::string name;
    std::string path;
  };
  struct Bout {
    UWord number = 0;
    Word phase = 0;
    Word seed = 0;  // the seed the generator was last given at the bout's start
    UWord chronons = 0;
    std::vector<int> robots;    // entrant indices, in slot order
    std::vector<bool> won;      // per slot: on the winning side
    std::vector<UWord> points;  // per slot: what the bout earned
    int winner = -1;            // slot of the first winner; -1 a draw
  };

  // A new tournament of these entrants (the roster, in order); everything
  // gathered before is forgotten.
  void Begin(std::vector<Entrant> entrants);
  // Forgets everything (no tournament).
  void Clear();
  // A bout scored at its end. A fighter not yet known (matched by file, else
  // by name) becomes a new entrant.
  void AddBout(const BoutRecord& record, Word seed);

  bool IsEmpty() const { return entrants_.empty(); }
  const std::vector<Entrant>& GetEntrants() const { return entrants_; }
  const std::vector<Bout>& GetBouts() const { return bouts_; }
  const WinTable& GetTable() const { return table_; }
  // points[e][k]: entrant e's points after bout k + 1.
  const std::vector<std::vector<double>>& GetPoints() const { return points_; }
  double GetTotal(std::size_t entrant) const { return totals_[entrant]; }
  // Entrant indices ranked by points, then by win rate, then roster order.
  std::vector<std::size_t> Ranked() const;
  // Grows by one with every change, so a view can tell it is behind.
  unsigned long GetVersion() const { return version_; }
  // The winner's text of a bout: a name, or "Team N" ... ; "draw" for none.
  std::string WinnerText(const Bout& bout) const;

 private:
  int Find(const BoutRecord::Fighter& fighter);

  std::vector<Entrant> entrants_;
  std::vector<Bout> bouts_;
  WinTable table_;
  std::vector<std::vector<double>> points_;
  std::vector<double> totals_;
  unsigned long version_ = 0;
};
