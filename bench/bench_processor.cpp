// The robot processor's speed:
//   - executed robot instructions per second for an arithmetic-heavy
//     program (one robot with a budget of 1000 instructions a chronon, all
//     of them charged: no free operator, no sync);
//   - chronons per second for a six-robot battle whose programs read every
//     sensor, use the scanner and take interrupts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/robot_programs.h"
#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"

namespace {

constexpr UWord kArithmeticBudget = 1000;

// Sensor-heavy robots: range finder, doppler, radar, nearest, follow, the
// scanner, and interrupts on range, radar and collisions.
const char* const kSensorRobots[6] = {
    "seen range' setint inton\n"
    "loop: aim 11 + aim' store doppler a' store sync loop jump\n"
    "seen: 12 fire' store nearest aim' store rti\n",

    "loop: nearest aim' store range 0 > shoot ifg radar 60 < dodge ifg sync loop jump\n"
    "shoot: 10 fire' store sync loop jump\n"
    "dodge: deflection 0 > 20 * 10 - movey' store sync loop jump\n",

    "incoming radar' setint 80 radar' setparam inton\n"
    "loop: scan 7 + scan' store approach b' store sync loop jump\n"
    "incoming: 20 shield' store rti\n",

    "1 follow' store\n"
    "loop: follow aim' store energy' srecall c' store armor' srecall d' store 8 fire' store sync loop jump\n",

    "hit collision' setint inton 3 speedx' store 2 speedy' store\n"
    "loop: nearest aim' store range 0 > shoot ifg sync loop jump\n"
    "shoot: 9 fire' store sync loop jump\n"
    "hit: speedx chs speedx' store speedy chs speedy' store rti\n",

    "loop: random aim' store range doppler radar deflection approach nearest follow + + + + + + e' store\n"
    "6 fire' store sync loop jump\n",
};

void ClearArena() {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
}

void AddRobot(const char* name, const char* source, const HARDWARE& hw) {
  Robot robot;
  robot.SetRobotName(name);
  robot.SetHardware(hw);
  robot.SetSource(source);
  if (!robot.Compile() || !TheArena.AddRobot(robot)) std::abort();
}

void BM_ArithmeticInstructions(benchmark::State& state) {
  InitMath();
  ClearArena();
  HARDWARE hw;
  DefaultHardware(hw);
  hw.cpu = kArithmeticBudget;
  AddRobot("arithmetic", bench::kArithmetic, hw);
  TheArena.SetSeed(1);
  TheArena.StartBattle(true, true);
  for (auto _ : state) {
    if (!TheArena.SimulateChronon()) state.SkipWithError("the robot died");
  }
  // Every chronon runs the whole budget: the program has no free operator
  // and never ends its turn early.
  state.SetItemsProcessed(state.iterations() * kArithmeticBudget);
  state.counters["instructions/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kArithmeticBudget, benchmark::Counter::kIsRate);
  ClearArena();
}
BENCHMARK(BM_ArithmeticInstructions);

void BM_SixRobotSensorBattle(benchmark::State& state) {
  InitMath();
  ClearArena();
  HARDWARE hw;
  DefaultHardware(hw);
  hw.scanners = true;
  hw.damage = 150;
  for (int i = 0; i < 6; ++i) AddRobot(("sensor" + std::to_string(i)).c_str(), kSensorRobots[i], hw);
  TheArena.SetSeed(20261215);
  TheArena.StartBattle(true, true);
  int64_t battles = 1;
  for (auto _ : state) {
    if (!TheArena.SimulateChronon()) {
      TheArena.StartBattle(true, true);
      ++battles;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["chronons/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["battles"] = static_cast<double>(battles);
  ClearArena();
}
BENCHMARK(BM_SixRobotSensorBattle);

}  // namespace

BENCHMARK_MAIN();
