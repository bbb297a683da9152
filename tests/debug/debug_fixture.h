// Battles for the debugger's tests: robots from source text or from the
// sample robot files, and full traces of a battle run with and without a
// debugger.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/arena/battlerun.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/debug/session.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "tests/determinism/battle_trace.h"
#include "tests/support/paths.h"
#include "tests/support/recording_sink.h"

namespace debugtest {

inline void ClearArena() {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
}

// Compiles `source` into a robot named `name` and puts it into the next slot.
inline void AddSourceRobot(const std::string& name, const std::string& source, UWord cpu = 30,
                           bool reflectors = false) {
  Robot robot;
  HARDWARE hw;
  DefaultHardware(hw);
  hw.cpu = cpu;
  hw.reflectors = reflectors;
  robot.SetHardware(hw);
  ASSERT_TRUE(robot.SetRobotName(name.c_str()));
  ASSERT_TRUE(robot.SetSource(source.c_str()));
  ASSERT_TRUE(robot.Compile()) << source;
  ASSERT_TRUE(TheArena.AddRobot(robot));
}

inline std::string SampleBot(const std::string& name) { return SourceDir() + "/robots/" + name + ".bot"; }

inline void AddSampleRobots(const std::vector<std::string>& names) {
  for (const std::string& n : names) ASSERT_TRUE(TheArena.OpenRobot(SampleBot(n).c_str())) << n;
}

inline void StartSeeded(Word seed, const std::vector<UWord>& teams = {}) {
  InitMath();
  for (UWord i = 0; i < teams.size(); ++i) TheArena.GetPhysicalRobot(i).SetTeam(teams[i]);
  TheArena.SetSeed(seed);
  TheArena.StartBattle(true, true);
}

// The end of a battle: every robot's fate and body, and the generator.
inline std::string Result() {
  std::string out;
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    out += std::to_string(i) + ": killer " + std::to_string(cpu.GetKiller()) + " at " +
           std::to_string(cpu.GetKilltime()) + " damage " + std::to_string(cpu.GetDamage()) + " energy " +
           std::to_string(cpu.GetEnergy()) + "\n";
  }
  const RandomState r = TheArena.GetRandom().GetState();
  out += "random " + std::to_string(r.front) + " " + std::to_string(r.table[r.front]) + "\n";
  return out;
}

// A battle's trace, chronon by chronon: each chronon's lines as the last run
// through it left them. A run that passes a chronon again must leave the
// same lines there; `rewrites` counts the passes and `conflicts` the ones
// that differed.
struct ChrononTrace {
  std::map<UWord, std::vector<std::string>> lines;
  int rewrites = 0;
  std::vector<std::string> conflicts;

  void Record(UWord chronon) {
    std::vector<std::string> now;
    determinism::TraceChronon(chronon, now);
    auto it = lines.find(chronon);
    if (it != lines.end()) {
      ++rewrites;
      if (it->second != now && conflicts.size() < 3)
        conflicts.push_back("chronon " + std::to_string(chronon) + ": " +
                            determinism::FirstDifference(it->second, now));
    }
    lines[chronon] = now;
  }
  std::vector<std::string> All() const {
    std::vector<std::string> all;
    for (const auto& c : lines) all.insert(all.end(), c.second.begin(), c.second.end());
    return all;
  }
};

// The battle started in TheArena run to its end without a debugger.
inline std::vector<std::string> PlainRun(UWord maxChronons, std::string* result) {
  ChrononTrace trace;
  BattleRun run(TheArena, maxChronons);
  run.SetChrononListener([&](UWord c) { trace.Record(c); });
  run.Begin();
  run.Run();
  *result = Result();
  return trace.All();
}

}  // namespace debugtest
