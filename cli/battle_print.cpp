/*
 * Runs a battle and reports it either as text lines or as one JSON document written to standard
 * output. ReadRobot fills a Robot from a .bot file or compiles a source file with default
 * hardware, and ShowBattleRobots connects the terminal sink to RobotName and ErrorPlace so its
 * messages can name slots and source places. FightAndPrint creates a JsonSink and an EventPrinter,
 * which take over the message sink and the arena's listener until they are destroyed. It then
 * starts the battle through the caller's callback and steps chronons until the BattleEnd stops it,
 * profiling one slot and tracing registers as asked. Finally it prints the outcome and the
 * profile, in text or in JSON.
 */
#include "cli/battle_print.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/input.h"
#include "cli/json_layout.h"
#include "cli/output.h"
#include "core/arena/events.h"
#include "core/arena/globals.h"
#include "core/arena/munitionrules.h"
#include "core/debug/profile.h"
#include "core/debug/symbols.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"

namespace {

// A positive killer is the killer's slot plus one: killer 3 gives "killed by " and the name of
// slot 2. Values from 0 down to -3 index KILLERS by their negation, and anything lower gives
// "Dead".
std::string Fate(Word killer) {
  if (killer > 0) return "killed by " + RobotName(static_cast<UWord>(killer - 1));
  if (killer >= -3) return KILLERS[-killer];
  return "Dead";
}

// What the robots said during the battle, kept for the JSON object. Errors
// (the arena's own) still go to standard error.
class JsonSink : public MessageSink {
 public:
  // The constructor takes the place of the current sink and keeps it in previous_, and the
  // destructor puts it back; copying is deleted so that two objects never restore the same sink.
  JsonSink() { previous_ = SetMessageSink(this); }
  ~JsonSink() override { SetMessageSink(previous_); }
  JsonSink(const JsonSink&) = delete;
  JsonSink& operator=(const JsonSink&) = delete;

  void Error(const std::string& text) override { std::fputs(ErrorLine(text).c_str(), stderr); }
  void Notify(const std::string& text) override { std::fprintf(stderr, "%s\n", VisibleText(text).c_str()); }
  void RobotPrint(const std::string& text) override {
    const UWord slot = TheArena.GetCurrentRobot();
    // Reads the number after the last space; with no space, rfind returns npos and npos + 1 wraps
    // to 0, so the whole text is parsed, and text without digits gives 0.
    const long long value = std::strtoll(text.c_str() + text.rfind(' ') + 1, nullptr, 10);
    Json event = Event(slot);
    event["type"] = "print";
    event["value"] = value;
    event["text"] = text;
    events.push_back(std::move(event));
  }
  void RobotError(const std::string& text, int robot, Word instruction) override {
    std::string message = text;
    // Drops a trailing " at instruction ..." so that message holds only the cause. The instruction
    // is reported counted from 1, and a negative robot gives slot 0 and an empty name.
    const std::string::size_type at = message.rfind(" at instruction ");
    if (at != std::string::npos) message.resize(at);
    const std::string name = robot >= 0 ? RobotName(static_cast<UWord>(robot)) : std::string();
    const long long n = static_cast<long long>(instruction) + 1;
    Json event = Event(robot >= 0 ? static_cast<UWord>(robot) : 0);
    event["type"] = "error";
    event["message"] = message;
    event["instruction"] = n;
    event["text"] = "Robot " + name + " error: " + message + " at instruction " + std::to_string(n) + ".";
    events.push_back(std::move(event));
  }

  std::vector<Json> events;

 private:
  // The fields every collected message starts with: the current chronon, the slot and that slot's
  // name.
  static Json Event(UWord slot) {
    Json event;
    event["chronon"] = TheArena.GetChronon();
    event["slot"] = slot;
    event["robot"] = RobotName(slot);
    return event;
  }
  MessageSink* previous_ = nullptr;
};

// The battle's events, one JSON object each and, in text, one line each as
// they happen. The fields of each kind, in their order (see
// kBattleEventsHelp): a field is a number, or a word in text and a string
// in JSON; a field that does not apply is "-" in text and left out of JSON.
class EventPrinter : public BattleListener {
 public:
  // The listener is cleared to null on destruction rather than restored, so only one EventPrinter
  // should exist at a time.
  explicit EventPrinter(bool json) : json_(json) { TheArena.SetListener(this); }
  ~EventPrinter() override { TheArena.SetListener(nullptr); }
  EventPrinter(const EventPrinter&) = delete;
  EventPrinter& operator=(const EventPrinter&) = delete;

