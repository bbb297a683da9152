// What a recorded battle looks like over time, for the replay's timeline and
// plots: every robot's energy, damage and shield after every chronon, and
// where robots died. Made by fighting the recording once from its start.
#pragma once

#include <string>
#include <vector>

#include "core/record/recording.h"
#include "core/word.h"

struct RobotTimeline {
  std::string name;
  // Entry c - 1 holds the value at the end of chronon c.
  std::vector<Word> energy;
  std::vector<Word> damage;
  std::vector<Word> shield;
  UWord died = 0;  // the chronon of its death; 0 when it lived to the end
};

struct BattleTimeline {
  UWord chronons = 0;                 // how many chronons the battle ran
  std::vector<RobotTimeline> robots;  // in slot order
};

// A timeline of no chronons for the robots now in the arena (names, slot
// order), and the arena's state after a chronon added to it.
void StartTimeline(BattleTimeline& timeline);
void AddTimelineChronon(BattleTimeline& timeline);

// Fights the recording from its start to its end (replacing the arena's
// robots) and collects its timeline. False with the reason when it cannot
// be started.
bool BuildTimeline(const Recording& recording, BattleTimeline& timeline, std::string& why);
