// Win rates over many battles, as the ladder prints them and the game's
// statistics window draws them.
//
// A battle is won by the last robot (or team) alive; a battle nobody won (it
// reached its chronon limit with more than one side alive, or ended with
// none) is a draw for everyone in it. A robot's win rate is wins / battles.
// Since battles are random, the rate comes with its 95% Wilson score
// interval: the range of true win rates that the battles seen do not rule
// out. The pairwise matrix holds, for robots a and b that met, the share of
// the battles with both in which a won.
#pragma once

#include <cstddef>
#include <vector>

// The Wilson score interval of `wins` out of `n` at z = 1.96 (95%), clamped
// to [0, 1]; [0, 1] when n is 0.
struct WinInterval {
  double low = 0;
  double high = 1;
};
WinInterval WilsonInterval(long long wins, long long n);

class WinTable {
 public:
  struct Standing {
    long long battles = 0, wins = 0, draws = 0, losses = 0;
    double survival = 0;  // the chronons it survived, summed over its battles
  };

  explicit WinTable(std::size_t robots = 0) { Resize(robots); }
  // Room for `robots` robots (indices 0 .. robots - 1); what was counted stays.
  void Resize(std::size_t robots);
  std::size_t Size() const { return standings_.size(); }

  // One battle of the robots `robots` (indices, in slot order; a robot in it
  // once); `won[slot]` tells whether that slot's robot is on the winning
  // side (none: a draw), survived[slot] the chronons it lived (may be empty).
  // Every robot of the battle meets every other; a winner beats every robot
  // that did not win with it.
  void AddBattle(const std::vector<int>& robots, const std::vector<bool>& won,
                 const std::vector<double>& survived);

  const Standing& GetStanding(std::size_t robot) const { return standings_[robot]; }
  double WinRate(std::size_t robot) const;
  WinInterval Interval(std::size_t robot) const;
  double MeanSurvival(std::size_t robot) const;
  // Battles in which a and b met, and those of them that a won.
  long long Met(std::size_t a, std::size_t b) const { return met_[a][b]; }
  long long Beat(std::size_t a, std::size_t b) const { return beat_[a][b]; }
  // The share of their meetings that a won; false (rate untouched) when they
  // never met or a == b.
  bool PairRate(std::size_t a, std::size_t b, double& rate) const;
  // Robot indices ranked by win rate, then by the interval's low end, then
  // by index.
  std::vector<std::size_t> Ranked() const;

 private:
  std::vector<Standing> standings_;
  std::vector<std::vector<long long>> met_, beat_;
};
