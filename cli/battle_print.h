// The battle as `battle` and `replay` print it: the seed line, the robots'
// messages as they happen, the optional trace, the outcome; or all of it as
// one JSON object. One code for both, so that a replay prints exactly what
// the battle printed.
#pragma once

#include <functional>
#include <string>

#include "core/record/replay.h"
#include "core/word.h"

struct BattlePrintOptions {
  bool trace = false;
  bool json = false;
};

// Prints the seed line (text only), calls start, which must start the battle
// in TheArena (false: nothing more is printed and false is returned), then
// runs it chronon by chronon until `end` says it is over and prints it.
bool FightAndPrint(Word seed, const BattlePrintOptions& options, BattleEnd end,
                   const std::function<bool()>& start);

// The name of the robot in an arena slot ("" when there is none).
std::string RobotName(UWord slot);
