#include "core/arena/robomath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

class RobomathTest : public ::testing::Test {
 protected:
  void SetUp() override { InitMath(); }
};

TEST_F(RobomathTest, CompassTables) {
  EXPECT_EQ(Sine(0), -1.0f);
  EXPECT_EQ(Cosine(0), 0.0f);
  EXPECT_EQ(Cosine(90), 1.0f);
  EXPECT_EQ(Sine(180), 1.0f);
  EXPECT_EQ(Cosine(270), -1.0f);
  // 90 degrees in single-precision radians lies just past a right angle.
  EXPECT_NE(Sine(90), 0.0f);
  EXPECT_FLOAT_EQ(Sine(90), 4.371139e-8f);
}

TEST_F(RobomathTest, AnglesAreReducedIntoOneTurn) {
  EXPECT_EQ(Sine(-90), Sine(270));
  EXPECT_EQ(Cosine(720), Cosine(0));
  EXPECT_EQ(Cosine(-1), Cosine(359));
  EXPECT_EQ(Sine(360), Sine(0));
  EXPECT_EQ(Sine(-360), Sine(0));
  EXPECT_EQ(Cosine(INT32_MIN), Cosine(((INT32_MIN % 360) + 360) % 360));
  EXPECT_EQ(Cosine(INT32_MAX), Cosine(INT32_MAX % 360));
}

TEST_F(RobomathTest, RadiansAndDegreesAreSinglePrecision) {
  EXPECT_EQ(radians(180), static_cast<float>(3.141592653589));
  EXPECT_EQ(degrees(radians(30)), 30.0f);
  EXPECT_EQ(degrees(static_cast<float>(3.141592653589)), 180.0f);
}

TEST_F(RobomathTest, Distances) {
  EXPECT_EQ(static_cast<int>(dist(0, 0, 300, 300)), 424);
  EXPECT_EQ(dist(0, 0, 3, 4), 5.0f);
  EXPECT_EQ(sqr_dist(1, 1, 4, 5), 25.0L);
  // Extended precision: the sum is not rounded to single precision.
  EXPECT_EQ(sqr_dist(0, 0, 16777217.0f, 0), 16777216.0L * 16777216.0L);
  EXPECT_EQ(sqr_dist(0.5f, 0, 0, 0), 0.25L);
}

struct VisibleCase {
  Word x1, y1, x2, y2, r, a, expected;
};

TEST_F(RobomathTest, IsObjectVisible) {
  const VisibleCase cases[] = {
      {0, 0, 0, -50, 10, 0, 40},   // straight ahead
      {0, 0, 0, -50, 10, 90, 0},   // beside the ray
      {0, 0, 0, 5, 10, 180, 1},    // the start lies inside the circle
      {0, 0, 0, 5, 10, 0, 1},      // inside, whatever the direction
      {0, 0, 0, 50, 10, 0, 0},     // behind
      {0, 0, 0, -10, 10, 0, 1},    // the edge touches the start: seen, not 0
      {0, 0, 100, 0, 10, 90, 90},  // to the right
      {0, 0, 0, -50, 10, 360, 40}, {10, 10, 10, -40, 10, 0, 40},
  };
  for (const VisibleCase& c : cases)
    EXPECT_EQ(IsObjectVisible(c.x1, c.y1, c.x2, c.y2, c.r, c.a), c.expected)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2 << " r " << c.r << " a " << c.a;
}

TEST_F(RobomathTest, IsObjectVisibleSquaresDoNotOverflow) {
  // 60000 squared does not fit a 32-bit word; the result must still be exact.
  EXPECT_EQ(IsObjectVisible(0, 0, 0, -60000, 10, 0), 59990);
  EXPECT_EQ(IsObjectVisible(0, 0, 0, 60000, 10, 0), 0);
  // The most distant words: no overflow, no crash, a sensible answer.
  EXPECT_EQ(IsObjectVisible(INT32_MIN, 0, INT32_MAX, 0, 10, 270), 0);
  EXPECT_GT(IsObjectVisible(INT32_MIN, 0, INT32_MAX, 0, 10, 90), 0);
  EXPECT_EQ(IsObjectVisible(0, 0, 0, 0, INT32_MIN, 0), 1);
}

