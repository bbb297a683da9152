// The tournament engine: every battle the program fights runs through the one
// cTournament, TournamentManager. For a single battle started from the arena
// it only keeps score; for a tournament it loads a roster of robot files,
// checks their hardware, puts the right robots into TheArena for each bout,
// ends bouts (1500 chronons at most), scores them, walks the phases of the
// tournament type and finally writes the ranked report.
//
// Terms: a bout is one battle; a pairing is one selection of robots that
// fights a number of bouts in a row (a duel of two robots, a team duel of two
// teams of two, a group of up to six); a phase is a series of pairings of one
// kind: 0 duels, 1 group battles, 2 Winners' Circle duels, 3 Winners' Circle
// group.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/word.h"

// The phases a tournament walks, in the order of a Complete tournament; a
// phase indexes RosterEntry::score. Which phases a type has: StartNextPhase.
enum TournamentPhase : Word {
  kDuelPhase = 0,          // duels (team duels in a Team tournament)
  kGroupPhase = 1,         // group battles
  kWinnersDuelPhase = 2,   // Winners' Circle duels
  kWinnersGroupPhase = 3,  // the Winners' Circle group
};
constexpr int kPhases = 4;

// One robot of the roster and its record.
struct RosterEntry {
  std::string name;
  std::string path;
  UWord score[kPhases] = {0, 0, 0, 0};  // points earned in each TournamentPhase
  UWord groupsPlayed = 0;               // group pairings it took part in
  Word killsLast = 0;                   // enemies it destroyed in the last bout
  Word kills = 0;                       // enemies destroyed in the current pairing's bouts
  Word survivedLast = 0;                // 1 if it survived the last bout
  Word survivals = 0;                   // bouts of the current pairing it survived
  Word damageLast = 0;                  // its damage capacity left after the last bout (0 if destroyed)
};

// One bout as it was scored at its end: who fought in which slot and how it
// ended for each.
struct BoutRecord {
  struct Fighter {
    std::string name;
    std::string path;  // the roster's robot file ("" for a robot not of the roster)
    UWord team = 0;
    Word killer = 0;   // 0 alive, the killer's slot + 1, or -1 buggy, -2 overloaded, -3 dead
    UWord died = 0;    // the chronon of its death, 0 while alive
    UWord points = 0;  // what the bout earned it: 1 for surviving, 1 per kill
  };
  UWord number = 0;               // bouts scored so far, this one included (from 1)
  Word phase = 0;                 // TournamentPhase
  UWord chronons = 0;             // chronons the bout ran, as `battle` counts them
  std::vector<Fighter> fighters;  // in slot order
};

// Tournament types; kTypeNames holds their report texts.
enum TournamentType : Word {
  kComplete = 0,    // duels, group battles, Winners' Circle duels, Winners' Circle group
  kBasic = 1,       // duels, group battles
  kTeam = 2,        // team duels, group battles of three teams
  kTesting = 3,     // roster robot 0 against each other robot, groups that include robot 0
  kRoundRobin = 4,  // duels
  kGroups = 5,      // group battles
  kCustom = 6,      // no phases: ends at its first phase change
};
constexpr int kTournamentTypes = 7;
extern const char* const TypeStrings[kTournamentTypes];

class cTournament {
 public:
  // A bout still undecided after this many chronons is stopped and scored.
  static constexpr UWord kTimeLimit = 1500;
  // Chronons a bout runs on after the arena reports its end.
  static constexpr Word kWindDown = 20;
  // Above this hardware point limit there is no limit.
  static constexpr UWord kNoPointLimit = ::kNoPointLimit;
  static constexpr int kSlots = 6;

  // A roster of six empty entries, history cleared, no point limit, no battle.
  // Installs the engine's answers for the processor (hardware legality, the
  // history registers) and for the messages (robot messages are silent while
  // a tournament runs).
  cTournament();
  ~cTournament();
  cTournament(const cTournament&) = delete;
  cTournament& operator=(const cTournament&) = delete;

  // Starts a tournament over the robot files `paths`. Robots that fail to load
  // or break the point limit are reported and left out. Refused (false, with
  // a message, nothing changed) when a bout count or groupRounds is below 1 or
  // the type is unknown; refused after loading when the roster is too small.
  bool StartTournament(UWord count, const char* const* paths, const char* reportPath, int type,
                       Word soloBattles, Word groupBattles, Word groupRounds, Word wcSoloBattles,
                       Word wcGroupBattles);
  // Runs one chronon and handles the end of a bout. False when a single battle
  // has just been scored or the tournament had to stop on an error.
  bool SimulateChronon();
  // A single battle with the robots now in the arena.
  void StartBattle(bool sameSeed);
  // Stops the arena. A running tournament ends (its report is written);
  // otherwise the battle is scored as it stands.
  void StopBattle();
  // Whether a battle is in progress; the answer holds for the rest of the chronon.
  bool GetBattleState();
  // Roster changes from the main window; each ends a running tournament.
  bool AddRobot(Robot& robot);
  bool OpenRobot(const char* path);
  void RemoveRobot(UWord slot);

  // The points of the robot in arena slot `slot` in the current phase (0 for a
  // slot not below rosterSize).
  UWord GetScore(UWord slot) const;
  // The record `what` of the robot in arena slot `slot` (0 for a slot above
  // rosterSize), for hrecall: 1 bouts
  // in this pairing, 2 kills last bout, 3 kills, 4 survived last bout,
  // 5 survivals, 6 last bout timed out, 9 damage left, 10 chronons of the last
  // bout, 11 total chronons; every other `what` 0.
  Word GetHistory(Word what, UWord slot) const;
  void ClearHistory(bool all);

