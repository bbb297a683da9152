// gantrex-cli debug: one battle with one robot under the debugger, driven
// by commands on standard input, one answer line per command.
#include <climits>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/battle_print.h"
#include "cli/battle_setup.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/input.h"
#include "cli/terminal_sink.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/debug/session.h"
#include "core/debug/symbols.h"
#include "core/documents/robot.h"
#include "core/language/compiler.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/language/sourcemap.h"

namespace {

// Synopsis shared by the usage messages of CommandLine and by the registrar entry at the end of
// the file.
const char kSynopsis[] = "debug [--seed N] [--max-chronons N] [--team SLOT=TEAM]... [--slot K] ROBOT...";

const char kHelp[] =
    "Runs one battle as `battle` does, with the robot in slot K (default 0)\n"
    "under the debugger, and takes commands from standard input, one per\n"
    "line. Robots, --seed, --max-chronons and --team are as for `battle`.\n"
    "\n"
    "The battle starts paused before the robot's first word and prints\n"
    "  stop chronon C address A line L column K start\n"
    "Each command is answered on standard output:\n"
    "  break LINE       breakpoint LINE address A   (the first word compiled\n"
    "                   from that line), or: error: no code on line LINE\n"
    "  delete LINE      deleted LINE, or an error line\n"
    "  continue         run to a breakpoint\n"
    "  step             execute one word of the robot (the others run as\n"
    "                   their turns come)\n"
    "  chronon          run to the robot's first word of a later chronon\n"
    "  back             back before the previous word\n"
    "  back-chronon     back to the robot's first word of the chronon before\n"
    "                   the current one in which it ran\n"
    "      each of these five answers with one line\n"
    "        stop chronon C address A line L column K REASON\n"
    "      REASON: step, breakpoint, debug (after the robot's `debug` word),\n"
    "      death (at the end of the chronon in which it died), end (the\n"
    "      battle is over), start (back at the start). A, L and K name the\n"
    "      word that executes next; at death and end the last one executed\n"
    "      (line 0 column 0 when there is none or it is outside the code).\n"
    "  stack            stack V1 V2 ... Vn   (bottom first; `stack` when empty)\n"
    "  print NAME       NAME = V for a register (as the robot would read it\n"
    "                   now; reading changes nothing, not even `random`) or\n"
    "                   a define of the robot; otherwise error: ...\n"
    "  quit             ends (as does the end of the input); exit status 0\n"
    "An unknown command answers error: unknown command WORD.\n"
    "\n"
    "Stepping back runs the battle again from its start to the earlier\n"
    "point: the battle is decided by its seed, so it passes exactly the same\n"
    "states. Going forwards never stops on the word it starts from: continue\n"
    "from a breakpoint first executes that word. The battle under the\n"
    "debugger is the battle without it: when it ends, the lines `battle`\n"
    "prints for the same seed (one per robot, then Chronons: N) come before\n"
    "the end stop line. The robots' prints and errors appear as `battle`\n"
    "shows them (an error with its place in the source on the line after\n"
    "it), each once, even when a step back passes them again.\n"
    "\n"
    "Exit status: 0 the session ran; 1 a robot was refused; 2 a file could\n"
    "not be read or the command line is wrong.\n"
    "\n"
    "Example:\n"
    "  printf 'break 12\\ncontinue\\nprint aim\\nstep\\nback\\n' |\n"
    "      gantrex-cli debug --seed 7 hunter.txt robots/hound.bot\n";

// The debuggee's source map and symbols, when its source gives its bytecode.
struct Source {
  // Copy of the debuggee's source map, taken only when it matches the loaded bytecode; PrintStop
  // and `break` read it only while mapped is true.
  SourceMap map;
  bool mapped = false;
  // Defines and labels collected from the robot's source text; `print` looks a name up here before
  // it tries the registers.
  RobotSymbols symbols;
};

void PrintStop(const DebugStop& stop, const Source& source) {
  Word line = 0, column = 0;
  const SourceLocation* at = source.mapped ? source.map.At(stop.address) : nullptr;
  if (at != nullptr) {
    line = at->line;
    column = at->column;
  }
  // The casts match the printf conversions whatever the widths of Word and the chronon counter
  // are.
  std::printf("stop chronon %lu address %ld line %ld column %ld %s\n",
              static_cast<unsigned long>(stop.chronon), static_cast<long>(stop.address),
              static_cast<long>(line), static_cast<long>(column), StopReasonName(stop.reason));
}

// A register named as the compiler knows it ("aim", "bot", "aim'"); -1 if none.
int RegisterNamed(std::string name) {
  // Lowercased first, so "AIM" and "Aim" find the same entry; then one trailing apostrophe is
  // dropped, so "aim'" names the same register as "aim".
  strtolower(name);
  if (!name.empty() && name.back() == '\'') name.pop_back();
  // Only rows of the compiler's Symbols table that have a name and whose value is a register
  // count, so other keywords never match; the register number is returned, not the word.
  for (const SYMBOL& row : Symbols)
    if (row.name != nullptr && bytecode::IsRegister(row.value) && name == row.name)
      return bytecode::RegisterOf(row.value);
  return -1;
}

void Print(DebugSession& session, const Source& source, const std::string& name) {
  Word value = 0;
  // The equality check keeps only a symbol whose stored name is exactly the operand as typed.
  if (const RobotSymbol* s = source.symbols.Find(name); s != nullptr && s->name == name) {
    // A label is not a define: only defines are printed.
    bool isDefine = false;
    // The define test compares addresses: only a pointer into the defines list counts, so a label
    // of the same name falls through to the register lookup below.
    for (const RobotSymbol& d : source.symbols.defines) isDefine = isDefine || &d == s;
    if (isDefine) {
      // A define that holds a plain number prints that number; a define that names a register is
      // read through the session, like a register.
      if (!s->registerValue) {
        std::printf("%s = %ld\n", name.c_str(), static_cast<long>(s->value));
      } else if (session.ReadRegister(s->value, &value)) {
        std::printf("%s = %ld\n", name.c_str(), static_cast<long>(value));
      } else {
        std::printf("error: %s cannot be read\n", name.c_str());
      }
      return;
    }
  }
  // Reached only when no define matched, so a define hides a register of the same name.
  const int reg = RegisterNamed(name);
  if (reg < 0) {
    std::printf("error: %s is neither a register nor a define\n", name.c_str());
    return;
  }
  // RegisterWord turns the register number back into the word ReadRegister takes; a false answer
  // means a robot could not read that register.
  if (!session.ReadRegister(bytecode::RegisterWord(reg), &value)) {
    std::printf("error: %s cannot be read by a robot\n", name.c_str());
    return;
  }
  std::printf("%s = %ld\n", name.c_str(), static_cast<long>(value));
}

// Answers one stop: at the end the battle's result lines come first.
void Answer(DebugSession& session, const DebugStop& stop, const Source& source) {
  // At the end the outcome lines come before the stop line, so the output reads as `battle` prints
  // it for the same seed.
  if (stop.reason == StopReason::kEnd) PrintBattleOutcome(session.ChrononsRun());
  PrintStop(stop, source);
}

struct Options {
  BattleSetup setup;
  // Slot of the debuggee; its upper bound against the real number of robots is checked after the
  // setup is read.
  long long slot = 0;
};

// The battle's options as `battle` reads them, and --slot. False with the
// exit status when the command line is not run.
bool ParseOptions(const std::vector<std::string>& args, Options& o, int& status) {
  CommandLine line("debug", kSynopsis, kHelp);
  DeclareBattleSetup(line, o.setup);
  // Bounded here to 0..5 only; whether that slot holds a robot is known only after
  // CheckBattleSetup, below.
  line.Number("--slot", 0, 5, o.slot, "--slot needs a slot number from 0 to 5");
  if (!line.Parse(args, status)) return false;
  // Every failure from here on is a setup or usage error and returns the unreadable status; the
  // status goes back to OK only on success.
  status = kExitUnreadable;
  if (!CheckBattleSetup(line, o.setup)) return false;
  // Example: two robots and --slot 3 print "--slot 3, but there are only 2 robots".
  if (static_cast<std::size_t>(o.slot) >= o.setup.robots.size()) {
    line.Usage("--slot " + std::to_string(o.slot) + ", but there are only " +
               std::to_string(o.setup.robots.size()) + " robots");
    return false;
  }
  status = kExitOk;
  return true;
}

int RunDebug(const std::vector<std::string>& args) {
  Options o;
  if (int status = kExitOk; !ParseOptions(args, o, status)) return status;

  // Math tables are set up before any robot is loaded or any chronon is run.
  InitMath();
  TerminalSink terminal;
  // Robots by name, and an error's place in the source, as `battle` shows them.
  ShowBattleRobots(terminal);
  Word seed = 0;
  // LoadBattleSetup fills the arena and returns the seed; any nonzero status ends the command
  // before a session exists.
  if (const int status = LoadBattleSetup(o.setup, terminal, seed); status != kExitOk) return status;
  const UWord debuggee = static_cast<UWord>(o.slot);

  Source source;
  {
    Robot& robot = TheArena.GetRobot(debuggee);
    const SourceMap* map = robot.GetSourceMap();
    if (map != nullptr && map->Matches(robot.GetBytecode(), static_cast<UWord>(robot.GetCodeLength()))) {
      source.map = *map;
      source.mapped = true;
      CollectRobotSymbols(robot.GetSource(), &source.symbols);
    }
  }

  // The seed is set before StartBattle, so each replay from the start that the session does for
  // `back` passes the same states.
  TheArena.SetSeed(seed);
  TheArena.StartBattle(true, true);
  // The session gets the same chronon limit the battle would have under `battle --max-chronons`.
  DebugSession session(TheArena, debuggee, static_cast<UWord>(o.setup.maxChronons));
  Answer(session, session.Begin(), source);
  // Flushed after each answer, so a program driving standard input through a pipe sees every line
  // as soon as it is written.
  std::fflush(stdout);

  // Remembers the address each line's breakpoint was set at, so `delete LINE` clears that same
  // address; a second `break` on one line overwrites the entry.
  std::map<Word, Word> breakpointOfLine;  // line -> address
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command, operand, extra;
    if (!(words >> command)) continue;  // an empty line asks nothing
    // Two further extractions tell whether an operand and a surplus word were given.
    const bool hasOperand = static_cast<bool>(words >> operand);
    const bool hasExtra = static_cast<bool>(words >> extra);
    // `quit` is checked before any operand test, so "quit now" also quits.
    if (command == "quit") break;
    if (command == "break" || command == "delete") {
      long long n = 0;
      // Lines run from 1 to INT32_MAX; "break 0", "break x" and "break 3 4" all get the same
      // error.
      if (!hasOperand || hasExtra || !ParseNumber(operand, 1, INT32_MAX, n)) {
        std::printf("error: %s needs a line number\n", command.c_str());
      } else if (command == "break") {
        // Without a map the address stays -1, so every `break` answers "no code on line".
        const Word address = source.mapped ? source.map.FirstAddressOnLine(static_cast<Word>(n)) : -1;
        if (address < 0) {
          std::printf("error: no code on line %lld\n", n);
        } else {
          breakpointOfLine[static_cast<Word>(n)] = address;
          session.SetBreakpoint(address);
          std::printf("breakpoint %lld address %ld\n", n, static_cast<long>(address));
        }
      } else {
        auto it = breakpointOfLine.find(static_cast<Word>(n));
        if (it == breakpointOfLine.end()) {
          std::printf("error: no breakpoint on line %lld\n", n);
        } else {
          // Clears the address stored when the breakpoint was set rather than asking the map
          // again.
          session.ClearBreakpoint(it->second);
          breakpointOfLine.erase(it);
          std::printf("deleted %lld\n", n);
        }
      }
    } else if (command == "continue" || command == "step" || command == "chronon" || command == "back" ||
               command == "back-chronon") {
      // Each of these five commands refuses any operand; otherwise it gives exactly one stop
      // answer.
      if (hasOperand) {
        std::printf("error: %s takes no operand\n", command.c_str());
      } else {
        // back-chronon is the remaining case of the chained choice.
        const DebugStop stop = command == "continue"  ? session.Continue()
                               : command == "step"    ? session.Step()
                               : command == "chronon" ? session.NextChronon()
                               : command == "back"    ? session.Back()
                                                      : session.BackChronon();
        Answer(session, stop, source);
      }
    } else if (command == "stack") {
      // Indexes 0 up to the count, which the help calls bottom first; a count of 0 prints just
      // "stack".
      const CPU& cpu = session.Debuggee();
      std::string out = "stack";
      for (Word k = 0; k < cpu.GetStackCount(); ++k) out += " " + std::to_string(cpu.GetStack()[k]);
      std::printf("%s\n", out.c_str());
    } else if (command == "print") {
      if (!hasOperand || hasExtra)
        std::printf("error: print needs one name\n");
      else
        Print(session, source, operand);
    } else {
      std::printf("error: unknown command %s\n", command.c_str());
    }
    // Flushed after every command, errors included, so each answer appears as it is made.
    std::fflush(stdout);
  }
  std::fflush(stdout);
  // Both `quit` and the end of input end here with status 0.
  return kExitOk;
}

// Registers the command at static initialisation with its name, synopsis, summary and entry point;
// the last number is passed to the registry unchanged.
const CommandRegistrar kRegistrar(
    {"debug", kSynopsis,
     "follow one robot of a battle word by word, forwards and back, from commands "
     "on standard input",
     RunDebug, 45});

}  // namespace
