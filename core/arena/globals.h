// The arena global, and the two questions the processor asks the tournament
// engine (which lives above the battle code and installs the answers).
#pragma once

#include "core/arena/arena.h"
#include "core/documents/hardware.h"
#include "core/word.h"

extern Arena TheArena;

// Whether a robot may fight with this hardware under the tournament's rules.
using HardwareLegalQuery = bool (*)(const HARDWARE& hw);
// The tournament's record `what` about the robot in arena slot `slot`.
using HistoryQuery = Word (*)(Word what, UWord slot);
// Installs the tournament engine's answers; nullptr restores the defaults
// (every hardware legal, every record 0), which hold when no tournament
// engine is linked in.
void SetTournamentQueries(HardwareLegalQuery legal, HistoryQuery history);
// The answers installed now (nullptr for a default), to put back later.
void GetTournamentQueries(HardwareLegalQuery& legal, HistoryQuery& history);
bool TournamentHardwareLegal(const HARDWARE& hw);
Word TournamentHistory(Word what, UWord slot);
