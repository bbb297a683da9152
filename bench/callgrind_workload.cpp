// A fixed amount of battle for bench/callgrind_figures.sh to count host
// instructions of. The script runs it twice with different chronon counts
// under callgrind and divides the difference, so start-up costs drop out.
//
//   callgrind_workload loop|arithmetic|stack CHRONONS [turns]
//     one robot with a CPU of 45 running that program (bench/robot_programs.h)
//     for CHRONONS chronons; every chronon executes 45 robot instructions.
//     With `turns` only the robot's turns run (CPU::SimulateChronon), without
//     the rest of the arena's chronon.
//   callgrind_workload battle CHRONONS ROBOT.bot...
//     battles of the robots with seeds 1, 2, 3 ..., each ended after at most
//     10,000 chronons, until CHRONONS chronons have run in all.
//
// Prints the chronons and robot instructions it ran.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/robot_programs.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"

namespace {

constexpr UWord kCpu = 45;
constexpr long kMaxBattleChronons = 10000;

int Usage() {
  std::fprintf(stderr,
               "usage: callgrind_workload loop|arithmetic|stack CHRONONS [turns]\n"
               "       callgrind_workload battle CHRONONS ROBOT.bot...\n");
  return 2;
}

int RunProgram(const char* source, long chronons, bool turnsOnly) {
  HARDWARE hw;
  DefaultHardware(hw);
  hw.cpu = kCpu;
  Robot robot;
  robot.SetRobotName("workload");
  robot.SetHardware(hw);
  robot.SetSource(source);
  if (!robot.Compile() || !TheArena.AddRobot(robot)) return 1;
  TheArena.SetSeed(1);
  TheArena.StartBattle(true, true);
  CPU& cpu = TheArena.GetPhysicalRobot(0);
  for (long c = 0; c < chronons; ++c) {
    if (turnsOnly)
      cpu.SimulateChronon();
    else
      TheArena.SimulateChronon();
  }
  if (!cpu.IsAlive()) {
    std::fprintf(stderr, "the robot died\n");
    return 1;
  }
  std::printf("chronons %ld robot-instructions %ld\n", chronons, chronons * static_cast<long>(kCpu));
  return 0;
}

int RunBattles(long chronons, int robotCount, char** robots) {
  for (int i = 0; i < robotCount; ++i) {
    if (!TheArena.OpenRobot(robots[i])) {
      std::fprintf(stderr, "cannot load %s\n", robots[i]);
      return 1;
    }
  }
  Word seed = 1;
  long battles = 0;
  long run = 0;
  while (run < chronons) {
    TheArena.SetSeed(seed++);
    TheArena.StartBattle(true, true);
    ++battles;
    for (long c = 0; c < kMaxBattleChronons && run < chronons; ++c) {
      ++run;
      if (!TheArena.SimulateChronon()) break;
    }
  }
  std::printf("chronons %ld battles %ld\n", run, battles);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string what = argv[1];
  char* end = nullptr;
  const long chronons = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || chronons < 0) return Usage();
  InitMath();
  if (what == "battle") return argc < 4 ? Usage() : RunBattles(chronons, argc - 3, argv + 3);
  const bool turnsOnly = argc == 4 && std::strcmp(argv[3], "turns") == 0;
  if (argc > 4 || (argc == 4 && !turnsOnly)) return Usage();
  if (what == "loop") return RunProgram(bench::kEndlessLoop, chronons, turnsOnly);
  if (what == "arithmetic") return RunProgram(bench::kArithmetic, chronons, turnsOnly);
  if (what == "stack") return RunProgram(bench::kStackOnly, chronons, turnsOnly);
  return Usage();
}
