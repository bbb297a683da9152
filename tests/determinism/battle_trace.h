// Full traces of seeded battles: after every chronon, one line per robot with
// its whole visible state and processor position, and one line per munition
// in flight. Two runs of the same battle must give the same lines.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "tests/battle/cpu_inspector.h"
#include "tests/support/paths.h"

namespace determinism {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "" when the traces agree, else where and how they first differ.
inline std::string FirstDifference(const std::vector<std::string>& expected,
                                   const std::vector<std::string>& actual) {
  const std::size_t n = expected.size() < actual.size() ? expected.size() : actual.size();
  for (std::size_t i = 0; i < n; ++i)
    if (expected[i] != actual[i])
      return "first difference at line " + std::to_string(i + 1) + ":\n  expected: " + expected[i] +
             "\n  actual:   " + actual[i];
  if (expected.size() != actual.size())
    return "the traces agree for " + std::to_string(n) + " lines, then one ends: expected " +
           std::to_string(expected.size()) + " lines, got " + std::to_string(actual.size());
  return "";
}

// Hardware from the words of a hardware block ("BULLETS ENERGY120 ..."),
// version 1000; the robot sources give theirs on a "# Hardware:" line.
inline HARDWARE HardwareFromWords(const std::string& words) {
  std::string block = "1000 " + words + " END_HARDWARE\n";
  HARDWARE hw;
  ZeroHardware(hw);
  std::FILE* f = fmemopen(&block[0], block.size(), "r");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return hw;
  EXPECT_TRUE(ReadHardware(f, hw)) << words;
  std::fclose(f);
  return hw;
}

// Every weapon and device, with the energy to use them.
inline HARDWARE FullArsenal() {
  HARDWARE hw;
  DefaultHardware(hw);
  hw.bullets = hw.lasers = hw.mines = hw.flamethrower = hw.missiles = hw.grenades = true;
  hw.feedbackGun = hw.glueball = hw.paintball = hw.reflectors = hw.tacnukes = true;
  hw.stunners = hw.hellbores = hw.scanners = true;
  hw.energy = 400;
  hw.shield = 60;
  hw.damage = 200;
  hw.cpu = 40;
  return hw;
}

// A source file and the hardware it fights with.
struct Fighter {
  std::string source;  // path of the source text
  HARDWARE hw;
};

inline std::string Stem(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.find_last_of('.'));
}

// A sample robot's source with the hardware of its "# Hardware:" line.
inline Fighter SampleFighter(const std::string& path) {
  const std::string text = ReadText(path);
  const std::string key = "# Hardware: ";
  const std::size_t at = text.find(key);
  std::string words = "BULLETS ENERGY120 SHIELD50 DAMAGE120 CPU30";
  if (at != std::string::npos) words = text.substr(at + key.size(), text.find('\n', at) - at - key.size());
  return {path, HardwareFromWords(words)};
}

// Compiles the fighter and saves it as a robot file at `path`.
inline bool WriteRobotFile(const Fighter& f, const std::string& path) {
  Robot robot;
  HARDWARE hw = f.hw;
  if (!robot.SetRobotName(Stem(f.source).c_str()) || !robot.SetSource(ReadText(f.source).c_str()) ||
      !robot.Compile())
    return false;
  robot.SetHardware(hw);
  return robot.SetSaveFile(path.c_str()) && robot.Save();
}

inline std::string TempDir() {
  static int counter = 0;
  const std::string dir =
      ::testing::TempDir() + "gx_determinism_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  mkdir(dir.c_str(), 0700);
  return dir;
}

// The robot files of a battle, written to a fresh directory.
inline std::vector<std::string> WriteRobotFiles(const std::vector<Fighter>& fighters) {
  const std::string dir = TempDir();
  std::vector<std::string> paths;
  for (const Fighter& f : fighters) {
    paths.push_back(dir + "/" + Stem(f.source) + std::to_string(paths.size()) + ".bot");
    EXPECT_TRUE(WriteRobotFile(f, paths.back())) << f.source;
  }
  return paths;
}

