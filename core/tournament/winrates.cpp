/*
 * Folds battles into per-robot standings and two square matrices, met_ and beat_, indexed
 * [robot][other], which the rate, pair and ranking queries then read. Resize must already cover
 * every robot index a battle uses, since AddBattle indexes without checks.
 */
#include "core/tournament/winrates.h"

#include <algorithm>
#include <cmath>

WinInterval WilsonInterval(long long wins, long long n) {
  WinInterval interval;
  // Zero or negative n keeps the default [0, 1] and avoids dividing by zero.
  if (n <= 0) return interval;
  // Example: 7 wins of 10 gives p 0.7, denominator 1.384, centre 0.645 and half 0.248, so about
  // [0.397, 0.892].
  const double z = 1.96, p = static_cast<double>(wins) / static_cast<double>(n), nn = static_cast<double>(n);
  const double denominator = 1 + z * z / nn;
  const double centre = (p + z * z / (2 * nn)) / denominator;
  const double half = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / denominator;
  interval.low = std::max(0.0, centre - half);
  interval.high = std::min(1.0, centre + half);
  return interval;
}

void WinTable::Resize(std::size_t robots) {
  // Each row is resized separately, so old counts stay and new cells start at 0.
  standings_.resize(robots);
  met_.resize(robots);
  beat_.resize(robots);
  for (std::size_t i = 0; i < robots; ++i) {
    met_[i].resize(robots, 0);
    beat_[i].resize(robots, 0);
  }
}

void WinTable::AddBattle(const std::vector<int>& robots, const std::vector<bool>& won,
                         const std::vector<double>& survived) {
  // A draw is a battle where no slot is marked won, including an empty won.
  const bool draw = std::find(won.begin(), won.end(), true) == won.end();
  for (std::size_t slot = 0; slot < robots.size(); ++slot) {
    const auto robot = static_cast<std::size_t>(robots[slot]);
    // Slots past the end of won count as not winning.
    const bool winner = slot < won.size() && won[slot];
    Standing& st = standings_[robot];
    ++st.battles;
    if (slot < survived.size()) st.survival += survived[slot];
    if (draw)
      ++st.draws;
    else if (winner)
      ++st.wins;
    else
      ++st.losses;
    for (std::size_t other = 0; other < robots.size(); ++other) {
      if (other == slot) continue;
      const auto o = static_cast<std::size_t>(robots[other]);
      ++met_[robot][o];
      // Co-winners only meet: if A and B won and C lost, A and B each beat C but not each other.
      if (winner && !(other < won.size() && won[other])) ++beat_[robot][o];
    }
  }
}

double WinTable::WinRate(std::size_t robot) const {
  const Standing& st = standings_[robot];
  return st.battles > 0 ? static_cast<double>(st.wins) / static_cast<double>(st.battles) : 0.0;
}

WinInterval WinTable::Interval(std::size_t robot) const {
  return WilsonInterval(standings_[robot].wins, standings_[robot].battles);
}

double WinTable::MeanSurvival(std::size_t robot) const {
  const Standing& st = standings_[robot];
  return st.battles > 0 ? st.survival / static_cast<double>(st.battles) : 0.0;
}

bool WinTable::PairRate(std::size_t a, std::size_t b, double& rate) const {
  if (a == b || met_[a][b] == 0) return false;
  rate = static_cast<double>(beat_[a][b]) / static_cast<double>(met_[a][b]);
  return true;
}

std::vector<std::size_t> WinTable::Ranked() const {
  std::vector<std::size_t> order(standings_.size());
  std::vector<double> rate(order.size()), low(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
    rate[i] = WinRate(i);
    low[i] = Interval(i).low;
  }
  // Rates are computed once outside the comparator. At equal rate, 10 of 20 ranks above 2 of 4
  // because its interval's low end is higher.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (rate[a] != rate[b]) return rate[a] > rate[b];
    if (low[a] != low[b]) return low[a] > low[b];
    return a < b;
  });
  return order;
}
