/*
 * Drives every bout through the arena. StartTournament loads and vets the roster, picks the first
 * pairing and starts the first battle. After that, each SimulateChronon advances the arena one
 * chronon. Once a bout has ended and its wind-down has run out, or the time limit cut it,
 * SimulateChronon scores it with ScoreBout and hands it to the bout listener. It then starts the
 * pairing's next bout, selects the next pairing, or moves on through StartNextPhase. The
 * selections fill arena slots through OpenParticipant, which records in participants the roster
 * entry that sits in each slot, and scoring and the history queries reach the roster through that
 * mapping.
 */
#include "core/tournament/tournament.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/arena/globals.h"
#include "core/messages.h"
#include "core/view.h"

// Indexed by TournamentType, so its order must match the enum's values 0 to 6.
const char* const TypeStrings[kTournamentTypes] = {"Complete",    "Basic",  "Team",  "Testing",
                                                   "Round-Robin", "Groups", "Custom"};

cTournament TournamentManager;

namespace {

// Plain functions let the processor reach the global engine without holding a pointer to it; the
// constructor installs them.
bool HardwareLegalAnswer(const HARDWARE& hw) { return TournamentManager.IsHardwareLegal(hw); }
Word HistoryAnswer(Word what, UWord slot) { return TournamentManager.GetHistory(what, slot); }
bool TournamentRunningAnswer() { return TournamentManager.IsTournamentRunning(); }

// The names of the five tournament numbers in the refusal of a number below 1.
const char* const kNumberNames[5] = {"battles per solo round", "battles per group round",
                                     "group rounds per robot", "battles per Winners' Circle solo round",
                                     "Winners' Circle group battles"};

}  // namespace

cTournament::cTournament() {
  // The arena holds no robot yet, so clearing the history touches only the
  // roster; the arena itself may not be constructed at this point.
  ResetRoster(kSlots);
  // Only the global instance installs the answers, so no other cTournament ever redirects the
  // processor's queries to itself.
  if (this == &TournamentManager) {
    SetTournamentQueries(HardwareLegalAnswer, HistoryAnswer);
    SetTournamentRunningQuery(TournamentRunningAnswer);
  }
}

cTournament::~cTournament() {
  // The answers are removed so nothing calls into the global after it is destroyed.
  if (this == &TournamentManager) {
    SetTournamentQueries(nullptr, nullptr);
    SetTournamentRunningQuery(nullptr);
  }
}

void cTournament::ResetRoster(UWord entries) {
  // The roster never shrinks below six entries, because participants maps all six arena slots into
  // it: ResetRoster(3) still makes 6 entries, ResetRoster(9) makes 9.
  roster.assign(std::max<UWord>(entries, kSlots), RosterEntry());
  // Identity mapping, slot i reads roster entry i, which a single battle started from the arena
  // relies on.
  for (int i = 0; i < kSlots; ++i) participants[i] = static_cast<UWord>(i);
  lastBattleChronons = 0;
  timedOut = false;
  totalChronons = 0;
  boutCount = 0;
}

void cTournament::UseSeed(bool use, Word s) {
  useSeed = use;
  seed = s;
}

// --- Starting ---

