// What `battle` and `debug` share before the battle starts: the options
// --seed N, --max-chronons N, --team SLOT=TEAM (repeatable) and the robots,
// with their checks and messages, and the loading of the robots into the
// arena.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "cli/terminal_sink.h"
#include "core/word.h"

struct BattleSetup {
  long long seed = 0;
  bool haveSeed = false;  // otherwise the seed is taken from the clock
  long long maxChronons = 10000;
  std::vector<std::pair<UWord, UWord>> teams;  // slot, team
  std::vector<std::string> robots;             // in slot order
  std::vector<std::string> teamTexts;          // --team as given
};

// Declares the options and the robots (the operands) on the command line.
void DeclareBattleSetup(CommandLine& line, BattleSetup& setup);

// After line.Parse: reads the teams and checks the robots (one to six) and
// the teams' slots. False when they are wrong; the problem is then printed
// with the usage (exit status 2).
bool CheckBattleSetup(const CommandLine& line, BattleSetup& setup);

// Empties the arena and puts the robots in it in slot order (ReadRobot),
// with their teams; the seed the battle takes. kExitOk, or the exit status of
// the robot that was refused.
int LoadBattleSetup(const BattleSetup& setup, TerminalSink& terminal, Word& seed);
