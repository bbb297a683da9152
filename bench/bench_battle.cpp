// Chronons per second of a six-robot battle: every robot runs its program,
// fires, moves and is hit. The battle is restarted with the same seed
// whenever it ends.
#include <benchmark/benchmark.h>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"

namespace {

const char* const kSources[6] = {
    // gunner
    "loop: nearest aim' store range 0 > shoot ifg aim 7 + aim' store sync loop jump\n"
    "shoot: 15 fire' store sync loop jump\n",
    // wanderer
    "start: random 11 mod 5 - speedx' store random 11 mod 5 - speedy' store\n"
    "loop: chronon 20 mod 0 = start ifg random aim' store 8 fire' store sync loop jump\n",
    // laserbot
    "loop: aim 13 + aim' store range 0 > zap ifg sync loop jump\n"
    "zap: 30 laser' store nearest aim' store sync loop jump\n",
    // minelayer
    "2 speedx' store 1 speedy' store\n"
    "loop: chronon 15 mod 0 = lay ifg nearest aim' store 20 missile' store sync sync sync loop jump\n"
    "lay: 10 mine' store 0 speedx' store sync loop jump\n",
    // grenadier
    "loop: shield 15 < raise ifg nearest aim' store 15 grenade' store sync sync loop jump\n"
    "raise: 20 shield' store loop jump\n",
    // jumper: computes a little between its moves
    "loop: random 21 mod 10 - movex' store random 21 mod 10 - movey' store\n"
    "nearest aim' store range 40 < range 0 > and burn ifg\n"
    "0 a' store count: a 1 + a' store a 10 < count ifg sync loop jump\n"
    "burn: 10 flame' store sync loop jump\n",
};

void SetUpBattle() {
  InitMath();
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
  HARDWARE hw;
  DefaultHardware(hw);
  hw.lasers = hw.mines = hw.missiles = hw.grenades = hw.flamethrower = true;
  hw.energy = 150;
  hw.damage = 400;
  for (int i = 0; i < 6; ++i) {
    Robot robot;
    robot.SetRobotName(("bench" + std::to_string(i)).c_str());
    robot.SetHardware(hw);
    robot.SetSource(kSources[i]);
    if (!robot.Compile()) std::abort();
    TheArena.AddRobot(robot);
  }
  TheArena.SetSeed(20261215);
  TheArena.StartBattle(true, true);
}

void BM_SixRobotChronon(benchmark::State& state) {
  SetUpBattle();
  int64_t battles = 1;
  for (auto _ : state) {
    if (!TheArena.SimulateChronon()) {
      TheArena.StartBattle(true, true);
      ++battles;
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["battles"] = static_cast<double>(battles);
  state.counters["munitions"] = static_cast<double>(TheArena.GetMunitionCount());
}
BENCHMARK(BM_SixRobotChronon);

}  // namespace

BENCHMARK_MAIN();