bool cTournament::StartTournament(UWord count, const char* const* paths, const char* newReportPath,
                                  int newType, Word newSolo, Word newGroup, Word newRounds, Word newWcSolo,
                                  Word newWcGroup) {
  // Checked before anything changes, so this refusal leaves the previous roster and state as they
  // were.
  if (newType < 0 || newType >= kTournamentTypes) {
    Error("Unknown tournament type %d", newType);
    return false;
  }
  // Every number must be at least 1, or a phase would never end (a zero
  // groupRounds) or the report would divide by zero.
  const Word numbers[5] = {newSolo, newGroup, newRounds, newWcSolo, newWcGroup};
  for (int i = 0; i < 5; ++i) {
    if (numbers[i] < 1) {
      Error("Error: The number of %s must be at least 1", kNumberNames[i]);
      return false;
    }
  }

  // The roster is replaced: whatever ran before is over.
  running = false;
  // No battle while the roster is rebuilt; battleState returns to 0 only once the first bout
  // starts.
  battleState = 2;
  ResetRoster(count);
  UWord filled = 0;
  // One scratch Robot is reloaded per file just to read its name and hardware; the roster keeps
  // only path and name, and the file is opened again into the arena when it is selected.
  Robot scratch;
  for (UWord i = 0; i < count; ++i) {
    const char* path = paths != nullptr && paths[i] != nullptr ? paths[i] : "";
    scratch.UnloadRobot();
    if (!scratch.Load(path)) {
      Error("Unable to load robot file %s", path);
      // filled advances only for accepted robots, so skipped files leave no gap and the roster
      // stays packed from index 0.
      continue;
    }
    const char* name = scratch.GetRobotName() != nullptr ? scratch.GetRobotName() : "";
    if (!IsHardwareLegal(scratch.GetHardware())) {
      // The message names the price and the limit, and any rule broken.
      const HARDWARE& hw = scratch.GetHardware();
      // The plural texts give, for example, "price 1 point, limit 10000 points", followed by each
      // broken rule after a semicolon.
      const unsigned long price = HardwareCost(hw, 0);
      std::string why = "price " + std::to_string(price) + (price == 1 ? " point" : " points") + ", limit " +
                        std::to_string(maxPts) + (maxPts == 1 ? " point" : " points");
      for (const std::string& rule : HardwareViolations(hw, 0)) why += "; " + rule;
      Error("Robot %s has illegal or excessive hardware and is disqualified (%s)", name, why.c_str());
      continue;
    }
    roster[filled].path = path;
    roster[filled].name = name;
    ++filled;
  }
  // rosterSize counts only accepted robots; the entries beyond it stay empty.
  rosterSize = filled;
  loadFailures.clear();

  // A Team tournament treats entries 2k and 2k+1 as one team, so it needs an even count and at
  // least three teams for a group of three teams; 7 robots or 4 robots are refused here.
  if (newType == kTeam && (rosterSize < 6 || rosterSize % 2 != 0)) {
    Error("Error:Team combat requires at least 3 pairs of robots");
    return false;
  }
  if (rosterSize < 2) {
    Error("Error: Tournament roster must contain at least two robots");
    return false;
  }

  reportPath = newReportPath != nullptr ? newReportPath : "";
  report.clear();
  type = newType;
  soloBattles = newSolo;
  groupBattles = newGroup;
  groupRounds = newRounds;
  wcSoloBattles = newWcSolo;
  wcGroupBattles = newWcGroup;
  // A replayable tournament seeds the one stream before its first draw (the
  // first group of a Groups tournament).
  if (useSeed) TheArena.GetRandom().Seed(static_cast<uint32_t>(seed));

  // The history is cleared before the first selection, so that the first
  // group of a Groups tournament counts in its robots' groupsPlayed.
  ClearHistory(true);
  // first and second index the roster: in duels first is one side and second the other, and in the
  // group phase first counts the group pairings fought.
  first = 0;
  if (type == kGroups) {
    phase = kGroupPhase;
    SelectGroup();
  } else if (type == kTeam) {
    phase = kDuelPhase;
    // Teams start at even indices, so the first team duel is entries 0 and 1 against entries 2 and
    // 3.
    second = 2;
    SelectTeamDuel();
  } else {
    phase = kDuelPhase;
    second = 1;
    SelectDuel();
  }

  startTime = std::time(nullptr);
  startClock = std::chrono::steady_clock::now();
  endClock = startClock;
  tournamentChronons = 0;
  boutsFought = 0;
  running = true;
  // battleState 0 makes the next GetBattleState ask again, and it now answers 1 because running is
  // true.
  battleState = 0;
  windDown = kWindDown;
  duelNumber = 1;
  TheArena.StartBattle(false, !useSeed);
  return true;
}

