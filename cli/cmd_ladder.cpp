// gantrex-cli ladder: many seeded battles between robots, spread over worker
// processes and machines, summed up as win rates with confidence intervals.
//
// The battles are fixed by the settings alone (robots, battles, seed, size,
// chronon limit): battle b (from 1) has its robots in slot order and its seed
// by the rules below, and is an ordinary battle, so `battle --seed` fights it
// again. Workers (fork) and shards only decide who fights which battle; the
// results are put back in battle order before anything is summed, so the
// output is the same for every number of workers and every sharding.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/battle_print.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/input.h"
#include "cli/output.h"
#include "cli/terminal_sink.h"
#include "core/arena/globals.h"
#include "core/arena/random.h"
#include "core/arena/robomath.h"
#include "core/documents/safefile.h"
#include "core/messages.h"
#include "core/tournament/winrates.h"

using nlohmann::json;

namespace {

// Two forms: a ladder run from robot files, and a merge of part files written by --shard.
const char kSynopsis[] =
    "ladder [--battles N] [--seed S] [--size K] [--max-chronons N] [--jobs J] [--json] [--shard I/N] "
    "[--out FILE] ROBOT...\n"
    "       gantrex-cli ladder --merge PART... [--json]";

const char kHelp[] =
    "Answers \"is my robot better?\": fights many battles between the robots and\n"
    "ranks them by their win rate, with a 95% confidence interval that says how\n"
    "far the true rate may lie from the one measured. Battles are random, so a\n"
    "few battles say little; the interval narrows as battles are added (about\n"
    "+-10 points after 100 battles, +-3 after 1000).\n"
    "\n"
    "The battles:\n"
    "  --size 2 (the default): every pair of robots meets in N battles. Pairs\n"
    "    come in the order of the command line (1-2, 1-3, ..., 2-3, ...); in a\n"
    "    pair's even-numbered battles (0, 2, ...) its first robot takes slot 0,\n"
    "    in the odd ones the second. Battle numbers count from 1 over all pairs.\n"
    "  --size K (3 to 6): N battles of K robots each, drawn from the robots\n"
    "    with the game's random generator seeded with S: for each battle in\n"
    "    turn, K draws of (draw mod the number of robots), a robot already in\n"
    "    the battle drawn again; slot order is draw order.\n"
    "  Battle b has the seed (S + 2654435761 * b) mod 2^32, read as a signed\n"
    "  32-bit number, so that\n"
    "    gantrex-cli battle --seed SEED --max-chronons N ROBOT...\n"
    "  with the robots in slot order fights it again (the --json output lists\n"
    "  every battle with its seed and robots).\n"
    "  A battle's winner is the last robot alive; a battle that reaches the\n"
    "  chronon limit with more than one robot alive, or ends with none, is a\n"
    "  draw. Win rate = wins / battles fought.\n"
    "\n"
    "Options:\n"
    "  --battles N       battles per pair (size 2) or in all (size K); 100\n"
    "  --seed S          the ladder's seed (-2147483648 to 4294967295); from the\n"
    "                    clock when not given. Printed in the output.\n"
    "  --size K          robots per battle, 2 to 6; 2\n"
    "  --max-chronons N  the chronon limit of every battle; 10000\n"
    "  --jobs J          battles fought at once, by J worker processes; the\n"
    "                    number of processors. The output is the same for every J.\n"
    "  --json            one JSON object instead of the text\n"
    "  --shard I/N       fight only the I-th of N slices of the battles (battle\n"
    "                    b is in slice ((b - 1) mod N) + 1) and write a partial\n"
    "                    result to --out; combine the parts with --merge\n"
    "  --out FILE        write the result (whole or partial) to FILE as well, for\n"
    "                    --merge; needed with --shard, which prints nothing else\n"
    "  --merge PART...   combine the partial results of every shard of one\n"
    "                    ladder and print exactly what the ladder run in one go\n"
    "                    prints\n"
    "\n"
    "Text output: a line with the settings; a table ranked by win rate (then\n"
    "the lower end of the interval, then the command line order): rank, robot,\n"
    "battles, wins, draws, losses, win rate, its 95% Wilson score interval and\n"
    "the mean survival in chronons (a robot that lives to the end of a battle\n"
    "survives all its chronons); the pairwise matrix, the share of the battles\n"
    "where both met that the row's robot won; and for every robot the seeds of\n"
    "the battles it lost (the first 10).\n"
    "\n"
    "JSON: {\"seed\", \"size\", \"battles_per\", \"max_chronons\",\n"
    "  \"robots\": [{\"name\", \"file\", \"battles\", \"wins\", \"draws\", \"losses\",\n"
    "    \"win_rate\", \"ci_low\", \"ci_high\", \"mean_survival\"}, ...] (ranked),\n"
    "  \"matrix\": {\"robots\": [names, ranked], \"win_rate\": [[row against column,\n"
    "    null where they never met]]},\n"
    "  \"battles\": [{\"number\", \"seed\", \"robots\": [files in slot order],\n"
    "    \"winner\": name or null, \"chronons\"}, ...]}\n"
    "\n"
    "Spreading a ladder over machines: every machine runs one shard with the\n"
    "same settings and writes its part, then one --merge prints the whole, e.g.\n"
    "  parallel gantrex-cli ladder --seed 1 --battles 5000 --shard {}/8 --out part{}.json \\\n"
    "    a.bot b.bot c.bot ::: 1 2 3 4 5 6 7 8\n"
    "  gantrex-cli ladder --merge part*.json\n"
    "or with a Slurm job array (#SBATCH --array=1-8):\n"
    "  gantrex-cli ladder --seed 1 --shard $SLURM_ARRAY_TASK_ID/8 --out part$SLURM_ARRAY_TASK_ID.json ...\n"
    "\n"
    "When standard error is a terminal a progress line with the time left is\n"
    "shown there. Robot messages are silent.\n"
    "\n"
    "Exit status: 0 done; 1 the input was refused (a robot that does not load or\n"
    "compile, parts of different ladders or a missing or repeated shard given to\n"
    "--merge, a part that is not a ladder part); 2 a file could not be read or\n"
    "written, or the command line is wrong (fewer than two robots, --size larger\n"
    "than the field, a shard outside 1..N).\n";

// A partial result larger than this is refused before it is read.
constexpr std::size_t kMaxPartBytes = std::size_t{512} << 20;

// What decides the battles. Two ladders with equal settings fight the same
// battles.
struct Settings {
  // Parallel to names: index i is the same robot in both, and battles, standings and the report
  // all refer to robots by that index.
  std::vector<std::string> files;
  std::vector<std::string> names;
  // Battles per pair when size is 2, battles in all otherwise.
  long long battles = 100;
  long long seed = 0;
  int size = 2;
  long long maxChronons = 10000;

