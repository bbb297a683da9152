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

#include "cli/command.h"
#include "cli/terminal_sink.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/keywords.h"

namespace {

const char kSynopsis[] =
    "battle [--seed N] [--max-chronons N] [--team SLOT=TEAM]... [--trace] [--json] ROBOT...";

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
    "  --json             print one JSON object instead of the text below\n"
    "\n"
    "Text output, on standard output:\n"
    "  Seed: N                                   first, before the battle runs\n"
    "  Robot NAME prints VALUE                   a robot's print, as it happens\n"
    "  Robot NAME error: TEXT at instruction N.  a robot's run-time error, which\n"
    "                                            kills it (N counts from 1)\n"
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
    "Messages about the robots' files (a robot file that does not load, compile\n"
    "errors as FILE:LINE:COLUMN: error: TEXT) go to standard error.\n"
    "\n"
    "Exit status: 0 the battle ran; 1 a robot was refused (a bad robot file, a\n"
    "source that does not compile); 2 a file could not be read or the command\n"
    "line is wrong.\n"
    "\n"
    "Examples:\n"
    "  gantrex-cli battle --seed 42 gunner.bot wanderer.txt\n"
    "  gantrex-cli battle --team 0=1 --team 1=1 a.bot b.bot c.bot d.bot\n"
    "  gantrex-cli battle --seed 7 --trace --max-chronons 100 spinner.txt\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "error: %s\nUsage: gantrex-cli %s\n", problem.c_str(), kSynopsis);
  return kExitUnreadable;
}

// A whole decimal number within [low, high].
bool ParseNumber(const std::string& text, long long low, long long high, long long* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || v < low || v > high) return false;
  if (!(text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) return false;
  *value = v;
  return true;
}

bool EndsWithBot(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == ".bot";
}

