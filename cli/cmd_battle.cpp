// gantrex-cli battle: one battle of up to six robots in the game's arena,
// headless, with the robots' messages, an optional per-chronon trace and the
// outcome on standard output.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "cli/battle_print.h"
#include "cli/battle_setup.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/terminal_sink.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/record/recording.h"
#include "core/record/replay.h"

namespace {

// Passed both to CommandLine and to the registrar below, so the usage line and the command list
// show the same text. The options it names must match those ParseOptions declares.
const char kSynopsis[] =
    "battle [--seed N] [--max-chronons N] [--team SLOT=TEAM]... [--trace] [--events] [--profile SLOT] "
    "[--json] [--record "
    "FILE] "
    "ROBOT...";

// The help that CommandLine shows. It describes the text and JSON forms printed through
// FightAndPrint and the exit statuses RunBattle returns. A change to either one has to be repeated
// here, since nothing ties them together.
const char kHelp[] =
    "Runs one battle of one to six robots in the game's 300 by 300 arena,\n"
    "without the game's window, and prints what happened.\n"
    "\n"
    "Each ROBOT is a robot file (a name ending in .bot, loaded as the game\n"
    "loads it) or a robot's source text, compiled on the spot and given the\n"
    "default hardware of a new robot (bullets, energy 120, shield 50, damage\n"
    "120, processor speed 30) and the file's name without directory and\n"
    "extension as its name. The robots take the arena slots 0, 1, ... in the\n"
    "order given.\n"
    "\n"
    "The battle runs until the arena ends it (one robot or one team left; a\n"
    "single robot fights until it dies) or until the chronon limit.\n"
    "\n"
    "Options:\n"
    "  --seed N           seeds the battle's random generator with N, the seed\n"
    "                     the game keeps for replaying a battle (-2147483648 to\n"
    "                     2147483647). Without it the seed is taken from the\n"
    "                     clock; either way it is printed, so any battle can be\n"
    "                     run again.\n"
    "  --max-chronons N   stop after N chronons at most (default 10000, N >= 1)\n"
    "  --team SLOT=TEAM   puts the robot in slot SLOT (0 to 5) on team TEAM (a\n"
    "                     number; 0, the default, is no team). Teammates do not\n"
    "                     end the battle against each other. May be repeated.\n"
    "  --trace            after every chronon, one line per robot:\n"
    "                       CHRONON SLOT x y aim damage energy shield speedx speedy\n"
    "                     (the chronon counted from 1, the robot's state at its end)\n"
    "  --events           print the battle's events (launches, hits, collisions,\n"
    "                     explosions, deaths and their causes, signals), below\n"
    "  --profile SLOT     after the battle, where the robot in slot SLOT spent\n"
    "                     its instructions, below\n"
    "  --json             print one JSON object instead of the text below\n"
    "  --record FILE      also write a recording of the battle to FILE (a .gxr\n"
    "                     file, replaced if it exists): the robots' whole files,\n"
    "                     the seed, the teams and the chronon limit, so that\n"
    "                     `gantrex-cli replay FILE` (or the game) fights it again\n"
    "                     exactly, even where the robot files are not\n"
    "\n"
    "Text output, on standard output:\n"
    "  Seed: N                                   first, before the battle runs\n"
    "  Robot NAME prints VALUE                   a robot's print, as it happens\n"
    "  Robot NAME error: TEXT at instruction N.  a robot's run-time error, which\n"
    "                                            kills it (N counts from 1)\n"
    "    at line L column C: TOKEN               where that instruction was written,\n"
    "                                            when the robot's source is known\n"
    "                                            and gives its code\n"
    "  the trace lines of --trace, after each chronon\n"
    "then, one line per robot in slot order, tab-separated:\n"
    "  NAME  FATE  DIED  DAMAGE  ENERGY  SHIELD\n"
    "FATE is Alive, \"killed by NAME\" (the robot that dealt the fatal blow),\n"
    "Buggy (its program or hardware failed), Overloaded (its energy fell below\n"
    "-200) or Dead (a wall, or a killer no longer in the arena); DIED is the\n"
    "chronon of its death, 0 while alive; the last three are its remaining\n"
    "damage capacity, energy and shield. The last line is\n"
    "  Chronons: N\n"
    "the number of chronons the battle ran.\n"
    "\n"
    "With --json the output is one object:\n"
    "  {\"seed\": N, \"chronons\": N,\n"
    "   \"events\": [{\"chronon\": C, \"slot\": S, \"robot\": NAME, \"type\": \"print\",\n"
    "               \"value\": V, \"text\": TEXT}\n"
    "              | {..., \"type\": \"error\", \"message\": TEXT, \"instruction\": N,\n"
    "                 \"text\": TEXT}, ...],\n"
    "   \"robots\": [{\"slot\": S, \"name\": NAME, \"team\": T, \"fate\": FATE,\n"
    "               \"killer\": CODE, \"died\": C, \"damage\": D, \"energy\": E,\n"
    "               \"shield\": S}, ...],\n"
    "   \"trace\": [[CHRONON, SLOT, x, y, aim, damage, energy, shield, speedx,\n"
    "              speedy], ...]}              (\"trace\" only with --trace)\n"
    "where killer is the fate's code: 0 alive, the killer's slot + 1, or -1\n"
    "Buggy, -2 Overloaded, -3 Dead. Events come in the order they happened.\n"
    "\n"
    "With --events, what happens in the arena, one line each as it happens\n"
    "(among the robots' print and error lines), each starting\n"
    "  event CHRONON KIND ROBOT\n"
    "where ROBOT is the slot it happened to, then the fields of its kind in\n"
    "this order:\n"
    "  launch     MUNITION ENERGY X Y AIM   ROBOT fired a munition with ENERGY\n"
    "                                       from (X, Y) along AIM\n"
    "  hit        BY MUNITION DAMAGE SHIELD ENERGY AMOUNT\n"
    "                                       BY's munition hit ROBOT: it took\n"
    "                                       DAMAGE and SHIELD away, its armour\n"
    "                                       turned some into ENERGY; AMOUNT is\n"
    "                                       the munition's strength (damage\n"
    "                                       before armour and shield, or\n"
    "                                       chronons of glue, paint, stun)\n"
    "  collision  BY DAMAGE SHIELD          ROBOT touched robot BY (-1: a wall)\n"
    "  explosion  MUNITION X Y REACH ENERGY ROBOT's munition went off at (X, Y)\n"
    "  death      CAUSE BY MUNITION DAMAGE SHIELD INSTRUCTION\n"
    "                                       ROBOT died; CAUSE is killed (by BY\n"
    "                                       with MUNITION, or collision), wall,\n"
    "                                       error (its program failed at\n"
    "                                       INSTRUCTION, counted from 1 as in\n"
    "                                       its error line) or energy (its\n"
    "                                       energy fell below -200)\n"
    "  signal     TEAM                      ROBOT signalled its team\n"
    "BY is a slot, or -1 for a wall or nobody. DAMAGE and SHIELD are the\n"
    "amounts taken away: every loss of damage and shield that is not the\n"
    "robot's own doing (its shield register, an overcharged shield's decay)\n"
    "is a hit, a collision or a death. MUNITION is a munition's name with\n"
    "hyphens for spaces (bullet, rocket-grenade, grenade-explosion, ...); a\n"
    "field that does not apply is -.\n"
    "With --json --events the object gains, after \"events\",\n"
    "  \"battle_events\": [{\"chronon\": C, \"kind\": KIND, \"robot\": SLOT,\n"
    "                     and the fields above by name in lower case}, ...]\n"
    "with munition names as they are (\"rocket grenade\") and the fields that\n"
    "do not apply left out; a death by an error also has \"line\", \"column\"\n"
    "and \"token\" where its source is known.\n"
    "\n"
    "With --profile SLOT, after the last line (Chronons: N):\n"
    "  Profile of NAME (slot SLOT): N instructions\n"
    "  line<TAB>instructions<TAB>source\n"
    "  LINE<TAB>COUNT<TAB>THE SOURCE LINE      one per line that ran, in order\n"
    "  subroutine<TAB>address<TAB>instructions\n"
    "  LABEL<TAB>ADDRESS<TAB>COUNT             one per subroutine that ran: the\n"
    "                                          code from a label to the next\n"
    "                                          ((start): before the first label)\n"
    "  Out of instructions in K chronons: C1-C2 C3 ...\n"
    "N is every word the robot executed (numbers and register names included),\n"
    "and the counts of the lines and of the subroutines each add up to it.\n"
    "The last line lists the chronons in which the robot's turn ended because\n"
    "its processor had run its instructions for the chronon, not by sync: a\n"
    "robot whose work takes longer than a chronon loses time there. Without\n"
    "the robot's source (a robot file whose source does not give its code) the\n"
    "two tables are one, address<TAB>instructions. With --json the object gains\n"
    "  \"profile\": {\"slot\": S, \"robot\": NAME, \"instructions\": N,\n"
    "              \"lines\": [{\"line\": L, \"instructions\": N}, ...],\n"
    "              \"subroutines\": [{\"label\": LABEL, \"address\": A,\n"
    "                              \"instructions\": N}, ...],\n"
    "              \"spent_chronons\": [C, ...]}\n"
    "(\"addresses\": [{\"address\": A, \"instructions\": N}, ...] in place of\n"
    "lines and subroutines without the source). Profiling does not change the\n"
    "battle.\n"
    "\n"
    "Messages about the robots' files (a robot file that does not load, compile\n"
    "errors as FILE:LINE:COLUMN: error: TEXT) go to standard error.\n"
    "\n"
    "Names are shown as they are, except that control bytes appear as \\xHH in\n"
    "the text output; in the JSON output bytes that are not UTF-8 become U+FFFD.\n"
    "\n"
    "Exit status: 0 the battle ran; 1 a robot was refused (a bad robot file, a\n"
    "source that does not compile, a source larger than 16777216 bytes) or the\n"
    "recording could not be written (the battle is still printed); 2 a file\n"
    "could not be read (missing, a folder, no permission), standard output\n"
    "could not be written (error: cannot write the battle's output: REASON) or\n"
    "the command line is wrong.\n"
    "\n"
    "Examples:\n"
    "  gantrex-cli battle --seed 42 gunner.bot wanderer.txt\n"
    "  gantrex-cli battle --team 0=1 --team 1=1 a.bot b.bot c.bot d.bot\n"
    "  gantrex-cli battle --seed 7 --trace --max-chronons 100 spinner.txt\n"
    "  gantrex-cli battle --record duel.gxr castor.bot pollux.bot\n";

// Everything the command line sets: the setup shared with `debug`, the printing options handed to
// FightAndPrint, and the recording path.
struct Options {
  BattleSetup setup;
  BattlePrintOptions print;
  // Empty means no recording. ParseOptions refuses --record with an empty name, so an empty path
  // can only mean the option was not given.
  std::string record;
};

// False with the exit status when the command line is not run.
bool ParseOptions(const std::vector<std::string>& args, Options& o, int& status) {
  // Each option is declared with the field it fills before Parse runs. Parse then fills the
  // fields, or sets status and returns false.
  CommandLine line("battle", kSynopsis, kHelp);
  DeclareBattleSetup(line, o.setup);
  line.Flag("--trace", o.print.trace);
  line.Flag("--json", o.print.json);
  line.Flag("--events", o.print.events);
  // Held in a local long long, because Number writes one. It is copied into print.profile only
  // after the slot is checked against the robot count, so print.profile keeps -1 when --profile is
  // absent.
  long long profile = -1;
  line.Number("--profile", 0, 5, profile, "--profile needs a slot from 0 to 5");
  line.Text("--record", o.record, "--record needs a file name");
  // On a parse failure, the status that Parse set is returned as it is.
  if (!line.Parse(args, status)) return false;
  // From here on, every refusal is a usage error. kExitUnreadable is the status 2 that the help
  // gives for a wrong command line, and it is replaced with kExitOk only once every check has
  // passed.
  status = kExitUnreadable;
  // Checked separately because the option can be given an empty value. Without this, --record ""
  // would quietly mean no recording, since RunBattle treats an empty path as none.
  if (line.Given("--record") && o.record.empty()) {
    line.Usage("--record needs a file name");
    return false;
  }
  // This must run before the --profile check, which needs the robot count. It also fills
  // setup.teams.
  if (!CheckBattleSetup(line, o.setup)) return false;
  if (line.Given("--profile")) {
    // profile is already within 0 to 5, so the cast cannot wrap. For example, --profile 3 with two
    // robots is refused here.
    if (static_cast<std::size_t>(profile) >= o.setup.robots.size()) {
      line.Usage("--profile names slot " + std::to_string(profile) + ", but there are only " +
                 std::to_string(o.setup.robots.size()) + " robots");
      return false;
    }
    o.print.profile = static_cast<Word>(profile);
  }
  status = kExitOk;
  return true;
}

int RunBattle(const std::vector<std::string>& args) {
  Options o;
  // status starts as kExitOk, and ParseOptions overwrites it; a false return ends the command with
  // that status.
  if (int status = kExitOk; !ParseOptions(args, o, status)) return status;

  InitMath();
  // The terminal sink reports the loading (compile errors with their lines)
  // and, in text mode, the battle; the JSON sink takes over for the battle.
  TerminalSink terminal;
  // Set up on the terminal sink before any robot is loaded, so the battle's messages can name
  // robots and the places of their errors.
  ShowBattleRobots(terminal);
  Word seed = 0;
  // A refused or unreadable robot returns its status before the seed line or anything else is
  // printed on standard output.
  if (const int status = LoadBattleSetup(o.setup, terminal, seed); status != kExitOk) return status;
  // Already limited to 1 to 4294967294 by DeclareBattleSetup; it is passed to both BattleEnd and
  // CaptureBattle, so the recording keeps the same limit.
  const long long maxChronons = o.setup.maxChronons;
  Recording recording;
  std::string why;
  bool captured = false;
  // The result of FightAndPrint is not used. This start callback always returns true, so the
  // battle always runs, and whether the output was written is checked afterwards through
  // BattleOutputWritten.
  FightAndPrint(seed, o.print, BattleEnd(static_cast<UWord>(maxChronons), 0), [&] {
    // The seed is set before StartBattle, and it is the same seed FightAndPrint has just printed,
    // so the printed seed runs the battle again.
    TheArena.SetSeed(seed);
    TheArena.StartBattle(true, true);
    if (!o.record.empty())
      captured = CaptureBattle(static_cast<UWord>(maxChronons), 0, o.setup.robots, recording, why);
    return true;
  });
  // Called after the battle has been printed, and before the recording is written.
  TheArena.StopBattle();
  // A failed capture or write is reported only after the battle's output. captured chooses the
  // wording: a failed capture adds "Cannot record the battle: " before why, while a failed write
  // prints why as WriteRecording left it.
  if (!o.record.empty() && (!captured || !WriteRecording(recording, o.record, why))) {
    std::fputs(ErrorLine(captured ? why : "Cannot record the battle: " + why).c_str(), stderr);
    // A failed standard output takes precedence over a failed recording, giving status 2 rather
    // than 1.
    return BattleOutputWritten() ? kExitFailure : kExitUnreadable;
  }
  // The plain case: status 0 when everything reached standard output, otherwise 2.
  return BattleOutputWritten() ? kExitOk : kExitUnreadable;
}

// Registers `battle` with its synopsis, one-line summary and RunBattle as a static object, so the
// command exists before main runs.
const CommandRegistrar kRegistrar({"battle", kSynopsis,
                                   "run one battle of robot files or sources and print its outcome",
                                   RunBattle, 40});

}  // namespace