// running stays false, so SimulateChronon scores this battle and returns false instead of choosing
// a next bout.
void cTournament::StartBattle(bool sameSeed) {
  windDown = kWindDown;
  tournamentChronons = 0;
  boutsFought = 0;
  phase = kDuelPhase;
  battleState = 0;
  for (int i = 0; i < kSlots; ++i) participants[i] = static_cast<UWord>(i);
  running = false;
  startClock = std::chrono::steady_clock::now();
  TheArena.StartBattle(sameSeed, true);
}

// --- One chronon ---

bool cTournament::SimulateChronon() {
  // Reset every chronon so GetBattleState computes its answer afresh; StopBattle may set 2 during
  // the arena's chronon.
  battleState = 0;
  const bool goesOn = TheArena.SimulateChronon();
  ++tournamentChronons;
  // A battle stopped during the chronon (the player answered a robot's error
  // with Yes) was scored by StopBattle: one bout, one score.
  if (battleState == 2) return false;
  // windDown counts down only once the arena reports the bout over; the bout is scored when it
  // reaches 0.
  if (!goesOn && windDown > 0) --windDown;
  const UWord chronon = TheArena.GetChronon();

  // A bout that has ended runs on for the wind-down; an undecided tournament
  // bout is cut at the time limit (a single battle has none).
  if (windDown > 0 && !(running && chronon > kTimeLimit && windDown == kWindDown)) return true;

  BoutRecord record;
  if (boutListener) {
    // The points a bout earns are what ScoreBout adds to the phase's score.
    const int scorePhase = phase >= 0 && phase < kPhases ? static_cast<int>(phase) : 0;
    record.phase = phase;
    // The arena counts from 1: the chronon after the last one fought.
    record.chronons = chronon - 1;
    for (UWord slot = 0; slot < std::min<UWord>(TheArena.GetNumRobots(), kSlots); ++slot) {
      const CPU& cpu = TheArena.GetPhysicalRobot(slot);
      BoutRecord::Fighter f;
      // A slot whose participant index lies outside the roster gets the arena robot's own name, an
      // empty path and 0 points.
      const RosterEntry* e = participants[slot] < roster.size() ? &roster[participants[slot]] : nullptr;
      const char* name = TheArena.GetRobot(slot).GetRobotName();
      f.name = e != nullptr ? e->name : name != nullptr ? name : "";
      f.path = e != nullptr ? e->path : "";
      f.team = cpu.GetTeam();
      f.killer = cpu.GetKiller();
      f.died = cpu.GetKilltime();
      // points first holds the phase score before the bout; after ScoreBout the difference is what
      // the bout earned, e.g. 7 before and 9 after give 2, a survival plus one kill.
      f.points = e != nullptr ? e->score[scorePhase] : 0;
      record.fighters.push_back(f);
    }
    ScoreBout();
    for (UWord slot = 0; slot < record.fighters.size(); ++slot)
      if (participants[slot] < roster.size())
        record.fighters[slot].points =
            roster[participants[slot]].score[scorePhase] - record.fighters[slot].points;
  } else {
    // Without a listener the bout is scored without building a record.
    ScoreBout();
  }
  // Feeds history registers 10 and 11; the arena's counter here is one more than
  // BoutRecord::chronons.
  lastBattleChronons = chronon;
  totalChronons += chronon;
  ++boutCount;
  // boutCount is the bout number inside the current pairing and restarts at each new pairing;
  // boutsFought counts from the start of the tournament or battle.
  ++boutsFought;
  if (boutListener) {
    record.number = boutsFought;
    boutListener(record);
  }
  // A single battle ends here once it is scored; false tells the caller it is over.
  if (!running) return false;

  windDown = kWindDown;
  timedOut = chronon >= kTimeLimit;

  bool phaseOver = false;
  switch (phase) {
    case kDuelPhase:
      // boutCount was just incremented, so with soloBattles 3 the pairing fights bouts 1, 2 and 3
      // before moving on.
      if (boutCount < soloBattles) {
        NextBout();
        break;
      }
      boutCount = 0;
      if (type == kTeam) {
        // Team pairs advance by two: with 8 robots, first 0 meets 2, 4 and 6, then first 2 meets 4
        // and 6, then 4 meets 6; then first becomes 6 and 6 + 2 >= 8 ends the phase after 6
        // pairings.
        second += 2;
        if (static_cast<UWord>(second) >= rosterSize) {
          first += 2;
          second = first + 2;
        }
        phaseOver = static_cast<UWord>(first) + 2 >= rosterSize;
        if (!phaseOver) {
          SelectTeamDuel();
          NextBout();
        }
      } else if (type == kTesting) {
        // first stays 0, so roster robot 0 meets each of robots 1 to rosterSize - 1 in turn.
        second += 1;
        phaseOver = static_cast<UWord>(second) >= rosterSize;
        if (!phaseOver) {
          SelectDuel();
          NextBout();
        }
      } else {
        // With 4 robots the pairs are (0,1), (0,2), (0,3), (1,2), (1,3), (2,3); after (2,3) second
        // becomes 4, first 3, and 3 + 1 >= 4 ends the phase.
        second += 1;
        if (static_cast<UWord>(second) >= rosterSize) {
          first += 1;
          second = first + 1;
        }
        phaseOver = static_cast<UWord>(first) + 1 >= rosterSize;
        if (!phaseOver) {
          SelectDuel();
          NextBout();
        }
      }
      break;
    case kGroupPhase:
      if (boutCount < groupBattles) {
        NextBout();
        break;
      }
      boutCount = 0;
      first += 1;
      // The phase fights groupRounds times rosterSize groups, each a fresh random draw; 2 rounds
      // of 10 robots make 20 groups.
      phaseOver = static_cast<UWord>(first) >= static_cast<UWord>(groupRounds) * rosterSize;
      if (!phaseOver) {
        SelectGroup();
        NextBout();
      }
      break;
    case kWinnersDuelPhase: {
      if (boutCount < wcSoloBattles) {
        NextBout();
        break;
      }
      boutCount = 0;
      second += 1;
      // Only the first six roster entries, as ranked by SortRoster, meet here, so at most 15
      // pairings; with 6 finalists the phase ends when first reaches 5.
      if (static_cast<UWord>(second) >= std::min<UWord>(rosterSize, kSlots)) {
        first += 1;
        second = first + 1;
      }
      phaseOver = static_cast<UWord>(first) >= std::min<UWord>(rosterSize - 1, kSlots - 1);
      if (!phaseOver) {
        SelectDuel();
        NextBout();
      }
      break;
    }
    case kWinnersGroupPhase:
      if (boutCount < wcGroupBattles) {
        NextBout();
        break;
      }
      boutCount = 0;
      // The Winners' Circle group is a single pairing, so the end of its last bout ends the phase.
      phaseOver = true;
      break;
    default:
      Error("Unknown tournament phase %d", static_cast<int>(phase));
      // An unknown phase ends the tournament instead of leaving it stuck.
      EndTournament();
      return false;
  }

  if (phaseOver) {
    // False only for an unknown type, after StartNextPhase has already ended the tournament.
    if (!StartNextPhase()) return false;
    // running is false here when StartNextPhase ended the tournament; unlike the error path, this
    // still returns true after a redraw.
    if (!running) {
      view::RedrawArena();
      return true;
    }
    // The arena starts the new phase's first bout itself, with a fresh seed;
    // a replayable tournament continues its one random stream instead.
    if (useSeed) NextBout();
  }
  ShowProgressTitle();
  view::RedrawArena();
  return true;
}