// The file name without directory and extension.
std::string Stem(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string::size_type dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool ReadFile(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    std::fprintf(stderr, "error: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  text.clear();
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    std::fprintf(stderr, "error: cannot read %s: %s\n", path.c_str(), std::strerror(readErrno));
    return false;
  }
  return true;
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string RobotName(UWord slot) {
  if (!TheArena.IsRobot(slot)) return std::string();
  const char* name = TheArena.GetRobot(slot).GetRobotName();
  return name != nullptr ? name : "";
}

std::string Fate(Word killer) {
  if (killer > 0) return "killed by " + RobotName(static_cast<UWord>(killer - 1));
  if (killer >= -3) return KILLERS[-killer];
  return "Dead";
}

// What the robots said during the battle, kept for the JSON object. Errors
// (the arena's own) still go to standard error.
class JsonSink : public MessageSink {
 public:
  JsonSink() { previous_ = SetMessageSink(this); }
  ~JsonSink() override { SetMessageSink(previous_); }
  JsonSink(const JsonSink&) = delete;
  JsonSink& operator=(const JsonSink&) = delete;

  void Error(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
  void Notify(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  void RobotPrint(const std::string& text) override {
    const UWord slot = TheArena.GetCurrentRobot();
    std::string value = text.substr(text.rfind(' ') + 1);
    AddEvent(slot, "\"type\": \"print\", \"value\": " + value + ", \"text\": " + JsonString(text));
  }
  void RobotError(const std::string& text, int robot, Word instruction) override {
    std::string message = text;
    const std::string::size_type at = message.rfind(" at instruction ");
    if (at != std::string::npos) message.resize(at);
    const std::string name = robot >= 0 ? RobotName(static_cast<UWord>(robot)) : std::string();
    const long long n = static_cast<long long>(instruction) + 1;
    AddEvent(robot >= 0 ? static_cast<UWord>(robot) : 0,
             "\"type\": \"error\", \"message\": " + JsonString(message) +
                 ", \"instruction\": " + std::to_string(n) + ", \"text\": " +
                 JsonString("Robot " + name + " error: " + message + " at instruction " + std::to_string(n) +
                            "."));
  }

  std::vector<std::string> events;

 private:
  void AddEvent(UWord slot, const std::string& fields) {
    events.push_back("{\"chronon\": " + std::to_string(TheArena.GetChronon()) +
                     ", \"slot\": " + std::to_string(slot) + ", \"robot\": " + JsonString(RobotName(slot)) +
                     ", " + fields + "}");
  }
  MessageSink* previous_ = nullptr;
};

struct Options {
  bool haveSeed = false;
  Word seed = 0;
  long long maxChronons = 10000;
  std::vector<std::pair<UWord, UWord>> teams;
  bool trace = false;
  bool json = false;
  std::vector<std::string> robots;
};

int ParseOptions(const std::vector<std::string>& args, Options& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (arg == "--seed") {
      if (!value(&v) || !ParseNumber(v, INT32_MIN, INT32_MAX, &n))
        return Usage("--seed needs a number from -2147483648 to 2147483647");
      o.haveSeed = true;
      o.seed = static_cast<Word>(n);
    } else if (arg == "--max-chronons") {
      if (!value(&v) || !ParseNumber(v, 1, 4294967294LL, &n))
        return Usage("--max-chronons needs a number of at least 1");
      o.maxChronons = n;
    } else if (arg == "--team") {
      long long slot = 0, team = 0;
      std::string::size_type eq = std::string::npos;
      if (value(&v)) eq = v.find('=');
      if (eq == std::string::npos || !ParseNumber(v.substr(0, eq), 0, 5, &slot) ||
          !ParseNumber(v.substr(eq + 1), 0, UINT32_MAX, &team))
        return Usage("--team needs SLOT=TEAM, a slot from 0 to 5 and a team number");
      o.teams.emplace_back(static_cast<UWord>(slot), static_cast<UWord>(team));
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option '" + arg + "'");
    } else {
      o.robots.push_back(arg);
    }
  }
  if (o.robots.empty()) return Usage("no ROBOT given");
  if (o.robots.size() > 6) return Usage("at most six robots fight in the arena");
  for (const auto& t : o.teams)
    if (t.first >= o.robots.size())
      return Usage("--team names slot " + std::to_string(t.first) + ", but there are only " +
                   std::to_string(o.robots.size()) + " robots");
  return kExitOk;
}

// Puts one robot into the next arena slot.
int LoadRobot(const std::string& path, TerminalSink& terminal) {
  std::string text;
  if (!ReadFile(path, text)) return kExitUnreadable;
  if (EndsWithBot(path)) return TheArena.OpenRobot(path.c_str()) ? kExitOk : kExitFailure;
  if (text.find('\0') != std::string::npos) {
    std::fprintf(stderr, "%s: error: a NUL character cannot stand in robot source text\n", path.c_str());
    return kExitFailure;
  }
  terminal.SetSource(path, text);
  Robot robot;
  if (!robot.SetRobotName(Stem(path).c_str())) {
    std::fprintf(stderr, "error: %s: \"%s\" cannot be a robot's name (1 to 99 characters, no double quote)\n",
                 path.c_str(), Stem(path).c_str());
    return kExitFailure;
  }
  HARDWARE hw;
  DefaultHardware(hw);
  robot.SetHardware(hw);
  if (!robot.SetSource(text.c_str()) || !robot.Compile()) return kExitFailure;
  return TheArena.AddRobot(robot) ? kExitOk : kExitFailure;
}

std::vector<Word> TraceValues(UWord slot) {
  CPU& cpu = TheArena.GetPhysicalRobot(slot);
  std::vector<Word> v;
  for (int reg : {REG_X, REG_Y, REG_AIM, REG_DAMAGE, REG_ENERGY, REG_SHIELD, REG_SPEEDX, REG_SPEEDY})
    v.push_back(cpu.GetVariable(bytecode::RegisterWord(reg)));
  return v;
}

int RunBattle(const std::vector<std::string>& args) {
  Options o;
  if (int status = ParseOptions(args, o); status != kExitOk) return status;

  InitMath();
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);

  // The terminal sink reports the loading (compile errors with their lines)
  // and, in text mode, the battle; the JSON sink takes over for the battle.
  TerminalSink terminal;
  terminal.SetRobotNameFunction(
      [](int slot) { return slot >= 0 ? RobotName(static_cast<UWord>(slot)) : ""; });
  for (const std::string& path : o.robots) {
    int status = LoadRobot(path, terminal);
    if (status != kExitOk) return status;
  }
  std::unique_ptr<JsonSink> json;
  if (o.json) json = std::make_unique<JsonSink>();
  for (const auto& t : o.teams) TheArena.GetPhysicalRobot(t.first).SetTeam(t.second);

  const Word seed = o.haveSeed ? o.seed : static_cast<Word>(std::time(nullptr));
  if (!o.json) {
    std::printf("Seed: %ld\n", static_cast<long>(seed));
    std::fflush(stdout);
  }
  TheArena.SetSeed(seed);
  TheArena.StartBattle(true, true);

  std::string traceJson;
  long long chronons = 0;
  while (chronons < o.maxChronons) {
    const UWord chronon = TheArena.GetChronon();
    const bool goesOn = TheArena.SimulateChronon();
    if (TheArena.GetChronon() == chronon) break;  // stopped before the chronon was counted
    ++chronons;
    if (o.trace) {
      for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
        std::vector<Word> v = TraceValues(slot);
        if (o.json) {
          traceJson += traceJson.empty() ? "\n    [" : ",\n    [";
          traceJson += std::to_string(chronon) + ", " + std::to_string(slot);
          for (Word w : v) traceJson += ", " + std::to_string(w);
          traceJson += "]";
        } else {
          std::printf("%lu %lu", static_cast<unsigned long>(chronon), static_cast<unsigned long>(slot));
          for (Word w : v) std::printf(" %ld", static_cast<long>(w));
          std::printf("\n");
        }
      }
    }
    if (!goesOn) break;
  }
  TheArena.StopBattle();

  if (o.json) {
    std::string out = "{\n  \"seed\": " + std::to_string(seed) +
                      ",\n  \"chronons\": " + std::to_string(chronons) + ",\n  \"events\": [";
    for (std::size_t i = 0; i < json->events.size(); ++i) out += (i ? ",\n    " : "\n    ") + json->events[i];
    out += json->events.empty() ? "],\n" : "\n  ],\n";
    out += "  \"robots\": [";
    for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
      CPU& cpu = TheArena.GetPhysicalRobot(slot);
      const Word killer = cpu.GetKiller();
      out += slot ? ",\n    " : "\n    ";
      out += "{\"slot\": " + std::to_string(slot) + ", \"name\": " + JsonString(RobotName(slot)) +
             ", \"team\": " + std::to_string(cpu.GetTeam()) + ", \"fate\": " + JsonString(Fate(killer)) +
             ", \"killer\": " + std::to_string(killer) + ", \"died\": " + std::to_string(cpu.GetKilltime()) +
             ", \"damage\": " + std::to_string(cpu.GetDamage()) +
             ", \"energy\": " + std::to_string(cpu.GetEnergy()) +
             ", \"shield\": " + std::to_string(cpu.GetVariable(bytecode::RegisterWord(REG_SHIELD))) + "}";
    }
    out += "\n  ]";
    if (o.trace) out += ",\n  \"trace\": [" + traceJson + (traceJson.empty() ? "]" : "\n  ]");
    out += "\n}\n";
    std::fputs(out.c_str(), stdout);
  } else {
    for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
      CPU& cpu = TheArena.GetPhysicalRobot(slot);
      std::printf("%s\t%s\t%lu\t%ld\t%ld\t%ld\n", RobotName(slot).c_str(), Fate(cpu.GetKiller()).c_str(),
                  static_cast<unsigned long>(cpu.GetKilltime()), static_cast<long>(cpu.GetDamage()),
                  static_cast<long>(cpu.GetEnergy()),
                  static_cast<long>(cpu.GetVariable(bytecode::RegisterWord(REG_SHIELD))));
    }
    std::printf("Chronons: %lld\n", chronons);
  }
  std::fflush(stdout);
  return kExitOk;
}

const CommandRegistrar kRegistrar({"battle", kSynopsis,
                                   "run one battle of robot files or sources and print its outcome", kHelp,
                                   RunBattle, 40});

}  // namespace
