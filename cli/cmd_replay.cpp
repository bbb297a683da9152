// gantrex-cli replay: fights a recorded battle again and prints it exactly as
// `battle` printed it.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/battle_print.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/terminal_sink.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/record/recording.h"
#include "core/record/replay.h"

namespace {

const char kSynopsis[] = "replay [--trace] [--events] [--json] RECORDING.gxr";

const char kHelp[] =
    "Fights a recorded battle again and prints it exactly as `battle` printed\n"
    "it with the same options: the same lines, the same trace, the same JSON.\n"
    "A recording (.gxr) holds everything the battle needs, the robots' files\n"
    "included, so the robot files it was fought with need not exist any more.\n"
    "`battle --record FILE` and `tournament --record DIR` make recordings; the\n"
    "game opens them too (File > Open Recording).\n"
    "\n"
    "Options:\n"
    "  --trace    after every chronon, one line per robot (see `help battle`)\n"
    "  --events   print the battle's events as they happen (see `help battle`)\n"
    "  --json     print one JSON object instead of the text (see `help battle`)\n"
    "\n"
    "The output is that of `battle` (see `gantrex-cli help battle`). A battle\n"
    "of a tournament is fought as the tournament fought it: it continues the\n"
    "tournament's random sequence, its robots remember what they remembered\n"
    "then, it runs on 19 chronons after it is decided and is cut at chronon\n"
    "1500; its seed line shows the last seed the generator was given, which\n"
    "`battle --seed` alone cannot replay. Unlike in the tournament, the robots'\n"
    "prints and errors are shown.\n"
    "\n"
    "A file that is not a recording, a damaged one (cut short, changed) and one\n"
    "made by a newer version of Gantrex are refused with the reason, as\n"
    "  error: The recording FILE cannot be replayed: REASON.\n"
    "\n"
    "Exit status: 0 the battle was replayed; 1 the recording was refused; 2 it\n"
    "could not be read or the command line is wrong.\n"
    "\n"
    "Examples:\n"
    "  gantrex-cli battle --seed 7 --record duel.gxr robots/castor.bot robots/pollux.bot\n"
    "  gantrex-cli replay --trace duel.gxr\n";

// Parses the options into the print settings and takes exactly one operand, reads the recording,
// fights it again through FightAndPrint and stops the arena; it returns 2 for a wrong command
// line, an unreadable file or unwritten output, 1 for a refused recording, and 0 otherwise.
int RunReplay(const std::vector<std::string>& args) {
  CommandLine line("replay", kSynopsis, kHelp);
  BattlePrintOptions print;
  std::vector<std::string> files;
  line.Flag("--trace", print.trace);
  line.Flag("--json", print.json);
  line.Flag("--events", print.events);
  line.Operands(files);
  // Parse returns false when it has already dealt with the command line itself (help or an error),
  // with status set to the exit code to return.
  if (int status = kExitOk; !line.Parse(args, status)) return status;
  // No operand and more than one operand are both usage errors, each with its own message.
  if (files.size() != 1) return line.Usage(files.empty() ? "no RECORDING given" : "give one RECORDING");

  TerminalSink terminal;
  ShowBattleRobots(terminal);
  Recording recording;
  std::string why;
  // On failure, why holds the whole message, and its leading words decide the exit status below.
  if (!ReadRecording(files[0], recording, why)) {
    std::fprintf(stderr, "error: %s\n", why.c_str());
    // A file that cannot be read at all is a 2, as in the other commands.
    return why.rfind("Cannot read", 0) == 0 ? kExitUnreadable : kExitFailure;
  }
  // The arena's math is initialised before the recorded battle is built or started.
  InitMath();
  RecordedBattle battle(recording);
  // The battle is started inside FightAndPrint through the callback, which reuses why for the
  // reason a recording is refused. The end rule is built from the recording's own chronon limit
  // and after-end count, so the bout stops where the recorded one stopped.
  const bool started =
      FightAndPrint(recording.seed, print, BattleEnd(recording.maxChronons, recording.afterEnd),
                    [&] { return battle.Start(why); });
  // The arena is stopped whether or not the battle started, before any return.
  TheArena.StopBattle();
  if (!started) {
    // A refusal names the file and the reason and gives 1, unlike a file that cannot be read at
    // all.
    std::fprintf(stderr, "error: The recording %s cannot be replayed: %s.\n", files[0].c_str(), why.c_str());
    return kExitFailure;
  }
  // Even after a good replay, output that could not be written gives 2.
  return BattleOutputWritten() ? kExitOk : kExitUnreadable;
}

const CommandRegistrar kRegistrar({"replay", kSynopsis,
                                   "fight a recorded battle again and print it as battle did", RunReplay,
                                   45});

}  // namespace
