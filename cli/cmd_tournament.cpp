// gantrex-cli tournament: runs a whole tournament over a roster of robot
// files, unattended, through the game's tournament engine, writes the report
// and prints it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/input.h"
#include "cli/json_layout.h"
#include "cli/output.h"
#include "cli/terminal_sink.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/record/recording.h"
#include "core/record/replay.h"
#include "core/tournament/roster.h"
#include "core/tournament/tournament.h"

namespace {

const char kSynopsis[] =
    "tournament --type complete|basic|team|testing|round-robin|groups --report FILE [--solo N] [--group N] "
    "[--rounds N] [--wc-solo N] [--wc-group N] [--max-points N] [--seed N] [--record DIR] [--json] "
    "(ROSTER.ros | ROBOT.bot...)";

const char kHelp[] =
    "Runs a tournament over robot files to its end, as the game's Tournament\n"
    "command does, writes the ranked report to FILE and prints it to standard\n"
    "output.\n"
    "\n"
    "The robots are either one roster file (ROSTER.ros: one robot file path per\n"
    "line, as the game's roster dialog saves it) or the robot files themselves,\n"
    "in roster order. Paths are taken as they stand, relative to the current\n"
    "directory. Robots that cannot be loaded, or whose hardware breaks the\n"
    "point limit, are reported and left out; the tournament runs with the rest.\n"
    "Robot messages (print, robot errors) are silent, as in every tournament.\n"
    "\n"
    "Tournament types:\n"
    "  complete     duels of every pair, group battles, then a Winners' Circle:\n"
    "               duels among the best six and a final group battle of them\n"
    "  basic        duels of every pair, then group battles\n"
    "  team         roster robots 1+2, 3+4, ... are teams: duels of every pair\n"
    "               of teams, then group battles of three teams (an even roster\n"
    "               of at least six robots)\n"
    "  testing      the first robot against each other robot, then group\n"
    "               battles that always include the first robot\n"
    "  round-robin  duels of every pair\n"
    "  groups       group battles only\n"
    "\n"
    "Options (the numbers must be at least 1; defaults as in the game):\n"
    "  --type T          the tournament type (required)\n"
    "  --report FILE     the report file, replaced if it exists (required)\n"
    "  --solo N          bouts per duel pairing (10)\n"
    "  --group N         bouts per group pairing (6)\n"
    "  --rounds N        group pairings per roster robot (6)\n"
    "  --wc-solo N       bouts per Winners' Circle duel pairing (26)\n"
    "  --wc-group N      bouts of the Winners' Circle group (1000)\n"
    "  --max-points N    the hardware point limit; above 9999 there is none\n"
    "                    (the default)\n"
    "  --seed N          seeds the random generator before the first bout and\n"
    "                    keeps one random stream for the whole tournament, so the\n"
    "                    same seed and roster replay the same tournament;\n"
    "                    without it every phase starts from the clock\n"
    "  --record DIR      writes a recording of every bout into DIR (made if it\n"
    "                    does not exist), named by the bout's number and its\n"
    "                    robots' names, as 0007-castor-pollux.gxr, so that\n"
    "                    `ls DIR/*castor*` finds the bouts of one robot;\n"
    "                    `gantrex-cli replay` and the game replay them\n"
    "  --json            print one JSON object (below) instead of the report\n"
    "                    text; the report file is still written\n"
    "\n"
    "A bout ends 20 chronons after at most one robot or team is left, or at\n"
    "chronon 1500. The report ranks the robots; group and Winners' Circle\n"
    "points are scaled to the points of the duels.\n"
    "\n"
    "When standard error is a terminal, a progress line is shown there and\n"
    "redrawn in place: the phase, the bout, the chronons simulated, chronons per\n"
    "second and the estimated time left. Otherwise nothing extra is written.\n"
    "\n"
    "The report's second line gives the chronons simulated, the whole seconds\n"
    "the tournament took and the chronons divided by those seconds; a\n"
    "tournament of less than a second shows 0 seconds and the rate of its\n"
    "measured time.\n"
    "\n"
    "With --json the output is one object:\n"
    "  {\"type\": TYPE, \"seed\": N or null, \"report\": FILE, \"chronons\": N,\n"
    "   \"standings\": [{\"name\": NAME, \"file\": FILE, \"duel\": N, \"group\": N,\n"
    "                  \"wc_duel\": N, \"wc_group\": N, \"points\": N}, ...],\n"
    "   \"battles\": [{\"number\": B, \"phase\": PHASE, \"chronons\": N,\n"
    "                \"robots\": [{\"slot\": S, \"name\": NAME, \"file\": FILE,\n"
    "                            \"team\": T, \"fate\": FATE, \"died\": C,\n"
    "                            \"points\": P}, ...],\n"
    "                \"survivors\": [NAME, ...]}, ...]}\n"
    "The standings come in the report's order with the scores of its columns:\n"
    "only the phases of the type (duel and group for basic, team and testing;\n"
    "duel for round-robin; group for groups; all four for complete), and\n"
    "points, their sum. The battles are every bout in the order fought,\n"
    "numbered from 1: PHASE is duel, group, wc_duel or wc_group, chronons the\n"
    "chronons it ran (as `battle` counts them), FATE as in `help battle`, DIED\n"
    "the chronon of the robot's death (0 alive) and P the points the bout\n"
    "earned it (1 for surviving, 1 per kill), before group and Winners' Circle\n"
    "points are scaled; survivors are the robots alive at its end.\n"
    "\n"
    "Messages are written to standard error as \"error: TEXT\". A robot left out\n"
    "for its hardware is named with its price and the limit.\n"
    "Exit status: 0 the report was written; 1 the tournament was refused (too\n"
    "few robots left, a team roster that is not an even number of at least six),\n"
    "the report file or a recording could not be written (the report is still\n"
    "printed), or a robot file could not be loaded for a bout after the\n"
    "tournament started (the tournament runs to its end and the files are\n"
    "listed at the end);\n"
    "2 a wrong command line (also a --report FILE that is the roster or one of\n"
    "its robot files), a roster file that cannot be read, or standard output\n"
    "that cannot be written.\n"
    "\n"
    "Examples:\n"
    "  gantrex-cli tournament --type round-robin --solo 4 --report rr.txt a.bot b.bot c.bot\n"
    "  gantrex-cli tournament --type complete --report final.txt --seed 42 league.ros\n"
    "  gantrex-cli tournament --type basic --report basic.txt --json a.bot b.bot c.bot\n";

// Returns true when s ends with tail; the size check comes first so that s.size() - tail.size()
// cannot wrap around, and an empty tail always matches.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct TypeName {
  const char* name;
  int type;
};
// Maps each --type word to its tournament type constant; RunTournament searches it in order and
// leaves the type at -1 when no word matches.
constexpr TypeName kTypes[] = {
    {"complete", kComplete},      {"basic", kBasic},  {"team", kTeam}, {"testing", kTesting},
    {"round-robin", kRoundRobin}, {"groups", kGroups}};

