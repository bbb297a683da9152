// The end of a tournament: team sharing, the scaling of group and Winners'
// Circle points, the ranking and the report file.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "core/messages.h"
#include "core/tournament/tournament.h"
#include "core/view.h"

namespace {

void Appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Appendf(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(length) + 1);
    std::vsnprintf(&out[old], static_cast<std::size_t>(length) + 1, format, again);
    out.resize(old + static_cast<std::size_t>(length));
  }
  va_end(again);
}

// Scores are unsigned in the record and printed as signed 32-bit numbers.
long Signed(UWord score) { return static_cast<long>(static_cast<Word>(score)); }

}  // namespace

UWord cTournament::ScoreKey(const RosterEntry& e, Word keyType) {
  switch (keyType) {
    case kComplete:
      return e.score[kDuelPhase] + e.score[kGroupPhase] + e.score[kWinnersDuelPhase] +
             e.score[kWinnersGroupPhase];
    case kBasic:
    case kTeam:
      return e.score[kDuelPhase] + e.score[kGroupPhase];
    case kRoundRobin:
      return e.score[kDuelPhase];
    case kGroups:
      return e.score[kGroupPhase];
    default:
      return 0;
  }
}

int CompareScores(const void* a, const void* b) {
  const Word keyType = TournamentManager.GetType();
  const UWord ka = cTournament::ScoreKey(*static_cast<const RosterEntry*>(a), keyType);
  const UWord kb = cTournament::ScoreKey(*static_cast<const RosterEntry*>(b), keyType);
  if (ka > kb) return -1;
  if (ka < kb) return 1;
  return 0;
}

// Highest key first. Entries with equal keys keep their roster order, so a
// tournament replayed from the same seed ranks the same way everywhere.
void cTournament::SortRoster(Word keyType) {
  const UWord used = std::min<UWord>(rosterSize, static_cast<UWord>(roster.size()));
  std::stable_sort(roster.begin(), roster.begin() + used,
                   [keyType](const RosterEntry& a, const RosterEntry& b) {
                     return ScoreKey(a, keyType) > ScoreKey(b, keyType);
                   });
}

void cTournament::EndTournament() {
  running = false;
  endTime = std::time(nullptr);
  endClock = std::chrono::steady_clock::now();
  battleState = 2;
  const UWord n = std::min<UWord>(rosterSize, static_cast<UWord>(roster.size()));

  // Team mates share their points.
  if (type == kTeam) {
    for (UWord i = 0; i + 1 < n; i += 2) {
      for (int s = 0; s < 2; ++s) {
        const UWord shared = roster[i].score[s] + roster[i + 1].score[s];
        roster[i].score[s] = shared;
        roster[i + 1].score[s] = shared;
      }
    }
  }

  // Group and Winners' Circle points are brought to the scale of a robot that
  // fought all its n - 1 duels of soloBattles bouts. Unsigned 32-bit
  // arithmetic with truncating division, as the record holds it; a divisor
  // that comes to 0 leaves the score as it is.
  const UWord scale = (n - 1) * static_cast<UWord>(soloBattles);
  for (UWord i = 0; i < n; ++i) {
    RosterEntry& e = roster[i];
    const UWord groupBouts = e.groupsPlayed * static_cast<UWord>(groupBattles);
    if (groupBouts != 0) e.score[kGroupPhase] = scale * e.score[kGroupPhase] / groupBouts;
    const UWord wcDuelBouts = static_cast<UWord>(wcSoloBattles) * std::min<UWord>(n - 1, 5);
    if (wcSoloBattles != 0 && wcDuelBouts != 0)
      e.score[kWinnersDuelPhase] = scale * e.score[kWinnersDuelPhase] / wcDuelBouts;
    if (wcGroupBattles != 0)
      e.score[kWinnersGroupPhase] = scale * e.score[kWinnersGroupPhase] / static_cast<UWord>(wcGroupBattles);
  }

  if (type != kTesting && type != kCustom) SortRoster(type);

  report = FormatReport();
  reportWritten = false;
  std::FILE* file = std::fopen(reportPath.c_str(), "w");
  if (file == nullptr) {
    Error("Unable to create the tournament report %s", reportPath.c_str());
  } else {
    bool written = std::fwrite(report.data(), 1, report.size(), file) == report.size();
    if (std::fclose(file) != 0) written = false;
    if (!written) Error("Unable to write the tournament report %s", reportPath.c_str());
    reportWritten = written;
  }
  view::SetTitle("Tournament Complete");
}

