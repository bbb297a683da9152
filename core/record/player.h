// A recorded battle that can be shown at any chronon: the replay's engine.
//
// Opening runs the battle once from its start to its end, keeping its
// timeline and a snapshot of the arena every `snapshotEvery` chronons (a
// 10,000-chronon battle of six robots keeps about a megabyte). Going to a
// chronon then puts back the nearest snapshot at or before it and runs the
// battle on from there, so no seek runs more than snapshotEvery - 1
// chronons; going one chronon forward runs one.
//
//   ReplayPlayer player(recording);
//   if (!player.Open(why)) ...;       // the battle is at its start
//   player.SeekTo(2500);              // as after its 2,500th chronon
//   player.StepBack();                // as after the 2,499th
//
// The battle is set up in TheArena (replacing its robots) and stays there
// while the player lives; the robots' questions about the tournament get the
// recording's answers meanwhile. Robot messages are silent while the player
// runs the battle (as in a tournament): going back and forth would repeat
// them; the program's other messages pass as ever. The installed arena view sees every icon change; it sees a
// robot's explosion only when a single step forward reaches it, and after a seek every slot is shown with the
// icon it had at that chronon. The arena's battle listener is told every event up to the chronon shown, once:
// going back tells it the battle was rewound, and a seek forward tells it the events it passes over.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/arena/events.h"
#include "core/arena/snapshot.h"
#include "core/record/recording.h"
#include "core/record/replay.h"
#include "core/record/timeline.h"
#include "core/word.h"

class ReplayPlayer {
 public:
  static constexpr UWord kSnapshotEvery = 100;

  explicit ReplayPlayer(const Recording& recording, UWord snapshotEvery = kSnapshotEvery);
  ~ReplayPlayer();
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  // Sets the battle up and runs it through once; false with the reason when
  // a robot does not load. The battle is then at its start.
  bool Open(std::string& why);

  // How many chronons the battle runs.
  UWord GetLength() const { return timeline_.chronons; }
  // How many chronons have run in the state shown (0: the start).
  UWord GetPosition() const { return position_; }
  // The state after `chronon` chronons (at most the length).
  void SeekTo(UWord chronon);
  // One chronon on; false (nothing changes) at the end.
  bool StepForward();
  // One chronon back; false at the start.
  bool StepBack();

  const BattleTimeline& GetTimeline() const { return timeline_; }
  const Recording& GetRecording() const { return battle_.GetRecording(); }

 private:
  class Gate;  // while the battle runs: silences the messages, follows the icons
  struct Keep {
    ArenaSnapshot arena;
    std::array<const unsigned char*, 6> icons{};
  };
  void RunChronon();
  // SeekTo inside a gate.
  void Go(UWord chronon);

  RecordedBattle battle_;
  // Every battle event of the run through, in order: a seek that puts back a
  // later snapshot tells the installed listener those it jumps over.
  std::vector<BattleEvent> events_;
  UWord snapshotEvery_;
  BattleTimeline timeline_;
  std::vector<Keep> snapshots_;  // snapshots_[k] is the state after k * snapshotEvery_ chronons
  UWord position_ = 0;
  bool open_ = false;
  std::array<const unsigned char*, 6> icons_{};  // what each slot shows
};
