#include "core/record/player.h"

#include "core/arena/globals.h"
#include "core/messages.h"
#include "core/view.h"

// Stands between the battle and the installed sink and view while the player
// runs the battle: messages go nowhere; icons pass and are remembered per
// slot (a snapshot keeps them); explosions pass only when asked.
class ReplayPlayer::Gate : public MessageSink, public ArenaView {
 public:
  Gate(std::array<const unsigned char*, 6>& icons, bool showEvents) : icons_(icons), showEvents_(showEvents) {
    previousSink_ = SetMessageSink(this);
    previousView_ = view::SetArenaView(this);
  }
  ~Gate() override {
    SetMessageSink(previousSink_);
    view::SetArenaView(previousView_);
  }
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  void SetIcon(Word robot, const unsigned char* pixels) override {
    if (robot >= 0 && robot < 6) icons_[static_cast<std::size_t>(robot)] = pixels;
    View().SetIcon(robot, pixels);
  }
  void ExplodeRobot(Word robot, const unsigned char* pixels) override {
    if (showEvents_) View().ExplodeRobot(robot, pixels);
  }
  void RedrawArena() override { View().RedrawArena(); }
  void SetTitle(const char* text) override { View().SetTitle(text); }

 private:
  ArenaView& View() { return previousView_ != nullptr ? *previousView_ : silent_; }
  std::array<const unsigned char*, 6>& icons_;
  bool showEvents_;
  MessageSink* previousSink_ = nullptr;
  ArenaView* previousView_ = nullptr;
  ArenaView silent_;
};

namespace {

// Keeps every event the battle tells and passes it on to the listener that
// was installed, for as long as it lives.
class EventKeeper : public BattleListener {
 public:
  explicit EventKeeper(std::vector<BattleEvent>& events)
      : events_(events), previous_(TheArena.GetListener()) {
    TheArena.SetListener(this);
  }
  ~EventKeeper() override { TheArena.SetListener(previous_); }
  EventKeeper(const EventKeeper&) = delete;
  EventKeeper& operator=(const EventKeeper&) = delete;

  void OnBattleEvent(const BattleEvent& event) override {
    events_.push_back(event);
    if (previous_ != nullptr) previous_->OnBattleEvent(event);
  }
  void OnBattleRewound(UWord chronon) override {
    if (previous_ != nullptr) previous_->OnBattleRewound(chronon);
  }

 private:
  std::vector<BattleEvent>& events_;
  BattleListener* previous_;
};

}  // namespace

ReplayPlayer::ReplayPlayer(const Recording& recording, UWord snapshotEvery)
    : battle_(recording), snapshotEvery_(snapshotEvery > 0 ? snapshotEvery : 1) {}

ReplayPlayer::~ReplayPlayer() {
  if (open_) TheArena.StopBattle();
}

void ReplayPlayer::RunChronon() {
  TheArena.SimulateChronon();
  ++position_;
}

bool ReplayPlayer::Open(std::string& why) {
  Gate gate(icons_, false);
  events_.clear();
  EventKeeper keeper(events_);
  if (!battle_.Start(why)) return false;
  BattleTimeline t;
  StartTimeline(t);
  snapshots_.clear();
  BattleEnd end(GetRecording().maxChronons, GetRecording().afterEnd);
  for (;;) {
    if (t.chronons % snapshotEvery_ == 0) {
      snapshots_.emplace_back();
      snapshots_.back().arena.Take(TheArena);
      snapshots_.back().icons = icons_;
    }
    const UWord chronon = TheArena.GetChronon();
    const bool goesOn = TheArena.SimulateChronon();
    if (TheArena.GetChronon() == chronon) break;
    AddTimelineChronon(t);
    if (!end.GoesOn(goesOn)) break;
  }
  timeline_ = std::move(t);
  open_ = true;
  position_ = timeline_.chronons;
  Go(0);  // (the keeper passes the rewind on)
  return true;
}

void ReplayPlayer::SeekTo(UWord chronon) {
  if (!open_) return;
  Gate gate(icons_, false);
  Go(chronon);
}

void ReplayPlayer::Go(UWord chronon) {
  if (chronon > GetLength()) chronon = GetLength();
  // Run on from here when no snapshot lies between; otherwise from the
  // nearest snapshot at or before the chronon.
  std::size_t nearest = chronon / snapshotEvery_;
  if (nearest >= snapshots_.size()) nearest = snapshots_.size() - 1;
  if (chronon < position_ || position_ < nearest * snapshotEvery_) {
    const Keep& keep = snapshots_[nearest];
    // Going forward, the listener hears what the chronons skipped told (the
    // arena's chronon is the one about to run, as each event's is).
    BattleListener* listener = TheArena.GetListener();
    if (chronon >= position_ && listener != nullptr) {
      const UWord from = TheArena.GetChronon(), to = keep.arena.GetChronon();
      for (const BattleEvent& event : events_)
        if (event.chronon >= from && event.chronon < to) listener->OnBattleEvent(event);
    }
    keep.arena.Restore(TheArena);
    position_ = static_cast<UWord>(nearest * snapshotEvery_);
    for (Word slot = 0; slot < static_cast<Word>(TheArena.GetNumRobots()); ++slot) {
      const unsigned char* icon = keep.icons[static_cast<std::size_t>(slot)];
      icons_[static_cast<std::size_t>(slot)] = icon;
      view::SetIcon(slot, icon);
    }
  }
  while (position_ < chronon) RunChronon();
  view::RedrawArena();
}

bool ReplayPlayer::StepForward() {
  if (!open_ || position_ >= GetLength()) return false;
  Gate gate(icons_, true);
  RunChronon();
  return true;
}

bool ReplayPlayer::StepBack() {
  if (!open_ || position_ == 0) return false;
  SeekTo(position_ - 1);
  return true;
}