void cTournament::NextBout() { TheArena.StartBattle(false, false); }

// Every robot's last-bout record is cleared before any is credited, so a kill
// counts in killsLast whatever the slots of killer and victim.
void cTournament::ScoreBout() {
  // Only the first six slots are scored, matching the size of participants.
  const UWord robots = std::min<UWord>(TheArena.GetNumRobots(), kSlots);
  const int scorePhase = phase >= 0 && phase < kPhases ? static_cast<int>(phase) : 0;
  auto entryOf = [this](UWord slot) -> RosterEntry* {
    return participants[slot] < roster.size() ? &roster[participants[slot]] : nullptr;
  };
  for (UWord i = 0; i < robots; ++i) {
    if (RosterEntry* e = entryOf(i)) {
      e->killsLast = 0;
      e->survivedLast = 0;
      e->damageLast = 0;
    }
  }
  for (UWord i = 0; i < robots; ++i) {
    RosterEntry* e = entryOf(i);
    if (e == nullptr) continue;
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    if (cpu.IsAlive()) {
      e->score[scorePhase] += 1;
      e->survivedLast = 1;
      e->survivals += 1;
      e->damageLast = cpu.GetDamage();
      continue;
    }
    // A kill by another robot counts for it, even when it has died too,
    // unless both are on the same team.
    const Word killer = cpu.GetKiller();
    // killer <= 0 covers a robot still alive (0) and the negative causes, none of which credits
    // anyone.
    if (killer <= 0) continue;
    // Killers are stored as slot + 1, so 3 means slot 2; a slot beyond the arena's robots, or the
    // victim itself, earns nothing.
    const UWord k = static_cast<UWord>(killer) - 1;
    if (k >= robots || k == i) continue;
    const UWord killerTeam = TheArena.GetPhysicalRobot(k).GetTeam();
    // Team 0 counts as no team, so two team-0 robots still score kills on each other.
    if (killerTeam != 0 && killerTeam == cpu.GetTeam()) continue;
    if (RosterEntry* ke = entryOf(k)) {
      ke->score[scorePhase] += 1;
      ke->killsLast += 1;
      ke->kills += 1;
    }
  }
}

