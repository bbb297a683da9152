/*
 * Turns the options shared by `battle` and `debug` into a loaded arena, in three calls that must
 * come in order. DeclareBattleSetup binds each option to a field of BattleSetup before the command
 * line is parsed. CheckBattleSetup runs after parsing: it turns the raw --team texts into slot and
 * team pairs and checks them against the robot count. LoadBattleSetup then fills TheArena and
 * picks the seed.
 */
#include "cli/battle_setup.h"

#include <climits>
#include <ctime>

#include "cli/battle_print.h"
#include "cli/command.h"
#include "cli/input.h"
#include "core/arena/globals.h"
#include "core/documents/robot.h"

namespace {

const char kTeamProblem[] = "--team needs SLOT=TEAM, a slot from 0 to 5 and a team number";

}  // namespace

void DeclareBattleSetup(CommandLine& line, BattleSetup& setup) {
  line.Number("--seed", INT32_MIN, INT32_MAX, setup.seed,
              "--seed needs a number from -2147483648 to 2147483647");
  line.Number("--max-chronons", 1, 4294967294LL, setup.maxChronons,
              "--max-chronons needs a number from 1 to 4294967294");
  line.Texts("--team", setup.teamTexts, kTeamProblem);
  line.Operands(setup.robots);
}

bool CheckBattleSetup(const CommandLine& line, BattleSetup& setup) {
  setup.haveSeed = line.Given("--seed");
  setup.teams.clear();
  for (const std::string& v : setup.teamTexts) {
    long long slot = 0, team = 0;
    const std::string::size_type eq = v.find('=');
    // The slot is only held to 0 to 5 here, because the robot count is checked after this loop.
    // For example, "2=7" gives slot 2 and team 7, while "2" (no '=') or "7=1" (slot out of range)
    // is refused.
    if (eq == std::string::npos || !ParseNumber(v.substr(0, eq), 0, 5, slot) ||
        !ParseNumber(v.substr(eq + 1), 0, UINT32_MAX, team)) {
      line.Usage(kTeamProblem);
      return false;
    }
    setup.teams.emplace_back(static_cast<UWord>(slot), static_cast<UWord>(team));
  }
  if (setup.robots.empty()) {
    line.Usage("no ROBOT given");
    return false;
  }
  if (setup.robots.size() > 6) {
    line.Usage("at most six robots fight in the arena");
    return false;
  }
  // Each team's slot must name a robot that was given. For example, --team 3=1 with three robots
  // is refused, because the slots are 0 to 2.
  for (const auto& t : setup.teams) {
    if (t.first >= setup.robots.size()) {
      line.Usage("--team names slot " + std::to_string(t.first) + ", but there are only " +
                 std::to_string(setup.robots.size()) + " robots");
      return false;
    }
  }
  return true;
}

int LoadBattleSetup(const BattleSetup& setup, TerminalSink& terminal, Word& seed) {
  while (TheArena.GetNumRobots() > 0) TheArena.RemoveRobot(0);
  for (const std::string& path : setup.robots) {
    Robot robot;
    const int status = ReadRobot(path, terminal, robot);
    // A refused robot ends the load at once; the robots read before it stay in the arena.
    if (status != kExitOk) return status;
    if (!TheArena.AddRobot(robot)) return kExitFailure;
  }
  // Teams are set only after every robot is added, because the slots they name exist only then.
  for (const auto& t : setup.teams) TheArena.GetPhysicalRobot(t.first).SetTeam(t.second);
  // Without --seed, the seed is the clock's time cast to Word.
  seed = setup.haveSeed ? static_cast<Word>(setup.seed) : static_cast<Word>(std::time(nullptr));
  return kExitOk;
}