// Names the phase for the progress line; team tournaments call their duels team duels, and any
// phase other than the first three falls to the Winners' Circle group.
const char* PhaseName(Word phase, Word type) {
  switch (phase) {
    case kDuelPhase:
      return type == kTeam ? "team duels" : "duels";
    case kGroupPhase:
      return "group battles";
    case kWinnersDuelPhase:
      return "Winners' Circle duels";
    default:
      return "Winners' Circle group";
  }
}

// Draws one progress line from the tournament's counters. The rate is chronons per elapsed second,
// or 0 before any time has passed. The time left is the mean time per fought bout times the bouts
// still planned: 12 s for 4 of 10 bouts gives 3 s times 6, or 18 s. It stays "?" until a bout is
// done or once none remain.
void DrawProgress() {
  const cTournament& t = TournamentManager;
  const double elapsed = t.GetElapsedSeconds();
  const UWord fought = t.GetBoutsFought();
  const UWord planned = t.GetPlannedBouts();
  const double rate = elapsed > 0 ? t.GetTournamentChronons() / elapsed : 0.0;
  std::string left = "?";
  if (fought > 0 && planned > fought) left = Duration(elapsed / fought * (planned - fought));
  // The carriage return goes back to the start of the line and the escape clears the rest, so a
  // shorter line leaves no leftover characters; the bout shown is fought + 1, the one in progress.
  std::fprintf(stderr, "\r%s: bout %lu of %lu, %lu chronons, %.0f chronons/s, about %s left\033[K",
               PhaseName(t.GetPhase(), t.GetType()), static_cast<unsigned long>(fought) + 1,
               static_cast<unsigned long>(planned), static_cast<unsigned long>(t.GetTournamentChronons()),
               rate, left.c_str());
  std::fflush(stderr);
}

