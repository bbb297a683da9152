/*
 * Defines the arena global and holds the two installed tournament callbacks. A null callback gives
 * the default answer: every hardware legal and every history record 0.
 */
#include "core/arena/globals.h"

Arena TheArena;

namespace {
HardwareLegalQuery gHardwareLegal = nullptr;
HistoryQuery gHistory = nullptr;
}  // namespace

void SetTournamentQueries(HardwareLegalQuery legal, HistoryQuery history) {
  gHardwareLegal = legal;
  gHistory = history;
}

void GetTournamentQueries(HardwareLegalQuery& legal, HistoryQuery& history) {
  legal = gHardwareLegal;
  history = gHistory;
}

bool TournamentHardwareLegal(const HARDWARE& hw) { return gHardwareLegal == nullptr || gHardwareLegal(hw); }

Word TournamentHistory(Word what, UWord slot) { return gHistory != nullptr ? gHistory(what, slot) : 0; }