// --- Phases ---

bool cTournament::StartNextPhase() {
  switch (type) {
    case kComplete:
      switch (phase) {
        case kDuelPhase:
          phase = kGroupPhase;
          first = 0;
          SelectGroup();
          return true;
        case kGroupPhase:
          // The Winners' Circle takes the best six by duel plus group points.
          SortRoster(kBasic);
          phase = kWinnersDuelPhase;
          first = 0;
          second = 1;
          // SelectDuel increments duelNumber, so the title shows "Duel 1" for the first Winners'
          // Circle duel.
          duelNumber = 0;
          SelectDuel();
          return true;
        case kWinnersDuelPhase: {
          phase = kWinnersGroupPhase;
          first = 0;
          // The finalists are opened here directly instead of through a Select method, so
          // groupsPlayed is not counted and SelectionDone is not called.
          EmptyArena();
          const UWord finalists = std::min<UWord>(rosterSize, kSlots);
          for (UWord i = 0; i < finalists; ++i)
            if (!OpenParticipant(i)) break;
          view::RedrawArena();
          return true;
        }
        default:
          EndTournament();
          return true;
      }
    // These types go from duels to group battles and then end.
    case kBasic:
    case kTeam:
    case kTesting:
      if (phase == kDuelPhase) {
        phase = kGroupPhase;
        first = 0;
        SelectGroup();
      } else {
        EndTournament();
      }
      return true;
    case kRoundRobin:
    case kGroups:
      // Round-Robin has only duels and Groups only group battles, so their first phase change ends
      // the tournament.
      EndTournament();
      return true;
    default:
      Error("Unknown tournament type %d", static_cast<int>(type));
      EndTournament();
      return false;
  }
}

// --- Selections ---

void cTournament::EmptyArena() {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(TheArena.GetNumRobots() - 1);
}

bool cTournament::OpenParticipant(UWord index) {
  // The next free slot is the arena's robot count, so a selection fills slots in call order.
  const UWord slot = TheArena.GetNumRobots();
  if (slot >= kSlots || index >= rosterSize) return false;
  // participants is set before the open, so a failed open still records the index in that slot.
  participants[slot] = index;
  if (TheArena.OpenRobot(roster[index].path.c_str())) return true;
  const std::string& path = roster[index].path;
  // Each path is kept once, in the order of its first failure.
  if (std::find(loadFailures.begin(), loadFailures.end(), path) == loadFailures.end())
    loadFailures.push_back(path);
  return false;
}

