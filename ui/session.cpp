/*
 * Defines the session globals with their start values and the two lookups of the selected robot.
 */
#include "ui/session.h"

#include "core/arena/globals.h"

wxFrame* MainFrame = nullptr;
int CurrentStation = kNoStation;
cStation* CurrentStationClass = nullptr;
long SelectedRobot = -1;
long CombatSpeed = 120;
long CombatDisplay = kCmdDisplayBattle;
wxStopWatch BattleTimer;

// The sign test comes first, so the -1 of no selection never reaches the UWord cast or the arena.
bool HasSelectedRobot() { return SelectedRobot >= 0 && TheArena.IsRobot(static_cast<UWord>(SelectedRobot)); }

Robot* SelectedBot() {
  return HasSelectedRobot() ? &TheArena.GetRobot(static_cast<UWord>(SelectedRobot)) : nullptr;
}
