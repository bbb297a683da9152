#include "cli/battle_print.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "core/arena/globals.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"

namespace {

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

std::vector<Word> TraceValues(UWord slot) {
  CPU& cpu = TheArena.GetPhysicalRobot(slot);
  std::vector<Word> v;
  for (int reg : {REG_X, REG_Y, REG_AIM, REG_DAMAGE, REG_ENERGY, REG_SHIELD, REG_SPEEDX, REG_SPEEDY})
    v.push_back(cpu.GetVariable(bytecode::RegisterWord(reg)));
  return v;
}

}  // namespace

int ReadRobot(const std::string& path, TerminalSink& terminal, Robot& robot) {
  std::string text;
  if (!ReadFile(path, text)) return kExitUnreadable;
  if (EndsWithBot(path)) return robot.Load(path.c_str()) ? kExitOk : kExitFailure;
  if (text.find('\0') != std::string::npos) {
    std::fprintf(stderr, "%s: error: a NUL character cannot stand in robot source text\n", path.c_str());
    return kExitFailure;
  }
  terminal.SetSource(path, text);
  if (!robot.SetRobotName(Stem(path).c_str())) {
    std::fprintf(stderr, "error: %s: \"%s\" cannot be a robot's name (1 to 99 characters, no double quote)\n",
                 path.c_str(), Stem(path).c_str());
    return kExitFailure;
  }
  HARDWARE hw;
  DefaultHardware(hw);
  robot.SetHardware(hw);
  return robot.SetSource(text.c_str()) && robot.Compile() ? kExitOk : kExitFailure;
}

std::string RobotName(UWord slot) {
  if (!TheArena.IsRobot(slot)) return std::string();
  const char* name = TheArena.GetRobot(slot).GetRobotName();
  return name != nullptr ? name : "";
}

bool FightAndPrint(Word seed, const BattlePrintOptions& o, BattleEnd end,
                   const std::function<bool()>& start) {
  std::unique_ptr<JsonSink> json;
  if (o.json) json = std::make_unique<JsonSink>();
  if (!o.json) {
    std::printf("Seed: %ld\n", static_cast<long>(seed));
    std::fflush(stdout);
  }
  if (!start()) return false;
  std::string traceJson;
  long long chronons = 0;
  for (;;) {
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
    if (!end.GoesOn(goesOn)) break;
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
  return true;
}