// The cheap tests in front of the exact ones may only leave out what the
// exact ones would reject: checked here over many random cases and over the
// rays that graze a circle, where the margins are thinnest.
class CheapTests : public RobomathTest {
 protected:
  // Near-tangent cases: a circle of radius r whose centre lies `along` ahead
  // of the start and about r (give or take 2) beside the ray, in every
  // direction; plus random points of every size.
  template <typename Check>
  void ForCases(Check&& check) {
    const Word alongs[] = {0, 1, 5, 30, 200, 1000, 40000, 3000000, 400000000};
    for (Word a = 0; a < 360; ++a) {
      const double c = Cosine(a), s = Sine(a);
      for (Word along : alongs)
        for (Word r : {0, 1, 10, 26, 300})
          for (int side = -2; side <= 2; ++side) {
            const double beside = r + side;
            const Word x2 = static_cast<Word>(std::lround(1000 + c * along - s * beside));
            const Word y2 = static_cast<Word>(std::lround(-700 + s * along + c * beside));
            check(1000, -700, x2, y2, r, a);
            check(1000, -700, x2, y2, r, a + 1);
          }
    }
    std::mt19937 random(21);
    for (int i = 0; i < 200000; ++i) {
      const int scale = 1 << (random() % 31);
      auto coordinate = [&] {
        return static_cast<Word>(static_cast<int64_t>(random() % (2u * scale)) - scale);
      };
      const Word x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
      const Word r = static_cast<Word>(random() % 4 == 0 ? random() : random() % 40);
      check(x1, y1, x2, y2, r, static_cast<Word>(random() % 1440) - 720);
    }
  }
};