  bool IsTournamentRunning() const { return running; }
  // Called with every bout scored at its end (a battle stopped by the player
  // is not), before the next bout is chosen; an empty function for none.
  void SetBoutListener(std::function<void(const BoutRecord&)> listener) {
    boutListener = std::move(listener);
  }
  UWord GetTournamentChronons() const { return tournamentChronons; }
  UWord GetMaxPts() const { return maxPts; }
  void SetMaxPts(UWord points) { maxPts = points; }
  // True without a point limit; otherwise the hardware must be valid under its
  // rules and cost at most maxPts.
  bool IsHardwareLegal(const HARDWARE& hw) const;

  // Ends the tournament: shares team points, scales group and Winners' Circle
  // points to the duel scale, ranks the roster and writes the report. A report
  // file that cannot be written is reported; the report stays in GetReport().
  void EndTournament();

  // Replays: with `use`, the next tournament seeds the generator with `seed`
  // and draws every later random number from that one stream (the phases
  // continue it instead of reseeding from the clock), so the same seed and
  // roster give the same tournament. The game never sets it.
  void UseSeed(bool use, Word seed);

  // Read-only views for progress displays and tests.
  Word GetType() const { return type; }
  Word GetPhase() const { return phase; }
  Word GetBoutCount() const { return boutCount; }
  Word GetDuelNumber() const { return duelNumber; }
  UWord GetRosterSize() const { return rosterSize; }
  const RosterEntry& GetRosterEntry(UWord index) const { return roster[index < roster.size() ? index : 0]; }
  UWord GetParticipant(UWord slot) const { return slot < kSlots ? participants[slot] : 0; }
  UWord GetLastBattleChronons() const { return lastBattleChronons; }
  bool IsTimedOut() const { return timedOut; }
  // Bouts scored since the tournament started, and the number it will fight
  // when it runs to its end.
  UWord GetBoutsFought() const { return boutsFought; }
  UWord GetPlannedBouts() const;
  // Real time since the tournament (or battle) started, in seconds.
  double GetElapsedSeconds() const;
  // The text of the last report, as written to the report file.
  const std::string& GetReport() const { return report; }
  // Whether the last report reached its file.
  bool IsReportWritten() const { return reportWritten; }
  const std::string& GetReportPath() const { return reportPath; }
  // The robot files of the roster that could not be opened for a bout of the
  // tournament that runs or ran last, each once, in the order the failures
  // came (a file removed or broken after the tournament started).
  const std::vector<std::string>& GetLoadFailures() const { return loadFailures; }
  // The pairings of phase 0 and the title texts use these counts.
  UWord DuelPairings() const;
  // The ranking key of an entry under a tournament type: Complete all four
  // scores, Basic and Team duel plus group, Round-Robin duel, Groups group,
  // Testing and Custom 0 (roster order).
  static UWord ScoreKey(const RosterEntry& e, Word type);

 private:
  friend struct TournamentInspector;  // tests read and set the record

  bool StartNextPhase();
  // Each selection empties the arena and opens the chosen robots into it; false
  // (leaving the robots opened so far) when a file cannot be opened.
  bool SelectDuel();
  bool SelectTeamDuel();
  bool SelectGroup();
  // Empties the arena without touching the roster or the tournament.
  void EmptyArena();
  // Opens roster[index] into the next arena slot and records it as the
  // participant of that slot.
  bool OpenParticipant(UWord index);
  // The selection succeeded: fresh pairing history and a repaint.
  void SelectionDone();
  // Starts the next bout in the running random sequence.
  void NextBout();
  void ScoreBout();
  void ShowProgressTitle() const;
  void SortRoster(Word keyType);
  std::string FormatReport() const;
  void ResetRoster(UWord entries);

  Word soloBattles = 0;
  Word groupBattles = 0;
  Word groupRounds = 0;
  Word wcSoloBattles = 0;
  Word wcGroupBattles = 0;
  UWord rosterSize = kSlots;
  std::vector<RosterEntry> roster;
  UWord participants[kSlots] = {0, 1, 2, 3, 4, 5};
  Word battleState = 2;  // 0 not yet asked this chronon, 1 a battle in progress, 2 none
  bool running = false;
  Word phase = 0;
  Word type = 0;
  std::string reportPath;
  std::time_t startTime = 0;
  std::time_t endTime = 0;
  Word windDown = 0;
  UWord lastBattleChronons = 0;
  bool timedOut = false;
  UWord totalChronons = 0;
  Word boutCount = 0;
  UWord tournamentChronons = 0;
  Word duelNumber = 0;
  Word first = 0;
  Word second = 0;
  UWord maxPts = 10000;

  // Beyond the record of the game: what replays and progress displays need.
  std::vector<std::string> loadFailures;
  bool useSeed = false;
  Word seed = 0;
  UWord boutsFought = 0;
  std::chrono::steady_clock::time_point startClock;
  std::chrono::steady_clock::time_point endClock;
  std::string report;
  bool reportWritten = false;
  std::function<void(const BoutRecord&)> boutListener;
};

extern cTournament TournamentManager;

// The ranking order of two RosterEntry records under TournamentManager's
// type: -1 when a ranks higher (a greater key), 1 when lower, 0 when equal.
int CompareScores(const void* a, const void* b);