  // Merge compares this object between parts, so every field here has to be equal for two parts to
  // belong to one ladder.
  json ToJson() const {
    return {{"files", files}, {"names", names}, {"battles", battles},
            {"seed", seed},   {"size", size},   {"max_chronons", maxChronons}};
  }
};

struct Battle {
  // Numbers run from 1 with no gaps; Merge and Report rely on results sorted by number lining up
  // with the plan.
  unsigned long number = 0;  // from 1
  Word seed = 0;
  std::vector<int> robots;  // indexes into the field, in slot order
};

// What a battle left: its length and each slot's fate.
struct Result {
  unsigned long number = 0;
  unsigned long chronons = 0;
  // A slot index into this battle's robots, not an index into the field; Report maps it through
  // Battle::robots.
  int winner = -1;                 // slot, or -1 for a draw
  // Six entries, one per possible slot; unused ones stay 0. Results cross the worker pipes byte
  // for byte, so the struct must stay trivially copyable.
  unsigned long survived[6] = {};  // chronons each slot lived
};

// Computed in 32-bit unsigned arithmetic, so it wraps modulo 2^32. Example: ladder seed 1, battle
// 1: 1 + 2654435761 = 2654435762, which as a signed 32-bit number is -1640531534. A negative
// ladder seed such as -1 enters as 4294967295.
Word SeedOf(long long ladderSeed, unsigned long number) {
  const uint32_t s = static_cast<uint32_t>(ladderSeed) + 2654435761u * static_cast<uint32_t>(number);
  return static_cast<Word>(s);
}

std::vector<Battle> PlanBattles(const Settings& s) {
  std::vector<Battle> plan;
  const int field = static_cast<int>(s.files.size());
  unsigned long number = 0;
  // Pairs follow command-line order, and k alternates who takes slot 0. With three robots and N =
  // 2: battles 1-2 are (0,1),(1,0), 3-4 are (0,2),(2,0), 5-6 are (1,2),(2,1); with N odd the first
  // robot of the pair has slot 0 once more.
  if (s.size == 2) {
    for (int a = 0; a < field; ++a)
      for (int b = a + 1; b < field; ++b)
        for (long long k = 0; k < s.battles; ++k) {
          Battle battle;
          battle.number = ++number;
          battle.seed = SeedOf(s.seed, battle.number);
          battle.robots = k % 2 == 0 ? std::vector<int>{a, b} : std::vector<int>{b, a};
          plan.push_back(battle);
        }
    return plan;
  }
  // For sizes above 2 the draws come from the game's generator seeded with the ladder seed, one
  // battle after another, so equal settings give an equal plan on any machine. A repeated draw is
  // thrown away; the loop ends because size never exceeds the field (checked by RunLadder and
  // ReadPart).
  Random random;
  random.Seed(static_cast<uint32_t>(s.seed));
  for (long long k = 0; k < s.battles; ++k) {
    Battle battle;
    battle.number = ++number;
    battle.seed = SeedOf(s.seed, battle.number);
    while (static_cast<int>(battle.robots.size()) < s.size) {
      const int draw = random.Next() % field;
      if (std::find(battle.robots.begin(), battle.robots.end(), draw) == battle.robots.end())
        battle.robots.push_back(draw);
    }
    plan.push_back(battle);
  }
  return plan;
}

// One battle as `battle --seed` fights it.
Result Fight(const Battle& battle, const std::vector<Robot>& robots, long long maxChronons) {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
  // The arena has just been emptied and is refilled with copies, so nothing from this process's
  // previous battle remains and the loaded robots in `robots` are not handed to the arena.
  for (int index : battle.robots) {
    Robot copy = robots[static_cast<std::size_t>(index)];
    TheArena.AddRobot(copy);
  }
  // Seed, then StartBattle with the same arguments the debug command uses, so the battle is fixed
  // by its seed.
  TheArena.SetSeed(battle.seed);
  TheArena.StartBattle(true, true);
  BattleEnd end(static_cast<UWord>(maxChronons), 0);
  Result r;
  r.number = battle.number;
  // One chronon per pass; if the chronon counter did not move, no chronon ran and the loop stops
  // without counting one; otherwise BattleEnd decides from SimulateChronon's answer and the limit.
  for (;;) {
    const UWord chronon = TheArena.GetChronon();
    const bool goesOn = TheArena.SimulateChronon();
    if (TheArena.GetChronon() == chronon) break;
    ++r.chronons;
    if (!end.GoesOn(goesOn)) break;
  }
  TheArena.StopBattle();
  // A living robot survived every counted chronon, a dead one until its kill time. The last living
  // slot is kept as winner, then reset to -1 unless exactly one lived, so two survivors at the
  // limit, or none, make a draw.
  int alive = 0;
  for (UWord slot = 0; slot < TheArena.GetNumRobots(); ++slot) {
    const CPU& cpu = TheArena.GetPhysicalRobot(slot);
    const bool lives = cpu.IsAlive();
    r.survived[slot] = lives ? r.chronons : cpu.GetKilltime();
    if (lives) {
      ++alive;
      r.winner = static_cast<int>(slot);
    }
  }
  if (alive != 1) r.winner = -1;
  return r;
}

// write may take fewer bytes than asked, so the loop goes on until all are written; EINTR retries,
// while 0 or any other error returns false.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Results per pipe write; it also sizes the parent's read buffer, so one read can take a full
// batch.
constexpr std::size_t kBatch = 256;

// Fights the battles with `jobs` worker processes; battle i goes to worker
// i mod jobs. False when a worker failed.
bool FightAll(const std::vector<Battle>& battles, const std::vector<Robot>& robots, long long maxChronons,
              int jobs, std::vector<Result>& results) {
  // Clamped to 1..number of battles, so no worker is forked with nothing to fight; 3 battles with
  // --jobs 8 fork 3 workers, and an empty list still gets one.
  jobs = std::max(1, std::min<int>(jobs, static_cast<int>(std::max<std::size_t>(battles.size(), 1))));
  // Flushed before fork so that text still in the buffers is not written again by every child.
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<pid_t> workers;
  std::vector<int> pipes;
  for (int w = 0; w < jobs; ++w) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    // In the child: the read ends it inherited, its own and those of earlier workers, are closed,
    // and robot messages go to a sink that prints nothing.
    if (pid == 0) {
      close(fds[0]);
      for (int other : pipes) close(other);
      MessageSink silent;
      SetMessageSink(&silent);
      // Results go back in batches: a write per battle woke the parent for
      // every battle, and on two cores its context switches cost the workers
      // about a tenth of their time. A batch is sent when it is full or a
      // tenth of a second old, so the progress line still moves.
      std::vector<Result> batch;
      batch.reserve(kBatch);
      auto sent = std::chrono::steady_clock::now();
      bool ok = true;
      // Worker w takes indexes w, w + jobs, w + 2 * jobs, ...; with 3 jobs, worker 1 fights
      // indexes 1, 4, 7 of this run's list, which are positions, not battle numbers.
      for (std::size_t i = static_cast<std::size_t>(w); ok && i < battles.size();
           i += static_cast<std::size_t>(jobs)) {
        batch.push_back(Fight(battles[i], robots, maxChronons));
        const auto now = std::chrono::steady_clock::now();
        if (batch.size() == kBatch || now - sent >= std::chrono::milliseconds(100)) {
          ok = WriteAll(fds[1], batch.data(), batch.size() * sizeof(Result));
          batch.clear();
          // The 100 ms clock restarts at every send, whatever triggered it.
          sent = now;
        }
      }
      // Sends the last batch, which may be partly full.
      if (ok && !batch.empty()) ok = WriteAll(fds[1], batch.data(), batch.size() * sizeof(Result));
      // _exit skips the stdio flush and exit handlers in the child, so the parent's buffers are
      // not emitted twice; status 1 tells the parent a write failed.
      _exit(ok ? 0 : 1);
    }
    // The parent closes its write end right after forking, so later children never inherit it;
    // otherwise the pipe would stay open after its worker exits and the loop below would never see
    // end of file.
    close(fds[1]);
    workers.push_back(pid);
    pipes.push_back(fds[0]);
  }
  const bool progress = isatty(fileno(stderr)) != 0;
  const auto start = std::chrono::steady_clock::now();
  auto lastDraw = start;
  results.clear();
  // Bytes of a worker that do not yet make a whole Result wait here, since a read can end inside a
  // record; complete records move to results and the rest stays for the next read.
  std::vector<std::string> pending(pipes.size());
  std::vector<bool> open(pipes.size(), true);
  std::size_t openCount = pipes.size();
  while (openCount > 0) {
    std::vector<pollfd> polls;
    for (std::size_t w = 0; w < pipes.size(); ++w)
      if (open[w]) polls.push_back({pipes[w], POLLIN, 0});
    // Blocks until a pipe is readable or closed; an interrupted poll loops again, while any other
    // failure leaves the loop with results short, which the final count check reports.
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
    for (const pollfd& p : polls) {
      if (p.revents == 0) continue;
      // The worker index is found from the descriptor, since polls holds only the pipes still
      // open.
      const std::size_t w =
          static_cast<std::size_t>(std::find(pipes.begin(), pipes.end(), p.fd) - pipes.begin());
      char buffer[kBatch * sizeof(Result)];
      const ssize_t n = read(p.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      // End of file or an error closes that worker's pipe; the outer loop ends when every pipe is
      // closed.
      if (n <= 0) {
        open[w] = false;
        --openCount;
        close(p.fd);
        continue;
      }
      pending[w].append(buffer, static_cast<std::size_t>(n));
      std::size_t used = 0;
      // Example: were a record 40 bytes, 100 pending bytes would give two records and keep 20
      // bytes for the next read.
      for (; pending[w].size() - used >= sizeof(Result); used += sizeof(Result)) {
        Result r;
        std::memcpy(&r, pending[w].data() + used, sizeof r);
        results.push_back(r);
      }
      pending[w].erase(0, used);
    }
    const auto now = std::chrono::steady_clock::now();
    if (progress && now - lastDraw >= std::chrono::milliseconds(200)) {
      lastDraw = now;
      const double elapsed = std::chrono::duration<double>(now - start).count();
      const std::size_t done = results.size();
      // Time left is extrapolated from the pace so far: 50 of 200 battles done in 10 s gives 10 /
      // 50 * 150 = 30 s. The line is redrawn at most every 200 ms, over itself with \r, and
      // cleared to its end with \033[K.
      const std::string left = done > 0 ? Duration(elapsed / done * (battles.size() - done)) : "?";
      std::fprintf(stderr, "\rbattle %zu of %zu, %.0f battles/s, about %s left\033[K", done, battles.size(),
                   elapsed > 0 ? done / elapsed : 0.0, left.c_str());
      std::fflush(stderr);
    }
  }
  if (progress) {
    // Clears the progress line so later output starts on a clean line.
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
  }
  bool ok = true;
  // Every worker is reaped even after one failed; an abnormal or nonzero exit of any worker fails
  // the whole run.
  for (pid_t pid : workers) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Results arrive in the order workers sent them; sorting by battle number restores plan order,
  // and the count check catches a worker that stopped early.
  std::sort(results.begin(), results.end(),
            [](const Result& a, const Result& b) { return a.number < b.number; });
  return ok && results.size() == battles.size();
}

struct Standing {
  int index = 0;
  long long battles = 0, wins = 0, draws = 0, losses = 0;
  double winRate = 0, low = 0, high = 0, meanSurvival = 0;
  // Seeds of the battles this robot lost, in plan order.
  std::vector<Word> lostSeeds;
};

std::string Percent(double rate) {
  char text[32];
  // Example: 0.5234 becomes "52.3%".
  std::snprintf(text, sizeof text, "%.1f%%", rate * 100);
  return text;
}

// Rounded for the JSON, so that the figures do not depend on the last bit.
double Rounded(double v) { return std::round(v * 1e6) / 1e6; }

// The whole output from the settings, the planned battles and every result.
std::string Report(const Settings& s, const std::vector<Battle>& plan, const std::vector<Result>& results,
                   bool asJson) {
  const std::size_t field = s.files.size();
  std::vector<Standing> standings(field);
  WinTable table(field);
  for (std::size_t i = 0; i < field; ++i) standings[i].index = static_cast<int>(i);
  // results[k] is taken as the result of plan[k]; both callers pass results sorted by number and
  // of the plan's length.
  for (std::size_t k = 0; k < plan.size(); ++k) {
    const Battle& b = plan[k];
    const Result& r = results[k];
    std::vector<bool> won(b.robots.size(), false);
    std::vector<double> survived(b.robots.size(), 0);
    for (std::size_t slot = 0; slot < b.robots.size(); ++slot) {
      won[slot] = r.winner == static_cast<int>(slot);
      survived[slot] = static_cast<double>(r.survived[slot]);
      // A loss is recorded only when someone won: a draw adds no lost seed to anyone.
      if (r.winner >= 0 && !won[slot])
        standings[static_cast<std::size_t>(b.robots[slot])].lostSeeds.push_back(b.seed);
    }
    // WinTable gets the field indexes in slot order with each slot's win flag and survival;
    // counts, rates, intervals and pair rates all come from it.
    table.AddBattle(b.robots, won, survived);
  }
  for (std::size_t i = 0; i < field; ++i) {
    Standing& st = standings[i];
    const WinTable::Standing& counted = table.GetStanding(i);
    st.battles = counted.battles;
    st.wins = counted.wins;
    st.draws = counted.draws;
    st.losses = counted.losses;
    st.winRate = table.WinRate(i);
    const WinInterval interval = table.Interval(i);
    st.low = interval.low;
    st.high = interval.high;
    st.meanSurvival = table.MeanSurvival(i);
  }
  std::vector<Standing> ranked = standings;
  // Ties on the win rate go to the higher lower bound, then to the earlier robot on the command
  // line, so the order never depends on the sort.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Standing& a, const Standing& b) {
    if (a.winRate != b.winRate) return a.winRate > b.winRate;
    if (a.low != b.low) return a.low > b.low;
    return a.index < b.index;
  });
  auto name = [&](int index) { return s.names[static_cast<std::size_t>(index)]; };

  if (asJson) {
    json robots = json::array();
    for (const Standing& st : ranked)
      robots.push_back({{"name", name(st.index)},
                        {"file", s.files[static_cast<std::size_t>(st.index)]},
                        {"battles", st.battles},
                        {"wins", st.wins},
                        {"draws", st.draws},
                        {"losses", st.losses},
                        {"win_rate", Rounded(st.winRate)},
                        {"ci_low", Rounded(st.low)},
                        {"ci_high", Rounded(st.high)},
                        {"mean_survival", Rounded(st.meanSurvival)}});
    // Rows and columns both follow the ranked order; a cell is null where PairRate gives no rate
    // for the pair.
    json names = json::array(), rows = json::array();
    for (const Standing& a : ranked) {
      names.push_back(name(a.index));
      json row = json::array();
      for (const Standing& b : ranked) {
        const auto ai = static_cast<std::size_t>(a.index), bi = static_cast<std::size_t>(b.index);
        double rate = 0;
        if (table.PairRate(ai, bi, rate))
          row.push_back(Rounded(rate));
        else
          row.push_back(nullptr);
      }
      rows.push_back(row);
    }
    json battles = json::array();
    for (std::size_t k = 0; k < plan.size(); ++k) {
      json files = json::array();
      for (int index : plan[k].robots) files.push_back(s.files[static_cast<std::size_t>(index)]);
      // The winner is a slot, mapped through the battle's robots to a field index for the name; a
      // draw gives null.
      const int w = results[k].winner;
      battles.push_back(
          {{"number", plan[k].number},
           {"seed", plan[k].seed},
           {"robots", files},
           {"winner", w >= 0 ? json(name(plan[k].robots[static_cast<std::size_t>(w)])) : json(nullptr)},
           {"chronons", results[k].chronons}});
    }
    json root = {{"seed", s.seed},           {"size", s.size},
                 {"battles_per", s.battles}, {"max_chronons", s.maxChronons},
                 {"robots", robots},         {"matrix", {{"robots", names}, {"win_rate", rows}}},
                 {"battles", battles}};
    // Indented by 2; bytes in names that are not valid UTF-8 are replaced instead of making dump
    // throw.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  }

  // Names as text shows them: control bytes as \xHH.
  auto shown = [&](int index) { return VisibleText(name(index)); };
  std::ostringstream out;
  char line[512];
  std::snprintf(line, sizeof line,
                "Ladder: %zu robots, %zu battles of %d, seed %lld, at most %lld chronons each\n\n", field,
                plan.size(), s.size, s.seed, s.maxChronons);
  out << line;
  // The name column is at least 5 wide, the width of "Robot", otherwise as wide as the longest
  // name after control bytes become \xHH.
  std::size_t width = 5;
  for (const std::string& n : s.names) width = std::max(width, VisibleText(n).size());
  const int w = static_cast<int>(width);
  std::snprintf(line, sizeof line, "%-4s  %-*s  %7s  %6s  %6s  %6s  %8s  %-15s  %s\n", "Rank", w, "Robot",
                "Battles", "Wins", "Draws", "Losses", "Win rate", "95% interval", "Mean survival");
  out << line;
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const Standing& st = ranked[i];
    const std::string interval = Percent(st.low) + " - " + Percent(st.high);
    std::snprintf(line, sizeof line, "%-4zu  %-*s  %7lld  %6lld  %6lld  %6lld  %8s  %-15s  %.1f\n", i + 1, w,
                  shown(st.index).c_str(), st.battles, st.wins, st.draws, st.losses,
                  Percent(st.winRate).c_str(), interval.c_str(), st.meanSurvival);
    out << line;
  }
  out << "\nWin rate of the row's robot in the battles where it met the column's:\n";
  std::snprintf(line, sizeof line, "%-*s", w, "");
  out << line;
  for (const Standing& b : ranked) {
    std::snprintf(line, sizeof line, "  %*s", w, shown(b.index).c_str());
    out << line;
  }
  out << "\n";
  for (const Standing& a : ranked) {
    std::snprintf(line, sizeof line, "%-*s", w, shown(a.index).c_str());
    out << line;
    for (const Standing& b : ranked) {
      const auto ai = static_cast<std::size_t>(a.index), bi = static_cast<std::size_t>(b.index);
      double rate = 0;
      // Shows "-" wherever PairRate gives no rate for the pair.
      const std::string cell = table.PairRate(ai, bi, rate) ? Percent(rate) : "-";
      std::snprintf(line, sizeof line, "  %*s", w, cell.c_str());
      out << line;
    }
    out << "\n";
  }
  std::snprintf(
      line, sizeof line,
      "\nSeeds of lost battles (gantrex-cli battle --seed SEED --max-chronons %lld with the robots\n"
      "in slot order replays one; --json lists every battle with its robots):\n",
      s.maxChronons);
  out << line;
  for (const Standing& st : ranked) {
    out << shown(st.index) << ":";
    if (st.lostSeeds.empty()) out << " none";
    // At most ten seeds per robot, then a count of the rest: 13 lost battles print ten seeds and
    // "... and 3 more".
    for (std::size_t i = 0; i < st.lostSeeds.size() && i < 10; ++i) out << " " << st.lostSeeds[i];
    if (st.lostSeeds.size() > 10) out << " ... and " << st.lostSeeds.size() - 10 << " more";
    out << "\n";
  }
  return out.str();
}