void cTournament::SelectionDone() {
  // Only the pairing history is cleared; the phase scores and groupsPlayed carry on.
  ClearHistory(false);
  view::RedrawArena();
}

bool cTournament::SelectDuel() {
  EmptyArena();
  if (!OpenParticipant(static_cast<UWord>(first)) || !OpenParticipant(static_cast<UWord>(second)))
    return false;
  ++duelNumber;
  SelectionDone();
  return true;
}

bool cTournament::SelectTeamDuel() {
  EmptyArena();
  const UWord robots[4] = {static_cast<UWord>(first), static_cast<UWord>(first) + 1,
                           static_cast<UWord>(second), static_cast<UWord>(second) + 1};
  for (UWord r : robots)
    if (!OpenParticipant(r)) return false;
  // Slots 0 and 1 (entries first and first + 1) form team 1, slots 2 and 3 team 2.
  for (UWord slot = 0; slot < 4; ++slot) TheArena.GetPhysicalRobot(slot).SetTeam(slot < 2 ? 1 : 2);
  ++duelNumber;
  SelectionDone();
  return true;
}

// Group draws come from the arena's one generator: a draw equal to an
// earlier one of the same group is drawn again.
bool cTournament::SelectGroup() {
  EmptyArena();
  if (type == kTeam) {
    // Team t is roster entries 2t and 2t + 1.
    const UWord teams = rosterSize / 2;
    UWord chosen[3] = {0, 0, 0};
    for (int t = 0; t < 3; ++t) {
      UWord draw;
      bool repeated;
      do {
        // A repeated draw is rejected: with 4 teams, draws of 2 and then 2 again make the second
        // draw repeat until it differs; this relies on the at least three teams checked at the
        // start.
        draw = static_cast<UWord>(TheArena.GetRandom().Next()) % teams;
        repeated = std::find(chosen, chosen + t, draw) != chosen + t;
      } while (repeated);
      chosen[t] = draw;
      for (UWord member = 0; member < 2; ++member) {
        if (!OpenParticipant(2 * draw + member)) return false;
        roster[2 * draw + member].groupsPlayed += 1;
      }
    }
    // Slots 0-1 form team 1, 2-3 team 2 and 4-5 team 3.
    for (UWord slot = 0; slot < kSlots; ++slot) TheArena.GetPhysicalRobot(slot).SetTeam(slot / 2 + 1);
  } else {
    const UWord size = std::min<UWord>(rosterSize, kSlots);
    UWord chosen[kSlots] = {0, 0, 0, 0, 0, 0};
    for (UWord s = 0; s < size; ++s) {
      UWord draw = 0;
      // In a Testing tournament slot 0 is always robot 0, and its 0 is recorded in chosen, so
      // later draws exclude it.
      if (!(type == kTesting && s == 0)) {
        bool repeated;
        do {
          draw = static_cast<UWord>(TheArena.GetRandom().Next()) % rosterSize;
          repeated = std::find(chosen, chosen + s, draw) != chosen + s;
        } while (repeated);
      }
      chosen[s] = draw;
      if (!OpenParticipant(draw)) return false;
      roster[draw].groupsPlayed += 1;
    }
  }
  SelectionDone();
  return true;
}

// --- Titles and counts ---

UWord cTournament::DuelPairings() const {
  // With 8 robots: Testing 7 duels, Team 4 teams giving 6, every other type 28.
  if (type == kTesting) return rosterSize - 1;
  if (type == kTeam) return (rosterSize / 2) * (rosterSize / 2 - 1) / 2;
  return rosterSize * (rosterSize - 1) / 2;
}

