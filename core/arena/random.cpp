/*
 * Seeds and draws an additive feedback generator held in a copyable RandomState: Seed fills the
 * table from the seed, places the two taps and warms up; each Next then adds the rear entry into
 * the front entry.
 */
#include "core/arena/random.h"

#include <algorithm>

bool RandomState::operator==(const RandomState& o) const {
  return front == o.front && rear == o.rear && std::equal(table, table + kDegree, o.table);
}

void Random::Seed(uint32_t seed) {
  if (seed == 0) seed = 1;
  state.table[0] = seed;
  // 16807 * word mod (2^31 - 1) without overflow (Schrage's method), on the
  // signed value of the previous word.
  for (int i = 1; i < RandomState::kDegree; ++i) {
    const int64_t word = static_cast<int32_t>(state.table[i - 1]);
    const int64_t hi = word / 127773;
    const int64_t lo = word % 127773;
    int64_t next = 16807 * lo - 2836 * hi;
    // Schrage's difference lies in -(2^31 - 1)..2^31 - 2, so one addition brings it into range.
    if (next < 0) next += 2147483647;
    state.table[i] = static_cast<uint32_t>(next);
  }
  state.front = RandomState::kSeparation;
  state.rear = 0;
  for (int i = 0; i < 10 * RandomState::kDegree; ++i) Next();
}

int Random::Next() {
  uint32_t& f = state.table[state.front];
  f += state.table[state.rear];
  // Halving the 32-bit sum keeps results within 0..kMax.
  const int result = static_cast<int>(f >> 1);
  // Both taps advance together, keeping front three places after rear.
  if (++state.front == RandomState::kDegree) state.front = 0;
  if (++state.rear == RandomState::kDegree) state.rear = 0;
  return result;
}
