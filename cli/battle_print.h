// The battle as `battle` and `replay` print it: the seed line, the robots'
// messages as they happen, the optional trace, the outcome; or all of it as
// one JSON object. One code for both, so that a replay prints exactly what
// the battle printed.
#pragma once

#include <functional>
#include <string>

#include "cli/terminal_sink.h"
#include "core/documents/robot.h"
#include "core/record/replay.h"
#include "core/word.h"

struct BattlePrintOptions {
  bool trace = false;
  bool json = false;
  bool events = false;  // the battle's events (core/arena/events.h) as they happen
  Word profile = -1;    // the slot whose robot is profiled (core/debug/profile.h); -1: none
};

// Prints the seed line (text only), calls start, which must start the battle
// in TheArena (false: nothing more is printed and false is returned), then
// runs it chronon by chronon until `end` says it is over and prints it.
bool FightAndPrint(Word seed, const BattlePrintOptions& options, BattleEnd end,
                   const std::function<bool()>& start);

// Whether everything printed reached standard output; otherwise "error:
// cannot write the battle's output: REASON" on standard error (the command
// then exits 2).
bool BattleOutputWritten();

// Reads one robot as `battle` takes it: a robot file (a name ending in .bot,
// loaded as the game loads it) or a robot's source text, compiled with the
// default hardware of a new robot and the file's stem as its name. Messages
// go to the terminal (compile errors with their lines). kExitOk, or the exit
// status to give: kExitUnreadable for a file that cannot be read,
// kExitFailure for a robot refused.
int ReadRobot(const std::string& path, TerminalSink& terminal, Robot& robot);

// The outcome as `battle` prints it in text: one tab-separated line per robot
// (NAME FATE DIED DAMAGE ENERGY SHIELD), then "Chronons: N".
void PrintBattleOutcome(long long chronons);

// The name of the robot in an arena slot ("" when there is none).
std::string RobotName(UWord slot);

// Where the word at `address` of the robot in `slot` was written, as
// "line L column C: TOKEN"; "" when its source is not known.
std::string ErrorPlace(int slot, Word address);

// Names robots and the places of their errors in a battle's messages.
void ShowBattleRobots(TerminalSink& terminal);
