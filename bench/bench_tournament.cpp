// Whole tournaments through TournamentManager over six small robots that
// fight: a Complete tournament with the game's default numbers (10 bouts per
// duel, 6 per group, 6 groups per robot, 26 per Winners' Circle duel, 1000 in
// the Winners' Circle group) and a Round-Robin. Counters: chronons simulated,
// bouts, and chronons per second.
//
//   bench_tournament --benchmark_filter=Complete
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/documents/hardware.h"
#include "core/documents/robot.h"
#include "core/messages.h"
#include "core/tournament/tournament.h"

namespace {

struct BenchRobot {
  const char* name;
  const char* source;
  UWord energy, damage, cpu, shield;
  bool lasers;
};

const BenchRobot kRobots[6] = {
    // Sweeps its turret and fires heavy bullets at what it sees.
    {"Ace", "spin: aim 2 + aim' store range 0 > shoot ifg spin jump shoot: 60 fire' store spin jump", 160,
     120, 45, 0, false},
    // Turns towards the nearest enemy and fires light bullets.
    {"Brute", "loop: nearest aim' store 20 fire' store sync loop jump", 120, 90, 30, 25, false},
    // A laser on a sweeping turret.
    {"Lancer", "spin: aim 3 + aim' store range 0 > zap ifg spin jump zap: 40 laser' store spin jump", 120, 60,
     30, 25, true},
    // Drifts and fires at the nearest enemy now and then.
    {"Drifter",
     "2 speedx' store 1 speedy' store "
     "loop: chronon 7 mod 0 = shoot ifg sync loop jump "
     "shoot: nearest aim' store 30 fire' store loop jump",
     120, 90, 15, 0, false},
    // Raises its shield when it is low, otherwise fires at the nearest.
    {"Turtle",
     "loop: shield 20 < raise ifg nearest aim' store 15 fire' store sync loop jump "
     "raise: 25 shield' store loop jump",
     160, 60, 30, 50, false},
    // Jumps about and sweeps.
    {"Hopper",
     "loop: random 21 mod 10 - movex' store random 21 mod 10 - movey' store "
     "aim 9 + aim' store range 0 > shoot ifg sync loop jump "
     "shoot: 40 fire' store loop jump",
     160, 90, 30, 0, false},
};

// Writes the six robot files once; their paths.
const std::vector<std::string>& RobotFiles() {
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gx_bench_tournament";
  std::filesystem::create_directories(dir);
  for (const BenchRobot& r : kRobots) {
    HARDWARE hw;
    ZeroHardware(hw);
    hw.bullets = true;
    hw.lasers = r.lasers;
    hw.energy = r.energy;
    hw.damage = r.damage;
    hw.cpu = r.cpu;
    hw.shield = r.shield;
    Robot robot;
    robot.SetRobotName(r.name);
    robot.SetSource(r.source);
    if (!robot.Compile()) std::abort();
    robot.SetHardware(hw);
    const std::string path = (dir / (std::string(r.name) + ".bot")).string();
    robot.SetSaveFile(path.c_str());
    if (!robot.Save()) std::abort();
    paths.push_back(path);
  }
  return paths;
}

void RunTournament(benchmark::State& state, int type, Word solo, Word group, Word rounds, Word wcSolo,
                   Word wcGroup) {
  InitMath();
  const std::vector<std::string>& files = RobotFiles();
  std::vector<const char*> paths;
  for (const std::string& f : files) paths.push_back(f.c_str());
  const std::string report =
      (std::filesystem::temp_directory_path() / "gx_bench_tournament" / "report.txt").string();
  double chronons = 0, bouts = 0, seconds = 0;
  for (auto _ : state) {
    TournamentManager.UseSeed(true, 20261215);
    if (!TournamentManager.StartTournament(static_cast<UWord>(paths.size()), paths.data(), report.c_str(),
                                           type, solo, group, rounds, wcSolo, wcGroup))
      std::abort();
    while (TournamentManager.IsTournamentRunning()) TournamentManager.SimulateChronon();
    chronons += TournamentManager.GetTournamentChronons();
    bouts += TournamentManager.GetBoutsFought();
    seconds += TournamentManager.GetElapsedSeconds();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["chronons"] = chronons / n;
  state.counters["bouts"] = bouts / n;
  state.counters["chronons_per_sec"] = seconds > 0 ? chronons / seconds : 0;
}

void BM_CompleteTournament(benchmark::State& state) { RunTournament(state, kComplete, 10, 6, 6, 26, 1000); }
BENCHMARK(BM_CompleteTournament)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RoundRobinTournament(benchmark::State& state) {
  RunTournament(state, kRoundRobin, 10, 6, 6, 26, 1000);
}
BENCHMARK(BM_RoundRobinTournament)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
