// The game's one generator reproduces the C library's rand()/srand()
// sequence draw for draw, and its state can be kept and put back.
#include "core/arena/random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/arena/globals.h"

namespace {

std::vector<int> LibraryDraws(unsigned seed, int count) {
  std::srand(seed);
  std::vector<int> out(static_cast<size_t>(count));
  for (int& v : out) v = std::rand();
  return out;
}

std::vector<int> GeneratorDraws(Random& g, int count) {
  std::vector<int> out(static_cast<size_t>(count));
  for (int& v : out) v = g.Next();
  return out;
}

TEST(RandomTest, SameSequenceAsTheLibraryForManySeeds) {
  // Small, large, zero (counts as 1), negative as signed, and the extremes.
  std::vector<unsigned> seeds = {0u,          1u,          2u,          7u,
                                 12345u,      127773u,     2147483646u, 2147483647u,
                                 2147483648u, 4294967295u, 1765000000u, 3000000000u};
  for (unsigned s = 0; s < 2000; ++s) seeds.push_back(s * 2654435761u);
  for (unsigned seed : seeds) {
    Random g;
    g.Seed(seed);
    ASSERT_EQ(GeneratorDraws(g, 200), LibraryDraws(seed, 200)) << "seed " << seed;
  }
  // A long run: the taps wrap many times.
  Random g;
  g.Seed(99);
  ASSERT_EQ(GeneratorDraws(g, 100000), LibraryDraws(99, 100000));
}

TEST(RandomTest, UnseededIsSeedOne) {
  Random fresh, one;
  one.Seed(1);
  EXPECT_EQ(Random().GetState(), one.GetState());
  EXPECT_EQ(GeneratorDraws(fresh, 50), GeneratorDraws(one, 50));
}

TEST(RandomTest, StateRestoredContinuesTheSameSequence) {
  Random g;
  g.Seed(4242);
  for (int i = 0; i < 37; ++i) g.Next();  // taps somewhere in the middle
  const RandomState kept = g.GetState();
  const std::vector<int> first = GeneratorDraws(g, 500);
  EXPECT_NE(g.GetState(), kept);

  Random other;  // another object, another history
  other.Seed(1);
  other.SetState(kept);
  EXPECT_EQ(other.GetState(), kept);
  EXPECT_EQ(GeneratorDraws(other, 500), first);
  g.SetState(kept);
  EXPECT_EQ(GeneratorDraws(g, 500), first);
}

// The battle and the library no longer share a stream: a stray rand()
// elsewhere in the program cannot change a battle.
TEST(RandomTest, ArenaStreamIsItsOwn) {
  TheArena.GetRandom().Seed(77);
  std::srand(1);
  std::rand();
  Random expected;
  expected.Seed(77);
  EXPECT_EQ(TheArena.GetRandom().Next(), expected.Next());
}

}  // namespace
