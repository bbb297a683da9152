/*
 * Accumulates tournament results bout by bout. Begin resets everything through Clear and sizes the
 * per-entrant data. AddBout maps each fighter to an entrant, decides the winning side, feeds the
 * win table and appends every entrant's running point total. Ranked orders entrants by total
 * points, then by win rate. version_ grows on every Clear and AddBout.
 */
#include "core/tournament/statistics.h"

#include <algorithm>

void TournamentStatistics::Begin(std::vector<Entrant> entrants) {
  Clear();
  entrants_ = std::move(entrants);
  table_.Resize(entrants_.size());
  points_.resize(entrants_.size());
  totals_.resize(entrants_.size(), 0);
}

void TournamentStatistics::Clear() {
  entrants_.clear();
  bouts_.clear();
  table_ = WinTable();
  points_.clear();
  totals_.clear();
  ++version_;
}

// A fighter with a path matches an entrant by path alone; one without a path matches by name among
// entrants that also have none. An unmatched fighter is appended, so the same robot under another
// path becomes a new entrant.
int TournamentStatistics::Find(const BoutRecord::Fighter& fighter) {
  for (std::size_t i = 0; i < entrants_.size(); ++i) {
    const Entrant& e = entrants_[i];
    if (!fighter.path.empty() ? e.path == fighter.path : e.path.empty() && e.name == fighter.name)
      return static_cast<int>(i);
  }
  entrants_.push_back({fighter.name, fighter.path});
  table_.Resize(entrants_.size());
  // A newcomer had no points in the bouts before.
  points_.emplace_back(bouts_.size(), 0.0);
  totals_.push_back(0);
  return static_cast<int>(entrants_.size() - 1);
}

void TournamentStatistics::AddBout(const BoutRecord& record, Word seed) {
  Bout bout;
  bout.number = record.number;
  bout.phase = record.phase;
  bout.seed = seed;
  bout.chronons = record.chronons;
  const std::size_t n = record.fighters.size();
  bout.won.assign(n, false);
  std::vector<double> survived(n, 0);
  // The side still alive: one robot, or the members of one team.
  int aliveSlot = -1;
  bool oneSide = true;
  for (std::size_t slot = 0; slot < n; ++slot) {
    const BoutRecord::Fighter& f = record.fighters[slot];
    bout.robots.push_back(Find(f));
    bout.points.push_back(f.points);
    // Chronons lived: the whole bout when not killed (killer 0), otherwise its death chronon
    // capped at the bout's length.
    survived[slot] = f.killer == 0 ? record.chronons : std::min<UWord>(f.died, record.chronons);
    if (f.killer != 0) continue;
    // A second survivor that is teamless or on another team than the first makes more than one
    // side. Example: survivors in slots 1 and 3, both on team 2, are one side.
    if (aliveSlot < 0)
      aliveSlot = static_cast<int>(slot);
    else if (f.team == 0 || f.team != record.fighters[static_cast<std::size_t>(aliveSlot)].team)
      oneSide = false;
  }
  // With no survivor or several sides, won stays all false and winner is not set, which WinnerText
  // shows as a draw. Otherwise every fighter on the surviving team is marked won, dead ones
  // included.
  if (aliveSlot >= 0 && oneSide) {
    const UWord team = record.fighters[static_cast<std::size_t>(aliveSlot)].team;
    for (std::size_t slot = 0; slot < n; ++slot)
      bout.won[slot] =
          static_cast<int>(slot) == aliveSlot || (team != 0 && record.fighters[slot].team == team);
    // The first slot marked as won.
    bout.winner = static_cast<int>(std::find(bout.won.begin(), bout.won.end(), true) - bout.won.begin());
  }
  table_.AddBattle(bout.robots, bout.won, survived);
  for (std::size_t slot = 0; slot < n; ++slot)
    totals_[static_cast<std::size_t>(bout.robots[slot])] += bout.points[slot];
  // Every entrant gets a value, including those not in this bout, so the series stay aligned by
  // bout.
  for (std::size_t e = 0; e < entrants_.size(); ++e) points_[e].push_back(totals_[e]);
  bouts_.push_back(std::move(bout));
  ++version_;
}

std::vector<std::size_t> TournamentStatistics::Ranked() const {
  std::vector<std::size_t> order(entrants_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Ties in total points go to the higher win rate; entrants equal in both keep their index order
  // because the sort is stable.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (totals_[a] != totals_[b]) return totals_[a] > totals_[b];
    return table_.WinRate(a) > table_.WinRate(b);
  });
  return order;
}

// Joins the names of all winning slots with " & ", for example "A & B"; a bout with no winner
// gives "draw".
std::string TournamentStatistics::WinnerText(const Bout& bout) const {
  std::string text;
  for (std::size_t slot = 0; slot < bout.won.size(); ++slot) {
    if (!bout.won[slot]) continue;
    if (!text.empty()) text += " & ";
    text += entrants_[static_cast<std::size_t>(bout.robots[slot])].name;
  }
  return text.empty() ? "draw" : text;
}
