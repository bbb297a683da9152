/*
 * Keeps one process-wide query pointer; installing one swaps it in and returns the old one, and
 * reading without one yields 0.
 */
#include "core/processor/history.h"

namespace {
TournamentHistoryQuery gHistoryQuery = nullptr;
}  // namespace

TournamentHistoryQuery SetTournamentHistoryQuery(TournamentHistoryQuery query) {
  TournamentHistoryQuery previous = gHistoryQuery;
  gHistoryQuery = query;
  return previous;
}

Word TournamentHistory(Word what, UWord slot) {
  return gHistoryQuery != nullptr ? gHistoryQuery(what, slot) : 0;
}