// Keeps all six survival entries and the slot winner of each result, so ReadPart can rebuild every
// Result exactly.
json ResultsToJson(const std::vector<Result>& results) {
  json list = json::array();
  for (const Result& r : results) {
    json survived = json::array();
    for (unsigned long v : r.survived) survived.push_back(v);
    list.push_back(
        {{"number", r.number}, {"chronons", r.chronons}, {"winner", r.winner}, {"survived", survived}});
  }
  return list;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::string why;
  // ReplaceFileWith reports why it failed through `why`, printed here as one error line.
  if (ReplaceFileWith(path, text, why)) return true;
  std::fprintf(stderr, "error: cannot write %s: %s\n", path.c_str(), why.c_str());
  return false;
}

// A partial result read back; false with a message for anything else.
bool ReadPart(const std::string& path, Settings& s, long long& shard, long long& shards,
              std::vector<Result>& results, int& status) {
  std::string text, error;
  // The read is capped at kMaxPartBytes; a failed read keeps its own exit status through
  // ExitStatusOf.
  const ReadResult read = ReadInputFile(path, kMaxPartBytes, "a ladder part", text, error);
  if (read != ReadResult::kRead) {
    std::fputs(ErrorLine(error).c_str(), stderr);
    status = ExitStatusOf(read);
    return false;
  }
  // Every failure after a successful read is a refusal, status 1.
  status = kExitFailure;
  // Parsing without exceptions yields a discarded value instead of throwing; every other problem,
  // a missing key, a wrong type or a value out of range, is thrown and caught by the catch-all
  // below, which prints one message.
  const json root = json::parse(text, nullptr, false);
  try {
    if (root.is_discarded() || !root.is_object() || root.value("gantrex_ladder_part", 0) != 1) throw 0;
    const json& st = root.at("settings");
    s.files = st.at("files").get<std::vector<std::string>>();
    s.names = st.at("names").get<std::vector<std::string>>();
    s.battles = st.at("battles").get<long long>();
    s.seed = st.at("seed").get<long long>();
    s.size = st.at("size").get<int>();
    s.maxChronons = st.at("max_chronons").get<long long>();
    shard = root.at("shard").at(0).get<long long>();
    shards = root.at("shard").at(1).get<long long>();
    // The same bounds the ladder's command line enforces, so PlanBattles can rebuild the plan from
    // these settings and its draws for larger sizes always end.
    if (s.files.size() < 2 || s.files.size() != s.names.size() || s.size < 2 || s.size > 6 ||
        static_cast<std::size_t>(s.size) > s.files.size() || s.battles < 1 || s.battles > 1000000 ||
        s.maxChronons < 1 || shards < 1 || shard < 1 || shard > shards)
      throw 0;
    for (const json& r : root.at("results")) {
      Result result;
      result.number = r.at("number").get<unsigned long>();
      result.chronons = r.at("chronons").get<unsigned long>();
      result.winner = r.at("winner").get<int>();
      const std::vector<unsigned long> survived = r.at("survived").get<std::vector<unsigned long>>();
      // Exactly six survival entries and a winner from -1 to size - 1; Merge later checks the
      // winner against the robots of its own battle.
      if (survived.size() != 6 || result.winner < -1 || result.winner >= s.size) throw 0;
      std::copy(survived.begin(), survived.end(), result.survived);
      results.push_back(result);
    }
  } catch (...) {
    std::fprintf(stderr, "error: %s is not a part of a ladder (gantrex-cli ladder --shard I/N --out FILE)\n",
                 path.c_str());
    return false;
  }
  return true;
}