  void OnBattleEvent(const BattleEvent& e) override {
    // In text mode each event is printed at once and kept nowhere, so events stays empty.
    if (!json_) {
      std::fputs((BattleEventLine(e) + "\n").c_str(), stdout);
      return;
    }
    Json o;
    for (const BattleEventField& field : BattleEventFields(e)) {
      // Only number and text fields are copied, so a field that does not apply is left out of the
      // object.
      if (field.type == BattleEventField::kNumber) o[field.name] = field.number;
      if (field.type == BattleEventField::kText) o[field.name] = field.text;
    }
    // For a death caused by an error, the failing word's line, column and token are added when
    // LocateWord finds them.
    if (e.kind == BattleEventKind::kDeath && e.cause == DeathCause::kError) {
      // Where the failing word was written, when the source is known.
      const SourceLocation* at = TheArena.GetRobot(static_cast<UWord>(e.robot)).LocateWord(e.address);
      if (at != nullptr) {
        o["line"] = at->line;
        o["column"] = at->column;
        o["token"] = at->token;
      }
    }
    events.push_back(std::move(o));
  }

  std::vector<Json> events;

 private:
  bool json_;
};

// Eight register values in a fixed order: x, y, aim, damage, energy, shield, speedx, speedy. Each
// trace row lays them out in this order after the chronon and the slot.
std::vector<Word> TraceValues(UWord slot) {
  CPU& cpu = TheArena.GetPhysicalRobot(slot);
  std::vector<Word> v;
  for (int reg : {REG_X, REG_Y, REG_AIM, REG_DAMAGE, REG_ENERGY, REG_SHIELD, REG_SPEEDX, REG_SPEEDY})
    v.push_back(cpu.GetVariable(bytecode::RegisterWord(reg)));
  return v;
}

}  // namespace

// Returns an exit status. A robot file is checked with CanOpen and then loaded. Any other path is
// read as source text, at most kMaxSourceBytes, and compiled with default hardware under the
// file's stem as its name.
int ReadRobot(const std::string& path, TerminalSink& terminal, Robot& robot) {
  // A robot file goes to the game's reader as it stands: read once, and
  // refused by its size before it is read.
  if (IsRobotFileName(path)) {
    std::string why;
    if (!CanOpen(path, &why)) {
      std::fputs(ErrorLine("cannot read " + path + ": " + why).c_str(), stderr);
      return kExitUnreadable;
    }
    return robot.Load(path.c_str()) ? kExitOk : kExitFailure;
  }
  std::string text, error;
  const ReadResult read = ReadInputFile(path, kMaxSourceBytes, "a robot source", text, error);
  if (read != ReadResult::kRead) {
    std::fputs(ErrorLine(error).c_str(), stderr);
    return ExitStatusOf(read);
  }
  // Rejected because SetSource gets text.c_str(), which would end the source at the first NUL.
  if (text.find('\0') != std::string::npos) {
    std::fprintf(stderr, "%s: error: a NUL character cannot stand in robot source text\n",
                 VisibleText(path).c_str());
    return kExitFailure;
  }
  terminal.SetSource(path, text);
  if (!robot.SetRobotName(Stem(path).c_str())) {
    std::fprintf(stderr, "error: %s: \"%s\" cannot be a robot's name (1 to 99 characters, no double quote)\n",
                 VisibleText(path).c_str(), VisibleText(Stem(path)).c_str());
    return kExitFailure;
  }
  HARDWARE hw;
  DefaultHardware(hw);
  robot.SetHardware(hw);
  return robot.SetSource(text.c_str()) && robot.Compile() ? kExitOk : kExitFailure;
}

bool BattleOutputWritten() { return StdoutWritten("the battle's output"); }

// Empty for a slot that holds no robot or a robot without a name.
std::string RobotName(UWord slot) {
  if (!TheArena.IsRobot(slot)) return std::string();
  const char* name = TheArena.GetRobot(slot).GetRobotName();
  return name != nullptr ? name : "";
}

// One tab-separated line per slot (name, fate, death chronon, damage, energy, shield), then the
// chronon count.
void PrintBattleOutcome(long long chronons) {
  for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
    CPU& cpu = TheArena.GetPhysicalRobot(slot);
    std::printf("%s\t%s\t%lu\t%ld\t%ld\t%ld\n", VisibleText(RobotName(slot)).c_str(),
                VisibleText(Fate(cpu.GetKiller())).c_str(), static_cast<unsigned long>(cpu.GetKilltime()),
                static_cast<long>(cpu.GetDamage()), static_cast<long>(cpu.GetEnergy()),
                static_cast<long>(cpu.GetVariable(bytecode::RegisterWord(REG_SHIELD))));
  }
  std::printf("Chronons: %lld\n", chronons);
}