void cTournament::ShowProgressTitle() const {
  char title[256];
  const long chronons = static_cast<long>(tournamentChronons);
  switch (phase) {
    case kDuelPhase:
      // boutCount + 1 is the bout about to be fought, since boutCount counts the bouts already
      // done in the pairing.
      std::snprintf(title, sizeof title, "Duel %ld of %ld: bout %ld of %ld: total chronons %ld",
                    static_cast<long>(duelNumber), static_cast<long>(DuelPairings()),
                    static_cast<long>(boutCount) + 1, static_cast<long>(soloBattles), chronons);
      break;
    case kGroupPhase:
      std::snprintf(title, sizeof title, "Group battle %ld of %ld: bout %ld of %ld: total chronons %ld",
                    static_cast<long>(first) + 1,
                    static_cast<long>(groupRounds) * static_cast<long>(rosterSize),
                    static_cast<long>(boutCount) + 1, static_cast<long>(groupBattles), chronons);
      break;
    case kWinnersDuelPhase:
      std::snprintf(
          title, sizeof title, "Winners' Circle Duel %ld of %ld: bout %ld of %ld: total chronons %ld",
          static_cast<long>(duelNumber),
          std::min<long>(static_cast<long>(rosterSize) * (static_cast<long>(rosterSize) - 1) / 2, 15),
          static_cast<long>(boutCount) + 1, static_cast<long>(wcSoloBattles), chronons);
      break;
    case kWinnersGroupPhase:
      std::snprintf(title, sizeof title, "Winners' Circle Group battle %ld of %ld: total chronons %ld",
                    static_cast<long>(boutCount) + 1, static_cast<long>(wcGroupBattles), chronons);
      break;
    default:
      return;
  }
  view::SetTitle(title);
}

UWord cTournament::GetPlannedBouts() const {
  const UWord n = rosterSize;
  // Example: Complete with 10 robots, 2 solo, 1 round, 3 group, 1 Winners' Circle solo and 1
  // Winners' Circle group bout gives 90 + 30 + 15 + 1 = 136.
  const UWord duels = UWord(soloBattles) * DuelPairings();
  const UWord groups = UWord(groupRounds) * n * UWord(groupBattles);
  const UWord finalists = std::min<UWord>(n, kSlots);
  const UWord wcDuels = finalists * (finalists - 1) / 2 * UWord(wcSoloBattles);
  switch (type) {
    case kComplete:
      return duels + groups + wcDuels + UWord(wcGroupBattles);
    case kBasic:
    case kTeam:
    case kTesting:
      return duels + groups;
    case kGroups:
      return groups;
    // Round-Robin and Custom count duels only.
    default:
      return duels;
  }
}

double cTournament::GetElapsedSeconds() const {
  // Uses the steady clock, so changes to the wall clock do not affect it; when not running it
  // measures up to endClock.
  const auto end = running ? std::chrono::steady_clock::now() : endClock;
  return std::chrono::duration<double>(end - startClock).count();
}

// --- Battles started and stopped by the arena station ---

void cTournament::StopBattle() {
  TheArena.StopBattle();
  if (running) {
    // A stopped tournament is ended and reported instead of scoring the bout.
    EndTournament();
  } else {
    // A single battle stopped by hand scores as it stands, without team rules.
    const UWord robots = std::min<UWord>(TheArena.GetNumRobots(), kSlots);
    for (UWord i = 0; i < robots; ++i) {
      CPU& cpu = TheArena.GetPhysicalRobot(i);
      if (cpu.IsAlive()) {
        roster[i].score[0] += 1;
        continue;
      }
      const Word killer = cpu.GetKiller();
      // The roster is indexed by slot directly, as StartBattle leaves slot i mapped to roster
      // entry i.
      if (killer > 0 && static_cast<UWord>(killer) - 1 < roster.size() && static_cast<UWord>(killer) - 1 != i)
        roster[static_cast<UWord>(killer) - 1].score[0] += 1;
    }
    // windDown 0 stops GetBattleState from reporting a battle still winding down.
    windDown = 0;
  }
  // If this stop came during a chronon, this battleState tells SimulateChronon the bout was
  // already scored.
  battleState = 2;
}

