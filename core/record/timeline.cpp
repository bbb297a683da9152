/*
 * Builds a BattleTimeline by fighting a recording again one chronon at a time. StartTimeline takes
 * the names of the robots now in the arena. AddTimelineChronon appends each robot's energy, damage
 * and shield after a chronon. BuildTimeline drives the loop and lets a BattleEnd decide when to
 * stop.
 */
#include "core/record/timeline.h"

#include "core/arena/globals.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/record/replay.h"

void StartTimeline(BattleTimeline& timeline) {
  // Reset first, so a reused timeline drops earlier chronons.
  timeline = BattleTimeline();
  const UWord count = TheArena.GetNumRobots();
  timeline.robots.resize(count);
  for (UWord slot = 0; slot < count; ++slot) {
    const char* name = TheArena.GetRobot(slot).GetRobotName();
    timeline.robots[slot].name = name != nullptr ? name : "";
  }
}

void AddTimelineChronon(BattleTimeline& timeline) {
  ++timeline.chronons;
  for (UWord slot = 0; slot < timeline.robots.size(); ++slot) {
    CPU& cpu = TheArena.GetPhysicalRobot(slot);
    RobotTimeline& r = timeline.robots[slot];
    r.energy.push_back(cpu.GetEnergy());
    r.damage.push_back(cpu.GetDamage());
    r.shield.push_back(cpu.GetVariable(bytecode::RegisterWord(REG_SHIELD)));
    // Overwritten every chronon, so it keeps the last kill time read.
    r.died = cpu.GetKilltime();
  }
}

bool BuildTimeline(const Recording& recording, BattleTimeline& timeline, std::string& why) {
  // Lives until the function returns, so the recorded tournament answers hold through StopBattle.
  RecordedBattle battle(recording);
  if (!battle.Start(why)) return false;
  BattleTimeline t;
  StartTimeline(t);
  BattleEnd end(recording.maxChronons, recording.afterEnd);
  for (;;) {
    const UWord chronon = TheArena.GetChronon();
    const bool goesOn = TheArena.SimulateChronon();
    // An unchanged chronon count means no chronon ran, so nothing is added. Otherwise values are
    // added before BattleEnd decides, so the last chronon is kept: with maxChronons 3, chronons 1
    // to 3 are recorded and GoesOn returns false after the third.
    if (TheArena.GetChronon() == chronon) break;
    AddTimelineChronon(t);
    if (!end.GoesOn(goesOn)) break;
  }
  TheArena.StopBattle();
  timeline = std::move(t);
  return true;
}