// A recording's name: lowercase letters and digits, anything else a hyphen.
std::string FileNamePart(const std::string& name) {
  std::string out;
  for (char c : name) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    const bool keep = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9');
    if (keep)
      out += lower;
    else if (!out.empty() && out.back() != '-')
      out += '-';
    if (out.size() >= 40) break;
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  // A name with no letters or digits, or a missing name passed as "", becomes "robot".
  return out.empty() ? "robot" : out;
}

// Writes a recording of every bout as it starts. The first recording that
// cannot be written is reported and ends the recording; the tournament goes on.
class BoutRecorder {
 public:
  // An empty folder turns recording off, since Look returns at once.
  explicit BoutRecorder(std::string dir) : dir_(std::move(dir)) {}
  // Records the bout that has started since the last look, if any.
  void Look() {
    // The arena's battle count is the only sign that a new bout has started, so Look must run
    // after every chronon and once after the start to catch each bout.
    if (dir_.empty() || !TournamentManager.IsTournamentRunning() || TheArena.GetBattleCount() == lastBattle_)
      return;
    lastBattle_ = TheArena.GetBattleCount();
    // Recordings are numbered from 1 in the order seen; %04lu pads them, so the seventh is 0007,
    // and numbers past 9999 simply grow wider.
    ++bouts_;
    char number[16];
    std::snprintf(number, sizeof number, "%04lu", bouts_);
    std::string path = dir_ + "/" + number;
    std::vector<std::string> files;
    // Each robot adds its name part to the file name in slot order, and its save file goes to the
    // capture; a null name or file becomes an empty string.
    for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
      const Robot& robot = TheArena.GetRobot(slot);
      path += "-" + FileNamePart(robot.GetRobotName() != nullptr ? robot.GetRobotName() : "");
      files.push_back(robot.GetSaveFile() != nullptr ? robot.GetSaveFile() : "");
    }
    path += ".gxr";
    Recording recording;
    std::string why;
    // The capture is given the tournament's chronon limit and one less than its wind-down as the
    // after-end count.
    if (!CaptureBattle(cTournament::kTimeLimit, cTournament::kWindDown - 1, files, recording, why)) {
      // A capture failure is prefixed here with the path, while a write failure leaves its own
      // message in why; both go on to the report below.
      why = "Cannot record the bout " + path + ": " + why;
    } else if (WriteRecording(recording, path, why)) {
      return;
    }
    std::fprintf(stderr, "error: %s; no more bouts are recorded\n", why.c_str());
    // Clearing the folder stops all later recording, and ok_ makes the run end with status 1.
    dir_.clear();
    ok_ = false;
  }
  bool Ok() const { return ok_; }

 private:
  std::string dir_;
  UWord lastBattle_ = 0;
  unsigned long bouts_ = 0;
  bool ok_ = true;
};

// The phases whose points a tournament type adds up for its ranking, with
// their names in the JSON output.
struct RankedPhase {
  TournamentPhase phase;
  const char* key;
};
// Gives the phases whose points a type ranks on, in report column order; an unknown type gets
// none.
std::vector<RankedPhase> RankedPhases(int type) {
  const RankedPhase duel{kDuelPhase, "duel"}, group{kGroupPhase, "group"},
      wcDuel{kWinnersDuelPhase, "wc_duel"}, wcGroup{kWinnersGroupPhase, "wc_group"};
  switch (type) {
    case kComplete:
      return {duel, group, wcDuel, wcGroup};
    case kBasic:
    case kTeam:
    case kTesting:
      return {duel, group};
    case kRoundRobin:
      return {duel};
    case kGroups:
      return {group};
    default:
      return {};
  }
}

