// Recording a battle as it starts, and fighting a recorded battle again.
//
// A battle is captured just after it started (Arena::StartBattle has run;
// the arena keeps the generator's state and the robots' history cells of
// that moment, so any later point of the first chronon's call will do). A
// recorded battle is fought again by putting its robots into the arena in
// their slots with their teams and history, answering the robots' questions
// about the tournament as the recording says, and starting the battle from
// the recorded generator state.
#pragma once

#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/documents/robot.h"
#include "core/record/recording.h"
#include "core/word.h"

// Where a battle ends: after maxChronons chronons while it is undecided, or
// afterEnd chronons after the one at whose end it was decided. A single
// battle stops at once (afterEnd 0); a tournament bout runs 19 chronons on
// and is cut at 1500.
class BattleEnd {
 public:
  BattleEnd(UWord maxChronons, UWord afterEnd) : maxChronons_(maxChronons), afterEnd_(afterEnd) {}
  // Called after every chronon with what Arena::SimulateChronon returned:
  // true while the battle runs on.
  bool GoesOn(bool arenaGoesOn) {
    ++chronons_;
    if (!arenaGoesOn && !decided_) {
      decided_ = true;
      left_ = afterEnd_;
      return left_ > 0;
    }
    if (decided_) return left_ > 0 && --left_ > 0;
    return chronons_ < maxChronons_;
  }
  UWord GetChronons() const { return chronons_; }

 private:
  UWord maxChronons_;
  UWord afterEnd_;
  UWord chronons_ = 0;
  bool decided_ = false;
  UWord left_ = 0;
};

// The robot files of the arena's slots as last written for a recording, each
// kept while the robot in its slot writes the same file (compared field by
// field, far cheaper than writing it): a battle started again with robots
// that did not change writes no robot file. An edit, a reload or another
// robot in the slot makes the file be written again.
class RobotFileCache {
 public:
  // The bytes of the robot's file, as Robot::SaveToBytes makes them (false
  // with its message for a robot the file cannot hold).
  bool BytesOf(UWord slot, const Robot& robot, std::string& bytes, const char* label);
  // How many robot files were written since the cache was made.
  unsigned long Writes() const { return writes_; }

 private:
  struct Kept {
    bool have = false;
    Robot robot;
    std::string bytes;
  };
  std::vector<Kept> kept_;
  unsigned long writes_ = 0;
};

// The recording of the battle that has just started in TheArena: robots in
// slot order with `files` (where each came from, for people; may be shorter),
// the arena's state of the battle's start, the tournament's answers and point
// limit. The robot files come from `cache` when one is given. False with the
// reason when a robot cannot be written.
bool CaptureBattle(UWord maxChronons, UWord afterEnd, const std::vector<std::string>& files,
                   Recording& recording, std::string& why, RobotFileCache* cache = nullptr);

// A recorded battle set up in TheArena. While it lives, the robots' questions
// about the tournament (their record, whether their hardware is legal) get
// the recording's answers; the previous answers come back when it goes.
class RecordedBattle {
 public:
  explicit RecordedBattle(const Recording& recording);
  ~RecordedBattle();
  RecordedBattle(const RecordedBattle&) = delete;
  RecordedBattle& operator=(const RecordedBattle&) = delete;

  // Replaces the arena's robots with the recorded ones and starts the
  // battle, ready for its first chronon. False with the reason.
  bool Start(std::string& why);
  const Recording& GetRecording() const { return recording_; }

 private:
  Recording recording_;
  HardwareLegalQuery previousLegal_ = nullptr;
  HistoryQuery previousHistory_ = nullptr;
};
