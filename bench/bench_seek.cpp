// How long the replay takes to show any chronon of a long battle: a
// recording of six busy robots (sensors, every weapon, munitions in flight)
// that fight for 10,000 chronons is opened once, then shown at chronons
// drawn at random, one chronon back and one forward. Prints the median and
// the slowest seek of each kind; a seek must stay under 100 ms.
//
//   build/bench/bench_seek [SEEKS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/record/player.h"
#include "core/record/replay.h"

namespace {

constexpr UWord kChronons = 10000;

// Busy robots that cannot hurt each other much: weak shots, strong bodies
// and shields, so the battle runs to its limit with munitions in flight.
// Each counts before it ends its turn, so every turn runs most of its
// 50 instructions.
// The counting every robot does before it ends a turn: about 40 words.
#define BUSY "0 b' store busy: b 1 + b' store b 8 < busy ifg sync "
const char* const kSources[6] = {
    "loop: nearest aim' store range 0 > shoot ifg aim 7 + aim' store wait jump\n"
    "shoot: 1 fire' store wait jump\n"
    "wait: " BUSY "loop jump\n",
    "start: random 11 mod 5 - movex' store random 11 mod 5 - movey' store\n"
    "loop: chronon 20 mod 0 = start ifg random aim' store 1 fire' store " BUSY "loop jump\n",
    "loop: aim 13 + aim' store radar 0 > dodge ifg wait jump\n"
    "dodge: random 3 mod 1 - movex' store wait jump\n"
    "wait: " BUSY "loop jump\n",
    "loop: chronon 15 mod 0 = turn ifg nearest aim' store 1 fire' store wait jump\n"
    "turn: chronon 30 mod 15 - movex' store wait jump\n"
    "wait: " BUSY "loop jump\n",
    "loop: shield 30 < raise ifg nearest aim' store 1 fire' store wait jump\n"
    "raise: 5 shield' store wait jump\n"
    "wait: " BUSY "loop jump\n",
    "loop: random 21 mod 10 - movex' store random 21 mod 10 - movey' store\n"
    "nearest aim' store look range scan radar doppler drop drop drop drop drop\n"
    "1 fire' store " BUSY "loop jump\n",
};

double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void Report(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%-38s median %8.3f ms   slowest %8.3f ms   (%zu runs)\n", what, times[times.size() / 2],
              times.back(), times.size());
}

// Seeks to chronons drawn at random, each followed by one step back and one
// forward, and reports the times.
void Seeks(ReplayPlayer& player, int seeks, const std::string& how) {
  std::mt19937 draw(1);
  std::uniform_int_distribution<UWord> anywhere(0, player.GetLength());
  std::vector<double> seek, back, forward;
  for (int i = 0; i < seeks; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    player.SeekTo(anywhere(draw));
    auto t1 = std::chrono::steady_clock::now();
    player.StepBack();
    auto t2 = std::chrono::steady_clock::now();
    player.StepForward();
    auto t3 = std::chrono::steady_clock::now();
    seek.push_back(Milliseconds(t1 - t0));
    back.push_back(Milliseconds(t2 - t1));
    forward.push_back(Milliseconds(t3 - t2));
  }
  Report(("seek to any chronon" + how).c_str(), seek);
  Report(("one chronon back" + how).c_str(), back);
  Report(("one chronon forward" + how).c_str(), forward);
}

}  // namespace

int main(int argc, char** argv) {
  const int seeks = argc > 1 ? std::atoi(argv[1]) : 200;
  InitMath();
  HARDWARE hw;
  DefaultHardware(hw);
  hw.energy = 150;
  hw.damage = 10000;
  hw.shield = 100;
  hw.cpu = 50;
  for (int i = 0; i < 6; ++i) {
    Robot robot;
    robot.SetRobotName(("busy" + std::to_string(i)).c_str());
    robot.SetHardware(hw);
    robot.SetSource(kSources[i]);
    if (!robot.Compile()) {
      std::fprintf(stderr, "robot %d does not compile\n", i);
      return 2;
    }
    TheArena.AddRobot(robot);
  }
  TheArena.SetSeed(20261216);
  TheArena.StartBattle(true, true);
  Recording recording;
  std::string why;
  if (!CaptureBattle(kChronons, 0, {}, recording, why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 2;
  }
  TheArena.StopBattle();

  ReplayPlayer player(recording);
  const auto openStart = std::chrono::steady_clock::now();
  if (!player.Open(why)) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 2;
  }
  const double open = Milliseconds(std::chrono::steady_clock::now() - openStart);
  std::size_t munitions = 0, alive = 0;
  for (UWord c = 0; c <= player.GetLength(); c += 100) {
    player.SeekTo(c);
    munitions += TheArena.GetMunitionCount();
    alive += TheArena.GetLiveRobots();
  }
  const std::size_t samples = player.GetLength() / 100 + 1;
  std::printf(
      "battle: %u robots (%.1f alive, %.1f munitions in flight on average), %u chronons;\n"
      "opened (one run through) in %.1f ms\n",
      TheArena.GetNumRobots(), static_cast<double>(alive) / samples, static_cast<double>(munitions) / samples,
      player.GetLength(), open);

  player.SeekTo(0);
  const auto runStart = std::chrono::steady_clock::now();
  while (player.StepForward()) {
  }
  std::printf("the whole battle chronon by chronon: %.1f ms\n",
              Milliseconds(std::chrono::steady_clock::now() - runStart));

  Seeks(player, seeks, "");

  // The same without snapshots: every seek back runs the battle again from
  // its start.
  ReplayPlayer rerun(recording, UWord(1) << 30);
  if (!rerun.Open(why)) return 2;
  Seeks(rerun, seeks / 4 + 1, " (from the start)");
  return 0;
}