// Finds the JSON key of a phase in the complete list, which holds all four phases; an unknown
// phase is keyed as a duel.
const char* PhaseKey(Word phase) {
  for (const RankedPhase& p : RankedPhases(kComplete))
    if (p.phase == phase) return p.key;
  return "duel";
}

// Every bout of the tournament as it was scored, for --json.
class BoutList {
 public:
  // The listener captures this, so copies are deleted and the destructor unregisters it, so the
  // manager never calls into a destroyed list. It must exist before the tournament starts to see
  // every bout.
  BoutList() {
    TournamentManager.SetBoutListener([this](const BoutRecord& bout) { battles_.push_back(ToJson(bout)); });
  }
  ~BoutList() { TournamentManager.SetBoutListener(nullptr); }
  BoutList(const BoutList&) = delete;
  BoutList& operator=(const BoutList&) = delete;
  Json Battles() const { return Json(battles_); }

 private:
  // The fate follows the killer code: a positive code is a 1-based slot (2 names fighters[1]),
  // codes 0 down to -3 index KILLERS by their negation, and any other code gives "Dead". Code 0
  // also marks a survivor.
  static Json ToJson(const BoutRecord& bout) {
    Json robots = Json::array(), survivors = Json::array();
    for (std::size_t slot = 0; slot < bout.fighters.size(); ++slot) {
      const BoutRecord::Fighter& f = bout.fighters[slot];
      std::string fate = "Dead";
      if (f.killer > 0 && static_cast<std::size_t>(f.killer) <= bout.fighters.size())
        fate = "killed by " + bout.fighters[static_cast<std::size_t>(f.killer) - 1].name;
      else if (f.killer <= 0 && f.killer >= -3)
        fate = KILLERS[-f.killer];
      robots.push_back({{"slot", slot},
                        {"name", f.name},
                        {"file", f.path},
                        {"team", f.team},
                        {"fate", fate},
                        {"died", f.died},
                        {"points", f.points}});
      if (f.killer == 0) survivors.push_back(f.name);
    }
    return {{"number", bout.number},
            {"phase", PhaseKey(bout.phase)},
            {"chronons", bout.chronons},
            {"robots", robots},
            {"survivors", survivors}};
  }
  std::vector<Json> battles_;
};

// The tournament as one JSON object: its standings in the report's order
// and every bout.
std::string TournamentJson(const std::string& typeName, bool seeded, long long seed, const BoutList& bouts) {
  const cTournament& t = TournamentManager;
  Json standings = Json::array();
  for (UWord i = 0; i < t.GetRosterSize(); ++i) {
    const RosterEntry& e = t.GetRosterEntry(i);
    Json row = {{"name", e.name}, {"file", e.path}};
    // The sum is made in the unsigned type and then cast like the phase scores.
    UWord points = 0;
    // The record's points are unsigned; the report shows them as signed.
    for (const RankedPhase& p : RankedPhases(t.GetType())) {
      row[p.key] = static_cast<Word>(e.score[p.phase]);
      points += e.score[p.phase];
    }
    row["points"] = static_cast<Word>(points);
    standings.push_back(std::move(row));
  }
  Json root;
  root["type"] = typeName;
  // The seed goes through the same unsigned-then-signed casts as UseSeed was given, so the value
  // shown is the one the generator got, not always the number typed.
  root["seed"] = seeded ? Json(static_cast<Word>(static_cast<UWord>(seed))) : Json(nullptr);
  root["report"] = t.GetReportPath();
  root["chronons"] = t.GetTournamentChronons();
  root["standings"] = std::move(standings);
  root["battles"] = bouts.Battles();
  return JsonDocument(root);
}