// Empty when the slot is negative, holds no robot, or the address maps to no source place.
std::string ErrorPlace(int slot, Word address) {
  if (slot < 0 || !TheArena.IsRobot(static_cast<UWord>(slot))) return std::string();
  const SourceLocation* at = TheArena.GetRobot(static_cast<UWord>(slot)).LocateWord(address);
  return at != nullptr ? PlaceText(*at) : std::string();
}

void ShowBattleRobots(TerminalSink& terminal) {
  // A negative slot gets an empty name.
  terminal.SetRobotNameFunction(
      [](int slot) { return slot >= 0 ? RobotName(static_cast<UWord>(slot)) : ""; });
  terminal.SetErrorPlaceFunction(ErrorPlace);
}

namespace {

// The profile of the robot in `slot` as JSON: the words it executed in all,
// per source line and per subroutine, or per address when its source is not
// known, and the chronons whose turn ran out of instructions.
Json ProfileJson(const Profiler& profiler, UWord slot) {
  const Robot& robot = TheArena.GetRobot(slot);
  Json o;
  o["slot"] = slot;
  o["robot"] = RobotName(slot);
  o["instructions"] = profiler.Total();
  const SourceMap* map = robot.GetSourceMap();
  RobotSymbols symbols;
  // Lines and subroutines are used only when the source map matches the compiled bytecode and the
  // source's symbols can be collected; otherwise the counts go per address.
  if (map != nullptr && map->Matches(robot.GetBytecode(), robot.GetCodeLength()) &&
      CollectRobotSymbols(robot.GetSource(), &symbols)) {
    Json lines = Json::array();
    for (const LineCount& l : CountsByLine(*map, profiler.Counts()))
      lines.push_back(Json{{"line", l.line}, {"instructions", l.words}});
    o["lines"] = std::move(lines);
    Json routines = Json::array();
    for (const RoutineCount& r : CountsByRoutine(symbols, profiler.Counts()))
      routines.push_back(Json{{"label", r.label}, {"address", r.address}, {"instructions", r.words}});
    o["subroutines"] = std::move(routines);
  } else {
    Json addresses = Json::array();
    // Only addresses that ran at least once are listed.
    for (std::size_t a = 0; a < profiler.Counts().size(); ++a)
      if (profiler.Counts()[a] != 0)
        addresses.push_back(Json{{"address", a}, {"instructions", profiler.Counts()[a]}});
    o["addresses"] = std::move(addresses);
  }
  o["spent_chronons"] = profiler.SpentChronons();
  return o;
}

// The source line `line` (from 1) of text, without its line end.
std::string SourceLine(const std::string& text, Word line) {
  std::size_t at = 0;
  for (Word l = 1; l < line && at < text.size(); ++l) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) return std::string();
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  const std::size_t end = text.find_first_of("\r\n", at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The profile as text, after the outcome (see `help battle`).
void PrintProfile(const Json& p) {
  const UWord slot = p["slot"].get<UWord>();
  const Robot& robot = TheArena.GetRobot(slot);
  // The source is read again from the arena so that each line's text can be printed beside its
  // count.
  const std::string source = robot.GetSource() != nullptr ? robot.GetSource() : "";
  std::printf("Profile of %s (slot %lu): %llu instructions\n",
              VisibleText(p["robot"].get<std::string>()).c_str(), static_cast<unsigned long>(slot),
              static_cast<unsigned long long>(p["instructions"].get<uint64_t>()));
  if (p.contains("lines")) {
    std::printf("line\tinstructions\tsource\n");
    for (const Json& l : p["lines"])
      std::printf("%ld\t%llu\t%s\n", static_cast<long>(l["line"].get<Word>()),
                  static_cast<unsigned long long>(l["instructions"].get<uint64_t>()),
                  VisibleText(SourceLine(source, l["line"].get<Word>())).c_str());
    std::printf("subroutine\taddress\tinstructions\n");
    for (const Json& r : p["subroutines"]) {
      const std::string label = r["label"].get<std::string>();
      // An empty label is the code before the first label and is printed as "(start)".
      std::printf("%s\t%ld\t%llu\n", label.empty() ? "(start)" : VisibleText(label).c_str(),
                  static_cast<long>(r["address"].get<Word>()),
                  static_cast<unsigned long long>(r["instructions"].get<uint64_t>()));
    }
  } else {
    std::printf("address\tinstructions\n");
    for (const Json& a : p["addresses"])
      std::printf("%lu\t%llu\n", static_cast<unsigned long>(a["address"].get<std::size_t>()),
                  static_cast<unsigned long long>(a["instructions"].get<uint64_t>()));
  }
  const std::vector<UWord> spent = p["spent_chronons"].get<std::vector<UWord>>();
  std::printf("Out of instructions in %lu chronons:%s%s\n", static_cast<unsigned long>(spent.size()),
              spent.empty() ? "" : " ", ChrononRanges(spent).c_str());
}

}  // namespace

bool FightAndPrint(Word seed, const BattlePrintOptions& o, BattleEnd end,
                   const std::function<bool()>& start) {
  // Both collectors exist before start() runs, so messages and events raised while starting are
  // kept. On a failed start they are destroyed on return, which restores the sink and clears the
  // listener.
  std::unique_ptr<JsonSink> json;
  if (o.json) json = std::make_unique<JsonSink>();
  std::unique_ptr<EventPrinter> events;
  if (o.events) events = std::make_unique<EventPrinter>(o.json);
  if (!o.json) {
    // The seed is flushed before the battle so that it is already out if the run stops partway.
    std::printf("Seed: %ld\n", static_cast<long>(seed));
    std::fflush(stdout);
  }
  if (!start()) return false;
  // The profiled robot runs under the debugger's probe; the others, and every
  // robot of an unprofiled battle, run the plain turn.
  std::unique_ptr<Profiler> profiler;
  if (o.profile >= 0) {
    profiler = std::make_unique<Profiler>();
    // Attached after start() succeeds, so only the profiled slot's turns are counted, from the
    // first chronon on.
    profiler->Attach(static_cast<UWord>(o.profile));
  }
  Json trace = Json::array();
  long long chronons = 0;
  for (;;) {
    const UWord chronon = TheArena.GetChronon();
    const bool goesOn = TheArena.SimulateChronon();
    // When the chronon counter did not move, nothing ran; the loop stops without counting, tracing
    // or profiling that step.
    if (TheArena.GetChronon() == chronon) break;  // stopped before the chronon was counted
    ++chronons;
    // Closes the profile of the chronon just run, the value read before SimulateChronon moved the
    // counter.
    if (profiler) profiler->EndChronon(chronon);
    if (o.trace) {
      for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
        std::vector<Word> v = TraceValues(slot);
        if (o.json) {
          Json row = {chronon, slot};
          for (Word w : v) row.push_back(w);
          trace.push_back(std::move(row));
        } else {
          std::printf("%lu %lu", static_cast<unsigned long>(chronon), static_cast<unsigned long>(slot));
          for (Word w : v) std::printf(" %ld", static_cast<long>(w));
          std::printf("\n");
        }
      }
    }
    // SimulateChronon's result goes to the BattleEnd, which decides whether another chronon runs,
    // so the battle can go on past its end or stop before it.
    if (!end.GoesOn(goesOn)) break;
  }
  // The battle is stopped before any result is read; the profiler is detached before its counts
  // become JSON.
  TheArena.StopBattle();
  Json profile;
  if (profiler) {
    profiler->Detach();
    profile = ProfileJson(*profiler, static_cast<UWord>(o.profile));
  }