bool cTournament::GetBattleState() {
  // Computed once per chronon, then cached until SimulateChronon resets it; a battle is in
  // progress while the tournament runs, the arena fights or wind-down chronons remain.
  if (battleState == 0) battleState = running || TheArena.GetBattleState() || windDown != 0 ? 1 : 2;
  return battleState == 1;
}

// --- Roster changes from the main window ---

bool cTournament::AddRobot(Robot& robot) {
  const UWord a = TheArena.GetNumRobots();
  running = false;
  battleState = 2;
  // The new robot goes into arena slot a, and its roster entry is named only when both the roster
  // and the arena have room.
  if (a < roster.size() && a < TheArena.GetMaxRobots()) {
    roster[a].path = robot.GetSaveFile() != nullptr ? robot.GetSaveFile() : "";
    roster[a].name = robot.GetRobotName() != nullptr ? robot.GetRobotName() : "";
  }
  // Every score is zeroed, so single-battle scores start over after a roster change.
  ClearHistory(true);
  return TheArena.AddRobot(robot);
}

bool cTournament::OpenRobot(const char* path) {
  const UWord a = TheArena.GetNumRobots();
  running = false;
  battleState = 2;
  const bool opened = path != nullptr && TheArena.OpenRobot(path);
  if (opened && a < roster.size()) {
    const char* name = TheArena.GetRobot(a).GetRobotName();
    roster[a].path = path;
    roster[a].name = name != nullptr ? name : "";
  }
  ClearHistory(true);
  return opened;
}

void cTournament::RemoveRobot(UWord slot) {
  running = false;
  battleState = 2;
  // Only the four phase scores are cleared here, not the rest of the history as AddRobot and
  // OpenRobot do.
  for (RosterEntry& e : roster) std::fill(e.score, e.score + 4, 0u);
  TheArena.RemoveRobot(slot);
}

// --- Scores and history ---

UWord cTournament::GetScore(UWord slot) const {
  // A slot at or above rosterSize, or an out-of-range phase, reads 0.
  if (slot >= rosterSize || slot >= kSlots || participants[slot] >= roster.size()) return 0;
  if (phase < 0 || phase >= kPhases) return 0;
  return roster[participants[slot]].score[phase];
}

// Unlike GetScore, a slot equal to rosterSize still has its record (a single
// battle after a smaller tournament keeps the entries up to slot 5).
Word cTournament::GetHistory(Word what, UWord slot) const {
  if (slot > rosterSize || slot >= kSlots || participants[slot] >= roster.size()) return 0;
  const RosterEntry& e = roster[participants[slot]];
  switch (what) {
    case 1:
      // Register 1 is the bouts fought in the current pairing, the same for every slot.
      return boutCount;
    case 2:
      return e.killsLast;
    case 3:
      return e.kills;
    case 4:
      return e.survivedLast;
    case 5:
      return e.survivals;
    case 6:
      // Registers 6, 10 and 11 are the same for every slot; damageLast stays 0 for a robot that
      // did not survive, as ScoreBout sets it only for survivors.
      return timedOut ? 1 : 0;
    case 9:
      return e.damageLast;
    case 10:
      return static_cast<Word>(lastBattleChronons);
    case 11:
      return static_cast<Word>(totalChronons);
    default:
      return 0;
  }
}

void cTournament::ClearHistory(bool all) {
  for (RosterEntry& e : roster) {
    e.killsLast = 0;
    e.kills = 0;
    e.survivedLast = 0;
    e.survivals = 0;
    e.damageLast = 0;
    if (all) {
      std::fill(e.score, e.score + 4, 0u);
      e.groupsPlayed = 0;
    }
  }
  // The arena robots' own history is cleared too, so the processor and the engine start the
  // pairing from the same record.
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) TheArena.GetPhysicalRobot(i).ClearHistory();
  lastBattleChronons = 0;
  timedOut = false;
  totalChronons = 0;
  boutCount = 0;
}

bool cTournament::IsHardwareLegal(const HARDWARE& hw) const { return HardwareWithinPoints(hw, maxPts); }
