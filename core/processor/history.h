// The tournament's record of earlier battles, as `hrecall` reads it for the
// indexes 0 to 11 and 100. The tournament engine installs the query; the
// battle component does not depend on it, and without one every index reads 0.
#pragma once

#include "core/word.h"

// what: the history index the robot asked for; slot: the robot's arena index.
using TournamentHistoryQuery = Word (*)(Word what, UWord slot);

// Installs the query (nullptr: none) and returns the previous one.
TournamentHistoryQuery SetTournamentHistoryQuery(TournamentHistoryQuery query);
// The installed query's answer, or 0 without one.
Word TournamentHistory(Word what, UWord slot);
