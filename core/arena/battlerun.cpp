#include "core/arena/battlerun.h"

#include "core/messages.h"
#include "core/view.h"

// Numbers the battle's events from its start; an event is passed on only
// when its number is beyond every number passed before, so a run from the
// start shows nothing twice. Icons, repaints and titles describe the state
// and always pass.
class BattleRun::Gate : public MessageSink, public ArenaView {
 public:
  Gate() {
    previousSink = SetMessageSink(this);
    view = view::SetArenaView(this);
    if (previousSink != nullptr) sink = previousSink;
  }
  ~Gate() override {
    SetMessageSink(previousSink);
    view::SetArenaView(view);
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  void Restart() { next = 0; }
  unsigned long long Next() const { return next; }
  void SetNext(unsigned long long n) { next = n; }

  // Messages.
  void Notify(const std::string& text) override { sink->Notify(text); }
  void Error(const std::string& text) override {
    if (Fresh()) sink->Error(text);
  }
  void RobotPrint(const std::string& text) override {
    if (Fresh()) sink->RobotPrint(text);
  }
  void RobotError(const std::string& text, int robot, Word instruction) override {
    if (Fresh()) sink->RobotError(text, robot, instruction);
  }
  void CompileError(const std::string& text, long position, long length) override {
    sink->CompileError(text, position, length);
  }
  void CompileWarning(const std::string& text) override { sink->CompileWarning(text); }
  void SelectCode(long position, long length) override { sink->SelectCode(position, length); }
  void Beep() override {
    if (Fresh()) sink->Beep();
  }
  void PlaySound(const Sound& sound) override {
    if (Fresh()) sink->PlaySound(sound);
  }

  // The view.
  void SetIcon(Word robot, const unsigned char* pixels) override { View().SetIcon(robot, pixels); }
  void ExplodeRobot(Word robot, const unsigned char* pixels) override {
    if (Fresh()) View().ExplodeRobot(robot, pixels);
  }
  void RedrawArena() override { View().RedrawArena(); }
  void SetTitle(const char* text) override { View().SetTitle(text); }
  void PauseBattle() override {
    if (Fresh()) View().PauseBattle();
  }

 private:
  bool Fresh() {
    const bool fresh = next >= passed;
    ++next;
    if (fresh) passed = next;
    return fresh;
  }
  ArenaView& View() {
    static ArenaView silent;
    return view != nullptr ? *view : silent;
  }

  MessageSink* previousSink = nullptr;  // null: the silent default
  MessageSink silentSink;
  MessageSink* sink = &silentSink;
  ArenaView* view = nullptr;
  unsigned long long next = 0;    // the number of the next event of this run
  unsigned long long passed = 0;  // events passed on so far, counted from the start
};

BattleRun::BattleRun(Arena& a, UWord max) : arena(a), maxChronons(max), gate(std::make_unique<Gate>()) {}

BattleRun::~BattleRun() = default;

void BattleRun::Begin() {
  start = arena.GetBattleStart();
  chronons = 0;
  ended = false;
  gate->Restart();
}

void BattleRun::Restart() {
  arena.RestartBattle(start);
  chronons = 0;
  ended = false;
  gate->Restart();
}

BattleRun::Progress BattleRun::GetProgress() const { return {chronons, ended, gate->Next()}; }

void BattleRun::SetProgress(const Progress& p) {
  chronons = p.chronons;
  ended = p.ended;
  gate->SetNext(p.events);
}

BattleRun::Outcome BattleRun::RunChronon() {
  if (ended) return Outcome::kEnded;
  // A battle stopped from outside (a roster change, Stop) is over: running
  // on would start another one.
  if (!arena.IsRunning() || (maxChronons != 0 && chronons >= maxChronons)) {
    ended = true;
    return Outcome::kEnded;
  }
  const UWord chronon = arena.GetChronon();
  const bool goesOn = arena.SimulateChronon();
  if (arena.IsMidChronon()) return Outcome::kSuspended;
  if (arena.GetChronon() == chronon) {  // stopped before the chronon was counted
    ended = true;
    return Outcome::kEnded;
  }
  ++chronons;
  if (onChronon) onChronon(chronon);
  if (!goesOn || (maxChronons != 0 && chronons >= maxChronons)) {
    ended = true;
    return Outcome::kEnded;
  }
  return Outcome::kReached;
}

BattleRun::Outcome BattleRun::RunToChronon(UWord chronon) {
  while (!ended && (arena.IsMidChronon() || arena.GetChronon() < chronon)) {
    const Outcome o = RunChronon();
    if (o != Outcome::kReached) return o;
  }
  return ended ? Outcome::kEnded : Outcome::kReached;
}

BattleRun::Outcome BattleRun::Run() {
  for (;;) {
    const Outcome o = RunChronon();
    if (o != Outcome::kReached) return o;
  }
}