TEST_F(CheapTests, RayInDoublePrecisionIsRayDistance) {
  // Both forms of the ray's distance: from two words and from the pair of
  // them in one number (the pairwise arithmetic).
  auto same = [](Word x1, Word y1, Word x2, Word y2, Word r, Word a) {
    const Word expected = RayDistance(x1, y1, x2, y2, r, a);
    ASSERT_EQ(IsObjectVisible(x1, y1, x2, y2, r, a), expected)
        << x1 << "," << y1 << " -> " << x2 << "," << y2 << " r " << r << " a " << a;
    const uint64_t place = uint64_t{Unsigned(x2)} | uint64_t{Unsigned(y2)} << 32;
    ASSERT_EQ(Ray(x1, y1, a).DistanceToPlace(place, r), expected)
        << x1 << "," << y1 << " -> " << x2 << "," << y2 << " r " << r << " a " << a << " as a pair";
  };
  ForCases(same);
  if (HasFatalFailure()) return;
  // Rays grazing a circle as far away as the double steps go (2^25 along an
  // axis): the squared distance's rounding is largest against the root there
  // (a square-root margin of 0 fails here).
  for (Word a = 0; a < 360; ++a) {
    const double c = Cosine(a), s = Sine(a);
    for (double along : {16777216.0, 33554425.0, 23000000.0})
      for (Word r : {1, 10, 26, 300, 4000})
        for (int k = 0; k < 120; ++k) {
          const double beside = r - 1.0 + k / 60.0;
          const Word x2 = static_cast<Word>(std::lround(c * along - s * beside));
          const Word y2 = static_cast<Word>(std::lround(s * along + c * beside));
          same(0, 0, x2, y2, r, a);
          if (HasFatalFailure()) return;
        }
  }
  // Rays that pass a circle's edge by less than the rounding of q (about
  // 2^-53 d^2), far away: t = L + g for the directions whose table holds a
  // tiny part g / P (90, 180, 270), the centre L ahead and P beside, radius
  // P + j, L chosen so that r^2 - P^2 + 2 L g + g^2 is about 0 (a square
  // margin of 2^-53 d^2 fails here).
  for (Word a : {90, 180, 270}) {
    const bool ahead = std::fabs(Cosine(a)) > 0.5f;  // x is along the ray
    const long double tiny = ahead ? Sine(a) : Cosine(a);
    for (Word p = 1; p < 3000; p += 7)
      for (Word j : {1, 2, 5}) {
        const Word r = p + j, side = tiny > 0 ? -p : p;  // g < 0
        const long double l =
            (static_cast<long double>(r) * r - static_cast<long double>(p) * p) / (-2 * tiny * side);
        if (l > 33000000) continue;
        for (Word along = static_cast<Word>(l) - 40; along <= static_cast<Word>(l) + 40; ++along) {
          const Word x2 = ahead ? (Cosine(a) > 0 ? along : -along) : side;
          const Word y2 = ahead ? side : (Sine(a) > 0 ? along : -along);
          same(0, 0, x2, y2, r, a);
          if (HasFatalFailure()) return;
        }
      }
  }
  // Squared distances above 2^53, where doubles no longer hold every whole
  // number: the centre (r - 1, 2m) lies inside the circle of radius r =
  // 2m^2 + 1 (r^2 - 1 from the start), while r^2 rounds down to r^2 - 1.
  for (Word m = 6900; m < 8192; m += 13) {
    const Word r = 2 * m * m + 1;
    same(0, 0, r - 1, 2 * m, r, 270);
    if (HasFatalFailure()) return;
  }
  // Where t - root lies within a rounding of t of a whole number: t = L + g
  // for the directions whose table holds a tiny part (90, 180, 270), a far
  // point L ahead and P beside, g = tiny * P; g a multiple of 2^-7 give or
  // take 2^-29 (below double's rounding of t) and radii that make the root
  // about 2^16.5 (2^-7 apart) (a truncation margin of 2^-54 t fails here).
  long near = 0;
  for (Word a : {90, 180, 270}) {
    const bool ahead = std::fabs(Cosine(a)) > 0.5f;  // x is along the ray
    const long double tiny = ahead ? Sine(a) : Cosine(a);
    for (Word along : {(1 << 24) - 3, (1 << 23) + 5}) {
      for (long k = 1;; ++k) {
        const Word p = static_cast<Word>(std::lround(k * 0x1p-7L / std::fabs(tiny)));
        if (p >= (1 << 24)) break;
        const Word side = tiny > 0 ? p : -p;
        const long double g = tiny * side;  // exact
        if (std::fabs(g - std::round(g * 128) / 128) >= 0x1p-29L) continue;
        ++near;
        const Word x2 = ahead ? (Cosine(a) > 0 ? along : -along) : side;
        const Word y2 = ahead ? side : (Sine(a) > 0 ? along : -along);
        const Word r0 = static_cast<Word>(std::sqrt(static_cast<long double>(p) * p + 0x1p33L));
        for (Word r = r0 - 300; r < r0 + 300; ++r) {
          same(0, 0, x2, y2, r, a);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  EXPECT_GT(near, 20);
}

TEST_F(CheapTests, MayReachWithinLeavesOutOnlyWhatIsOutOfReach) {
  long leftOut = 0;
  for (UWord reach : {0u, 1u, 8u, 15u, 50u, 4000u}) {
    ForCases([&](Word x1, Word y1, Word x2, Word y2, Word r, Word a) {
      if (MayReachWithin(x1, y1, x2, y2, r, reach)) return;
      ++leftOut;
      const Word u = RayDistance(x1, y1, x2, y2, r, a);
      ASSERT_TRUE(u == 0 || static_cast<UWord>(u) >= reach)
          << x1 << "," << y1 << " -> " << x2 << "," << y2 << " r " << r << " a " << a << " reach " << reach;
    });
  }
  EXPECT_GT(leftOut, 100000);
}

TEST_F(CheapTests, WellOffCourseLeavesOutOnlyWhatIsOutsideTheRadarCone) {
  // The radar's bearing: atan2, in single-precision degrees, truncated.
  auto bearing = [](float east, float north) {
    int64_t b = WordFromFloat(
        degrees(static_cast<float>(std::atan2(static_cast<double>(east), static_cast<double>(north)))));
    return (b + 360) % 360;
  };
  std::mt19937 random(17);
  long leftOut = 0;
  for (int facing = 0; facing < 360; ++facing) {
    for (int i = 0; i < 2000; ++i) {
      // Points at every distance, half of them close to the cone's edges.
      const float d = static_cast<float>(random() % 100000) / 64.0f;
      const float deg =
          i % 2 == 0 ? static_cast<float>(random() % 36000) / 100.0f
                     : static_cast<float>(facing) +
                           (i % 4 == 1 ? 1 : -1) * (19.0f + static_cast<float>(random() % 800) / 100.0f);
      const float east = d * std::sin(radians(deg)), north = d * std::cos(radians(deg));
      if (!WellOffCourse(east, north, facing)) continue;
      ++leftOut;
      const int64_t off = std::llabs(facing - bearing(east, north));
      ASSERT_TRUE(off >= 20 && off <= 340) << "facing " << facing << " east " << east << " north " << north;
    }
  }
  EXPECT_GT(leftOut, 300000);
}

// Also the compass direction the homing munitions take: CompassOfBearing of
// the exact bearing.
TEST_F(CheapTests, WholeDegreeBearingIsTheExactBearing) {
  auto same = [](double east, double north) {
    const Word exact = ExactWholeDegreeBearing(east, north);
    ASSERT_EQ(WholeDegreeBearing(east, north), exact) << "east " << east << " north " << north;
    ASSERT_EQ(WholeDegreeCompass(east, north), CompassOfBearing(exact))
        << "east " << east << " north " << north;
  };
  // Points just either side of every whole degree and of the halves, at
  // every distance: where the margin is thinnest (a margin of 1e-6 fails
  // here).
  for (int k = -180; k <= 180; ++k)
    for (double d : {1.0, 7.0, 300.0, 424.0, 12345.0, 3.0e9})
      for (double off : {0.0, 1e-7, 3e-7, 1e-6, 2e-6, 4e-6, 8e-6, 1.6e-5, 3e-5, 6e-5, 1e-4, 3e-4, 0.5})
        for (double sign : {-1.0, 1.0}) {
          const double rad = (k + sign * off) * kRobotPi / 180.0;
          same(d * std::sin(rad), d * std::cos(rad));
          same(static_cast<double>(static_cast<float>(d * std::sin(rad))),
               static_cast<double>(static_cast<float>(d * std::cos(rad))));
          same(std::round(d * std::sin(rad)), std::round(d * std::cos(rad)));
        }
  // Whole-number offsets of every size (the robots' and operators' own),
  // float differences (the munitions'), the axes, zeros of both signs and
  // values that are not finite.
  std::mt19937 random(23);
  for (int i = 0; i < 300000; ++i) {
    const int64_t scale = int64_t{1} << (random() % 32);  // offsets -scale .. scale - 1
    auto whole = [&] {
      return static_cast<double>(static_cast<int64_t>(random() % static_cast<uint64_t>(2 * scale)) - scale);
    };
    same(whole(), whole());
    const float x = static_cast<float>(random() % 100000) / 64.0f, tx = static_cast<float>(random() % 1000);
    const float y = static_cast<float>(random() % 100000) / 64.0f, ty = static_cast<float>(random() % 1000);
    same(static_cast<double>(tx - x), static_cast<double>(-(ty - y)));
  }
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (double east : {0.0, -0.0, 1.0, -1.0, 5e-320, 1e300, -3.0, inf, -inf, nan})
    for (double north : {0.0, -0.0, 1.0, -1.0, 5e-320, -1e300, 7.0, inf, -inf, nan}) same(east, north);
  // Near the diagonals the angle grows slowest along t and the exact
  // bearing's roundings are largest: offsets of 1e-5 to 1.5e-5 degrees from
  // the whole numbers there, finely (a table margin of 4e-7 fails here).
  for (int k : {42, 43, 44, 46, 47, 48})
    for (int quarter = 0; quarter < 4; ++quarter)
      for (int step = 0; step <= 500; ++step)
        for (double sign : {-1.0, 1.0}) {
          const double deg = quarter * 90 + k + sign * (1e-5 + step * 1e-8);
          const double rad = deg * kRobotPi / 180.0;
          same(300.0 * std::sin(rad), 300.0 * std::cos(rad));
        }
}

TEST_F(CheapTests, BearingCellsHoldTheWholeDegreesOfTheirTangents) {
  // Each cell's edge is the tangent of the first whole degree not below its
  // start by more than twice the margin, and no other whole degree's tangent
  // comes within the margin of the cell.
  for (int i = 0; i <= kBearingCellCount; ++i) {
    const double lo = static_cast<double>(i) / kBearingCellCount;
    const double hi = i == kBearingCellCount ? 1.0 : static_cast<double>(i + 1) / kBearingCellCount;
    const BearingCell& cell = kBearingCells.cell[i];
    const int j = cell.below + 1;
    ASSERT_TRUE(j >= 0 && j <= 45) << i;
    EXPECT_NEAR(cell.edge, std::tan(j * kRobotPi / 180.0), 1e-15) << i;
    for (int other = 0; other <= 45; ++other) {
      if (other == j) continue;
      const double tangent = std::tan(other * kRobotPi / 180.0);
      ASSERT_TRUE(tangent < lo - kBearingEdgeMargin || tangent > hi + kBearingEdgeMargin)
          << "cell " << i << " degree " << other;
      ASSERT_EQ(tangent < cell.edge, other < j) << "cell " << i << " degree " << other;
    }
  }
}

TEST_F(CheapTests, CompassOfBearingIsTheRemainder) {
  for (int64_t b = -1000; b <= 1000; ++b) ASSERT_EQ(CompassOfBearing(b), (b + 360) % 360) << b;
  for (int64_t b : {int64_t{INT32_MIN}, int64_t{INT32_MAX}, int64_t{-361}, int64_t{360}})
    EXPECT_EQ(CompassOfBearing(b), (b + 360) % 360) << b;
}

// The root without the error-number test is std::sqrt's to the bit: zeros,
// the smallest and largest numbers, whole-number squares and their
// neighbours as the sensors take them, and random numbers of every size.
TEST_F(CheapTests, RootOfNonNegativeIsTheCorrectlyRoundedRoot) {
  auto same = [](double x) {
    const double root = RootOfNonNegative(x), expected = std::sqrt(x);
    uint64_t rootBits, expectedBits;
    std::memcpy(&rootBits, &root, sizeof root);
    std::memcpy(&expectedBits, &expected, sizeof expected);
    ASSERT_EQ(rootBits, expectedBits)
        << std::hexfloat << "root of " << x << ": " << root << ", not " << expected;
  };
  for (double x : {0.0, -0.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(), 0x1p50,
                   0x1p50 - 1, 0x1p52 + 1}) {
    same(x);
    if (HasFatalFailure()) return;
  }
  for (int64_t n = 1; n < 100000; ++n) {
    for (int64_t k : {n, n * n - 1, n * n + n}) same(static_cast<double>(k));
    if (HasFatalFailure()) return;
  }
  std::mt19937_64 random(10);
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random() >> 1;  // sign clear
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isnan(x)) continue;
    same(x);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