  if (o.json) {
    Json robots = Json::array();
    for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
      CPU& cpu = TheArena.GetPhysicalRobot(slot);
      const Word killer = cpu.GetKiller();
      Json robot;
      robot["slot"] = slot;
      robot["name"] = RobotName(slot);
      robot["team"] = cpu.GetTeam();
      robot["fate"] = Fate(killer);
      robot["killer"] = killer;
      robot["died"] = cpu.GetKilltime();
      robot["damage"] = cpu.GetDamage();
      robot["energy"] = cpu.GetEnergy();
      robot["shield"] = cpu.GetVariable(bytecode::RegisterWord(REG_SHIELD));
      robots.push_back(std::move(robot));
    }
    Json root;
    root["seed"] = seed;
    root["chronons"] = chronons;
    // json is not null here because o.json created it, and events is used only when o.events
    // created it.
    root["events"] = Json(json->events);
    if (o.events) root["battle_events"] = Json(events->events);
    root["robots"] = std::move(robots);
    if (o.trace) root["trace"] = std::move(trace);
    if (profiler) root["profile"] = std::move(profile);
    const std::string out = JsonDocument(root);
    std::fputs(out.c_str(), stdout);
  } else {
    PrintBattleOutcome(chronons);
    // Text mode builds the profile as JSON too and prints it from that object, so both formats
    // hold the same figures.
    if (profiler) PrintProfile(profile);
  }
  std::fflush(stdout);
  return true;
}