inline void ClearArena() {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
}

inline std::string Float(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%a", static_cast<double>(v));
  return buffer;
}

// One chronon's lines: every robot (body, fate, processor), every munition.
inline void TraceChronon(UWord chronon, std::vector<std::string>& out) {
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    CPU& cpu = TheArena.GetPhysicalRobot(i);
    std::string line = std::to_string(chronon) + " R" + std::to_string(i);
    for (int reg : {REG_X, REG_Y, REG_AIM, REG_LOOK, REG_SCAN, REG_DAMAGE, REG_ENERGY, REG_SHIELD, REG_SPEEDX,
                    REG_SPEEDY})
      line += " " + std::to_string(cpu.GetVariable(bytecode::RegisterWord(reg)));
    line += " killer " + std::to_string(cpu.GetKiller()) + " " + std::to_string(cpu.GetKilltime());
    line += " pc " + std::to_string(CPUInspector::Pc(cpu)) + " stack " +
            std::to_string(CPUInspector::StackCount(cpu));
    if (CPUInspector::StackCount(cpu) > 0)
      line += " top " + std::to_string(CPUInspector::Stack(cpu)[CPUInspector::StackCount(cpu) - 1]);
    line += " vars";
    for (int v = 0; v < CPU::kVarCount; ++v) line += " " + std::to_string(CPUInspector::Vars(cpu)[v]);
    out.push_back(line);
  }
  TheArena.ForEachMunition([&](const Munition& m) {
    out.push_back(std::to_string(chronon) + " M type " + std::to_string(m.GetType()) + " owner " +
                  std::to_string(m.GetOwner()) + " time " + std::to_string(m.GetTime()) + " at " +
                  Float(m.GetX()) + " " + Float(m.GetY()) + " speed " + Float(m.GetSpeedX()) + " " +
                  Float(m.GetSpeedY()) + " energy " + std::to_string(m.GetEnergy()) + " aim " +
                  std::to_string(m.GetAim()));
  });
}

struct BattleRun {
  std::vector<std::string> trace;     // TraceChronon's lines
  std::vector<std::string> cliTrace;  // what `gantrex-cli battle --trace` prints for the same battle
  UWord chronons = 0;
};

// Loads the robot files into TheArena, sets the teams, and runs the battle
// with `seed` the way `gantrex-cli battle --seed` does, for at most
// maxChronons chronons.
inline BattleRun RunBattle(const std::vector<std::string>& files, Word seed, UWord maxChronons,
                           const std::vector<UWord>& teams = {}) {
  InitMath();
  ClearArena();
  BattleRun run;
  for (const std::string& f : files) EXPECT_TRUE(TheArena.OpenRobot(f.c_str())) << f;
  for (UWord i = 0; i < teams.size() && i < TheArena.GetNumRobots(); ++i)
    TheArena.GetPhysicalRobot(i).SetTeam(teams[i]);
  TheArena.SetSeed(seed);
  TheArena.StartBattle(true, true);
  while (run.chronons < maxChronons) {
    const UWord chronon = TheArena.GetChronon();
    const bool goesOn = TheArena.SimulateChronon();
    if (TheArena.GetChronon() == chronon) break;
    ++run.chronons;
    TraceChronon(chronon, run.trace);
    for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
      CPU& cpu = TheArena.GetPhysicalRobot(slot);
      std::string line = std::to_string(chronon) + " " + std::to_string(slot);
      for (int reg : {REG_X, REG_Y, REG_AIM, REG_DAMAGE, REG_ENERGY, REG_SHIELD, REG_SPEEDX, REG_SPEEDY})
        line += " " + std::to_string(cpu.GetVariable(bytecode::RegisterWord(reg)));
      run.cliTrace.push_back(line);
    }
    if (!goesOn) break;
  }
  TheArena.StopBattle();
  ClearArena();
  return run;
}

}  // namespace determinism