int Merge(const std::vector<std::string>& parts, bool asJson) {
  Settings settings;
  long long shards = 0;
  std::vector<bool> seen;
  std::vector<Result> results;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    Settings s;
    long long shard = 0, count = 0;
    int status = kExitOk;
    std::vector<Result> partResults;
    if (!ReadPart(parts[i], s, shard, count, partResults, status)) return status;
    // The first part fixes the settings and the shard count N; every later part must have equal
    // settings JSON and the same N.
    if (i == 0) {
      settings = s;
      shards = count;
      seen.assign(static_cast<std::size_t>(count), false);
    } else if (s.ToJson() != settings.ToJson() || count != shards) {
      std::fprintf(stderr, "error: %s is a part of another ladder than %s (other robots, settings or seed)\n",
                   parts[i].c_str(), parts[0].c_str());
      return kExitFailure;
    }
    // ReadPart has bounded shard to 1..N, so the index is in range; a shard given twice is
    // refused.
    if (seen[static_cast<std::size_t>(shard - 1)]) {
      std::fprintf(stderr, "error: shard %lld/%lld is given twice\n", shard, shards);
      return kExitFailure;
    }
    seen[static_cast<std::size_t>(shard - 1)] = true;
    results.insert(results.end(), partResults.begin(), partResults.end());
  }
  // Every slice from 1 to N must have appeared once.
  for (std::size_t k = 0; k < seen.size(); ++k) {
    if (!seen[k]) {
      std::fprintf(stderr, "error: shard %zu/%lld is missing\n", k + 1, shards);
      return kExitFailure;
    }
  }
  // The plan is rebuilt from the settings alone; the sorted results must match it number for
  // number, so parts with a missing, extra or repeated battle are refused even when every shard
  // number is present.
  const std::vector<Battle> plan = PlanBattles(settings);
  std::sort(results.begin(), results.end(),
            [](const Result& a, const Result& b) { return a.number < b.number; });
  bool whole = results.size() == plan.size();
  for (std::size_t k = 0; whole && k < plan.size(); ++k)
    whole = results[k].number == plan[k].number &&
            (results[k].winner < 0 || static_cast<std::size_t>(results[k].winner) < plan[k].robots.size());
  if (!whole) {
    std::fprintf(stderr, "error: the parts do not hold every battle of the ladder once\n");
    return kExitFailure;
  }
  std::fputs(Report(settings, plan, results, asJson).c_str(), stdout);
  return StdoutWritten("the ladder's output") ? kExitOk : kExitUnreadable;
}