std::string cTournament::FormatReport() const {
  std::string out;
  const char* typeName = type >= 0 && type < kTournamentTypes ? TypeStrings[type] : "Unknown";
  const char* ended = std::ctime(&endTime);
  Appendf(out, "%s Tournament finished on %s", typeName, ended != nullptr ? ended : "\n");

  // The whole seconds the tournament took by the steady clock, and the rate
  // as those seconds give it, so that the line agrees with itself. A
  // tournament of less than a second shows 0 seconds and the rate of its
  // measured time.
  const double elapsed = std::chrono::duration<double>(endClock - startClock).count();
  const double seconds = elapsed > 0 ? std::floor(elapsed) : 0.0;
  const double rate = seconds >= 1  ? static_cast<double>(tournamentChronons) / seconds
                      : elapsed > 0 ? static_cast<double>(tournamentChronons) / elapsed
                                    : 0.0;
  Appendf(out, "Total %ld chronons simulated in %.0f seconds (%.2f chronons/sec)\n",
          static_cast<long>(tournamentChronons), seconds, rate);
  out += "\n\n";

  const UWord n = std::min<UWord>(rosterSize, static_cast<UWord>(roster.size()));
  switch (type) {
    case kComplete:
      out += "Robot Name                 Solo Score  Group Score Total WC Solo  WC Group Final\n";
      for (UWord i = 0; i < n; ++i) {
        const RosterEntry& e = roster[i];
        const UWord total = e.score[kDuelPhase] + e.score[kGroupPhase];
        Appendf(out, "%-26s %-11ld %-11ld %-5ld", VisibleText(e.name).c_str(), Signed(e.score[kDuelPhase]),
                Signed(e.score[kGroupPhase]), Signed(total));
        if (i < kSlots)
          Appendf(out, " %-8ld %-8ld %-ld\n", Signed(e.score[kWinnersDuelPhase]),
                  Signed(e.score[kWinnersGroupPhase]),
                  Signed(total + e.score[kWinnersDuelPhase] + e.score[kWinnersGroupPhase]));
        else
          out += "\n";
      }
      break;
    case kBasic:
    case kTesting:
      out += "Robot Name                 Solo Score  Group Score Total\n";
      for (UWord i = 0; i < n; ++i) {
        const RosterEntry& e = roster[i];
        Appendf(out, "%-26s %-11ld %-11ld %-ld\n", VisibleText(e.name).c_str(), Signed(e.score[kDuelPhase]),
                Signed(e.score[kGroupPhase]), Signed(e.score[kDuelPhase] + e.score[kGroupPhase]));
      }
      break;
    case kTeam:
      out += "Robot Name                 Duel Score  Group Score Total\n";
      for (UWord i = 0; i < n; ++i) {
        const RosterEntry& e = roster[i];
        Appendf(out, "%-26s %-11ld %-11ld %-5ld\n", VisibleText(e.name).c_str(), Signed(e.score[kDuelPhase]),
                Signed(e.score[kGroupPhase]), Signed(e.score[kDuelPhase] + e.score[kGroupPhase]));
      }
      break;
    case kRoundRobin:
      out += "Robot Name                 Solo Score\n";
      for (UWord i = 0; i < n; ++i)
        Appendf(out, "%-26s %-ld\n", VisibleText(roster[i].name).c_str(),
                Signed(roster[i].score[kDuelPhase]));
      break;
    case kGroups:
      out += "Robot Name                 Group Score\n";
      for (UWord i = 0; i < n; ++i)
        Appendf(out, "%-26s %-ld\n", VisibleText(roster[i].name).c_str(),
                Signed(roster[i].score[kGroupPhase]));
      break;
    default:
      break;
  }
  return out;
}
