#include "core/arena/robomath.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