// Parses and checks the command line, reads the roster, refuses a report that is one of the
// inputs, prepares recording and the bout list, starts the tournament, then simulates chronons to
// its end while recording bouts and drawing progress, and finally prints and picks the exit
// status.
int RunTournament(const std::vector<std::string>& args) {
  CommandLine line("tournament", kSynopsis, kHelp);
  std::string typeName, report, recordDir;
  // Defaults as in the game, in the order of numberOptions below; each is accepted only from 1 to
  // 2147483647.
  long long numbers[5] = {10, 6, 6, 26, 1000};  // solo, group, rounds, wc-solo, wc-group
  const char* const numberOptions[5] = {"--solo", "--group", "--rounds", "--wc-solo", "--wc-group"};
  // 10000 is above 9999, which the help gives as no point limit.
  long long maxPoints = 10000;
  long long seed = 0;
  bool asJson = false;
  std::vector<std::string> files;
  line.Text("--type", typeName, "--type needs a tournament type");
  line.Text("--report", report, "--report needs a file name");
  for (int n = 0; n < 5; ++n) {
    const std::string option = numberOptions[n];
    line.Number(option, 1, 2147483647, numbers[n], option + " needs a number",
                [option](const std::string& value) {
                  return option + " must be a whole number of at least 1, not '" + value + "'";
                });
  }
  line.Number("--max-points", 0, 4294967295LL, maxPoints,
              "--max-points must be a whole number from 0 to 4294967295");
  // Both signed and unsigned 32-bit spellings are accepted; they meet in the casts at UseSeed.
  line.Number("--seed", -2147483648LL, 4294967295LL, seed,
              "--seed must be a whole number from -2147483648 to 4294967295");
  line.Text("--record", recordDir, "--record needs a folder");
  line.Flag("--json", asJson);
  line.Operands(files);
  if (int status = kExitOk; !line.Parse(args, status)) return status;
  const bool seeded = line.Given("--seed");
  int type = -1;
  // A type that is given is checked first, so an unknown word is reported before missing options.
  // Empty values, then a missing type, report and operands, are checked in that order.
  if (line.Given("--type")) {
    for (const TypeName& t : kTypes)
      if (typeName == t.name) type = t.type;
    if (type < 0)
      return line.Usage("unknown tournament type '" + typeName +
                        "'; use complete, basic, team, testing, round-robin or groups");
  }
  if (line.Given("--report") && report.empty()) return line.Usage("--report needs a file name");
  if (line.Given("--record") && recordDir.empty()) return line.Usage("--record needs a folder");
  if (type < 0) return line.Usage("no tournament type given (--type)");
  if (!line.Given("--report")) return line.Usage("no report file given (--report)");
  if (files.empty()) return line.Usage("no roster file or robot files given");

  std::vector<std::string> paths;
  // Only a single .ros operand is read as a roster. errno is cleared first so a failure that
  // leaves it unset is reported as EIO.
  if (files.size() == 1 && EndsWith(files[0], ".ros")) {
    errno = 0;
    if (!ReadRoster(files[0].c_str(), paths)) {
      const int why = errno != 0 ? errno : EIO;
      std::fputs(ErrorLine("cannot read roster file " + files[0] + ": " + std::strerror(why)).c_str(),
                 stderr);
      return kExitUnreadable;
    }
  } else {
    // A .ros file among several operands is refused instead of being loaded as a robot.
    for (const std::string& f : files)
      if (EndsWith(f, ".ros")) return line.Usage("give either one roster file or robot files, not both");
    paths = files;
  }
  // The report replaces its file: it must not be one of the files the
  // tournament reads.
  struct stat reportStat;
  // Comparing device and inode catches the same file under another spelling or through a link.
  // When the report does not yet exist, no clash is possible.
  if (::stat(report.c_str(), &reportStat) == 0) {
    std::vector<std::string> inputs = paths;
    if (files.size() == 1 && EndsWith(files[0], ".ros")) inputs.push_back(files[0]);
    for (const std::string& input : inputs) {
      struct stat inputStat;
      if (::stat(input.c_str(), &inputStat) == 0 && inputStat.st_dev == reportStat.st_dev &&
          inputStat.st_ino == reportStat.st_ino)
        return line.Usage("--report " + report + " is " +
                          (input == files[0] && inputs.size() > paths.size() ? std::string("the roster file")
                                                                             : "the robot file " + input) +
                          " of the tournament; the report would replace it");
    }
  }
  // These pointers borrow paths' strings, which are left unchanged until the function returns.
  std::vector<const char*> cPaths;
  for (const std::string& p : paths) cPaths.push_back(p.c_str());

  // An existing folder is accepted; any other mkdir error stops the run with status 2 before the
  // tournament starts.
  if (!recordDir.empty() && mkdir(recordDir.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "error: cannot make the folder %s: %s\n", recordDir.c_str(), std::strerror(errno));
    return kExitUnreadable;
  }
  BoutRecorder recorder(recordDir);

  TerminalSink sink;
  std::unique_ptr<BoutList> bouts;
  // The bout list exists only with --json, and it is created before StartTournament so that the
  // first bout is also recorded.
  if (asJson) bouts = std::make_unique<BoutList>();
  InitMath();
  // The point limit and the seed must be set before StartTournament, which reads them.
  TournamentManager.SetMaxPts(static_cast<UWord>(maxPoints));
  TournamentManager.UseSeed(seeded, static_cast<Word>(static_cast<UWord>(seed)));
  const bool started = TournamentManager.StartTournament(
      static_cast<UWord>(cPaths.size()), cPaths.data(), report.c_str(), type, static_cast<Word>(numbers[0]),
      static_cast<Word>(numbers[1]), static_cast<Word>(numbers[2]), static_cast<Word>(numbers[3]),
      static_cast<Word>(numbers[4]));
  // A roster path that does not open and begins or ends with blanks looks
  // right in the messages: say so.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& p = paths[i];
    if (p.empty() || CanOpen(p)) continue;
    const bool leading = p.front() == ' ' || p.front() == '\t';
    const bool trailing = p.back() == ' ' || p.back() == '\t';
    if (leading || trailing)
      std::fputs(ErrorLine("robot " + std::to_string(i + 1) + " of the roster is \"" + p +
                           "\", with blanks at its " +
                           (leading && trailing ? "start and end"
                            : leading           ? "start"
                                                : "end"))
                     .c_str(),
                 stderr);
  }
  if (!started) return kExitFailure;

  // The progress line is drawn only when standard error is a terminal.
  const bool progress = isatty(fileno(stderr)) != 0;
  auto lastDraw = std::chrono::steady_clock::now();
  unsigned long chronons = 0;
  // The first bout may already have started in StartTournament, so it is looked for before the
  // first chronon.
  recorder.Look();
  while (TournamentManager.IsTournamentRunning()) {
    TournamentManager.SimulateChronon();
    recorder.Look();
    // The clock is read only every 1024 chronons (the mask 1023), and the line is redrawn at most
    // every 200 ms.
    if (progress && (++chronons & 1023) == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastDraw >= std::chrono::milliseconds(200)) {
        lastDraw = now;
        DrawProgress();
      }
    }
  }
  if (progress) {
    // Clears the progress line so the report starts on a clean line.
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
  }

  // bouts is non-null exactly when asJson is set, so the dereference only happens with --json.
  const std::string text =
      asJson ? TournamentJson(typeName, seeded, seed, *bouts) : TournamentManager.GetReport();
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Robots whose files went away or broke after the start fought no bout
  // from then on; the report ranks them as it found them.
  const std::vector<std::string>& lost = TournamentManager.GetLoadFailures();
  for (const std::string& path : lost)
    std::fputs(ErrorLine("robot file " + path +
                         " could not be loaded during the tournament; its bouts from "
                         "then on were not fought")
                   .c_str(),
               stderr);
  // Output that cannot be written takes precedence as status 2.
  if (!StdoutWritten("the report to standard output")) return kExitUnreadable;
  // Status 1 if the report file was not written, a recording failed or any robot file failed to
  // load; otherwise 0.
  return TournamentManager.IsReportWritten() && recorder.Ok() && lost.empty() ? kExitOk : kExitFailure;
}

const CommandRegistrar kRegistrar({"tournament", kSynopsis,
                                   "run a whole tournament over robot files; write and print the report",
                                   RunTournament, 50});

}  // namespace