int RunLadder(const std::vector<std::string>& args) {
  CommandLine line("ladder", kSynopsis, kHelp);
  Settings s;
  bool asJson = false, merge = false;
  // Defaults to the number of online processors, or 1 when sysconf reports none.
  long long jobs = sysconf(_SC_NPROCESSORS_ONLN) > 0 ? sysconf(_SC_NPROCESSORS_ONLN) : 1;
  // Read as long long for Number and narrowed to int only after parsing.
  long long size = s.size;
  long long shard = 1, shards = 1;
  std::string shardText, out;
  std::vector<std::string> files;
  const char kShardProblem[] = "--shard needs I/N, a slice I from 1 to N";
  line.Number("--battles", 1, 1000000, s.battles, "--battles needs a number from 1 to 1000000");
  line.Number("--seed", INT32_MIN, UINT32_MAX, s.seed,
              "--seed needs a number from -2147483648 to 4294967295");
  line.Number("--size", 2, 6, size, "--size needs a number from 2 to 6");
  line.Number("--max-chronons", 1, 4294967294LL, s.maxChronons,
              "--max-chronons needs a number of at least 1");
  line.Number("--jobs", 1, 256, jobs, "--jobs needs a number from 1 to 256");
  line.Flag("--json", asJson);
  line.Text("--shard", shardText, kShardProblem);
  line.Text("--out", out, "--out needs a file name");
  line.Flag("--merge", merge);
  line.Operands(files);
  if (int status = kExitOk; !line.Parse(args, status)) return status;
  s.size = static_cast<int>(size);
  const bool haveSeed = line.Given("--seed");
  const bool sharded = line.Given("--shard");
  if (sharded) {
    const std::size_t slash = shardText.find('/');
    if (slash == std::string::npos || !ParseNumber(shardText.substr(slash + 1), 1, 1000000, shards) ||
        !ParseNumber(shardText.substr(0, slash), 1, shards, shard))
      return line.Usage(kShardProblem);
  }
  if (line.Given("--out") && out.empty()) return line.Usage("--out needs a file name");
  // The merge form takes only part files and --json; no robot is loaded and no battle is fought.
  if (merge) {
    if (files.empty()) return line.Usage("--merge needs the partial results");
    if (sharded || !out.empty() || haveSeed)
      return line.Usage("--merge takes only the partial results and --json");
    return Merge(files, asJson);
  }
  if (files.size() < 2) return line.Usage("a ladder needs at least two robots");
  if (static_cast<std::size_t>(s.size) > files.size())
    return line.Usage("--size " + std::to_string(s.size) + " is larger than the field of " +
                      std::to_string(files.size()) + " robots");
  if (sharded && out.empty()) return line.Usage("--shard needs --out FILE for the partial result");
  // Without --seed the clock gives the seed; the output prints it, so the same ladder can be run
  // again with --seed.
  if (!haveSeed) s.seed = static_cast<Word>(std::time(nullptr));

  InitMath();
  TerminalSink terminal;
  std::vector<Robot> robots(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int status = ReadRobot(files[i], terminal, robots[i]);
    if (status != kExitOk) return status;
    // Files and names are appended only after a robot reads; a robot with no name is recorded as
    // "".
    s.files.push_back(files[i]);
    s.names.push_back(robots[i].GetRobotName() != nullptr ? robots[i].GetRobotName() : "");
  }
  // Every shard builds the whole plan and keeps its slice: battle b goes to slice ((b - 1) mod N)
  // + 1, so with 8 shards battle 9 is in slice 1. Without --shard N is 1 and every battle is kept.
  const std::vector<Battle> plan = PlanBattles(s);
  std::vector<Battle> mine;
  for (const Battle& b : plan)
    if (static_cast<long long>((b.number - 1) % static_cast<unsigned long>(shards)) + 1 == shard)
      mine.push_back(b);
  std::vector<Result> results;
  if (!FightAll(mine, robots, s.maxChronons, static_cast<int>(jobs), results)) {
    std::fprintf(stderr, "error: a worker process failed\n");
    return kExitFailure;
  }
  // With --out this run's results, whole or one slice, are written together with the settings and
  // shard as a part Merge can read back; a run without --shard writes shard 1/1.
  if (!out.empty()) {
    const json part = {{"gantrex_ladder_part", 1},
                       {"settings", s.ToJson()},
                       {"shard", {shard, shards}},
                       {"results", ResultsToJson(results)}};
    if (!WriteText(out, part.dump(1, ' ', false, json::error_handler_t::replace) + "\n"))
      return kExitUnreadable;
  }
  // A sharded run prints nothing more; only --merge reports the whole ladder.
  if (sharded) return kExitOk;
  // Without --shard this run's battles are the whole plan, and the sorted results line up with it.
  std::fputs(Report(s, plan, results, asJson).c_str(), stdout);
  return StdoutWritten("the ladder's output") ? kExitOk : kExitUnreadable;
}

// Registers `ladder` with its synopsis, summary and entry point; the last number is passed to the
// registry unchanged.
const CommandRegistrar kRegistrar({"ladder", kSynopsis,
                                   "win rates with confidence intervals over many battles, on every core",
                                   RunLadder, 55});

}  // namespace
