// The one random stream of the game.
//
// Rule: every random number of a battle (placement, execution order, the
// `random` register) and of a tournament (group draws) comes from this one
// generator, owned by the arena (Arena::GetRandom). Nothing else in the game
// draws from it and it draws from nothing else, so a battle is decided by
// its robots, its settings and the generator's state at its start; the order
// of the draws is part of the rules.
//
// The sequence is exactly that of the C library's rand()/srand() on the
// systems the game was first played on (an additive feedback generator of
// degree 31, separation 3), so that seeds, stored traces and reports stay
// valid:
//   seeding:  r[0] = seed (0 counts as 1),
//             r[i] = 16807 * r[i-1] mod 2147483647 for i = 1..30 (Schrage),
//             then 310 outputs are drawn and discarded;
//   drawing:  r[i] = r[i-3] + r[i-31] (mod 2^32), output r[i] >> 1.
// A generator that was never seeded behaves as one seeded with 1.
//
// The whole state is a plain copyable value (RandomState): a recording or a
// debugger that must replay a battle keeps the state at the battle's start,
// because a battle inside a seeded tournament continues the tournament's
// sequence rather than starting from a seed of its own.
#pragma once

#include <cstdint>

struct RandomState {
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  uint32_t table[kDegree] = {};
  // Positions of the two taps in `table`: front is always `separation`
  // places after rear, modulo the degree.
  uint32_t front = kSeparation;
  uint32_t rear = 0;

  bool operator==(const RandomState& o) const;
  bool operator!=(const RandomState& o) const { return !(*this == o); }
};

class Random {
 public:
  // The largest value Next() returns.
  static constexpr int kMax = 2147483647;

  Random() { Seed(1); }
  // Starts the sequence srand(seed) starts.
  void Seed(uint32_t seed);
  // The next number, 0..kMax: what rand() returns.
  int Next();
  // The function-call form, for code that takes any source of draws.
  int operator()() { return Next(); }

  const RandomState& GetState() const { return state; }
  void SetState(const RandomState& s) { state = s; }

 private:
  RandomState state;
};
