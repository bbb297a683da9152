// The battle's one geometry. x grows to the right and y downwards; a compass
// angle is a whole number of degrees, 0 pointing up (towards smaller y) and
// growing clockwise. The unit vector of angle a is (Cosine(a), Sine(a)).
//
// Every battle must agree to the last bit, so the precision of each function
// is part of its contract: the tables and the angle conversions are single
// precision, squared distances extended precision.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/word.h"

// pi as the battle uses it (deliberately not the full double value).
constexpr double kRobotPi = 3.141592653589;

// Entry i: the y part (SineTable, -cos) and the x part (CosineTable, sin) of
// the unit vector of compass angle i. Filled by InitMath.
extern float SineTable[360];
extern float CosineTable[360];

// Fills both tables; call once before any battle. Calling it again is harmless.
void InitMath();
// Fills the tables unless they are filled already (filled tables hold -1 at
// SineTable[0] and 1 at CosineTable[90]; tables never filled hold 0). Every
// battle starts with it, so no host can fight on empty tables, where every
// ray would miss and the range finder would read 0.
void EnsureMath();

// deg * pi / 180 and rad * 180 / pi, each rounded to single precision.
float radians(float deg);
float degrees(float rad);

// 0..359 unchanged; above 359 the remainder; below 0 brought up into 0..359.
inline int ReduceAngle(Word a) {
  if (a >= 0 && a < 360) return a;
  const int m = a % 360;  // takes the sign of a; never overflows
  return m < 0 ? m + 360 : m;
}

// Table lookups at the angle reduced into 0..359 (negative angles included).
inline float Sine(Word a) { return SineTable[ReduceAngle(a)]; }
inline float Cosine(Word a) { return CosineTable[ReduceAngle(a)]; }

// (x2 - x1)^2 + (y2 - y1)^2 in extended precision, and its square root rounded
// to single precision.
inline long double sqr_dist(float x1, float y1, float x2, float y2) {
  const long double dx = static_cast<long double>(x2) - static_cast<long double>(x1);
  const long double dy = static_cast<long double>(y2) - static_cast<long double>(y1);
  return dx * dx + dy * dy;
}
inline float dist(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::sqrt(sqr_dist(x1, y1, x2, y2)));
}

// How far ahead a ray from (x1, y1) in compass direction a meets the circle of
// radius r around (x2, y2): 0 when it does not (the ray passes beside it or
// the centre is behind the start), otherwise the distance to the near edge
// truncated but at least 1 (1 also when the start lies inside the circle).
// Squares are exact in 64 bits for every coordinate a robot word can hold.
// RayDistance computes it; IsObjectVisible first leaves out, cheaply, the
// circles MayBeVisible rules out.
Word RayDistance(Word x1, Word y1, Word x2, Word y2, Word r, Word a);

// One ray from (x, y) in compass direction a, to test many circles against.
// MayMeet is false only where RayDistance is certainly 0: the circle lies
// behind the start or clearly beside the ray. The unit vector (Cosine(a),
// Sine(a)) is a pair of floats whose squared length differs from 1 by less
// than 2e-7, so RayDistance's (r^2 - d^2 + along^2) differs from (r^2 -
// across^2) by less than 2e-7 d^2; the margins below are wider than that and
// than the rounding of either computation. Far apart points (2^29 and more
// along an axis) are always left to RayDistance.
class Ray {
 public:
  Ray(Word x, Word y, Word a) : x_(x), y_(y), a_(a), c_(Cosine(a)), s_(Sine(a)) {}

  bool MayMeet(Word x2, Word y2, Word r) const {
    constexpr int64_t kNear = int64_t{1} << 29;
    const int64_t dx = static_cast<int64_t>(x2) - x_, dy = static_cast<int64_t>(y2) - y_;
    if (dx <= -kNear || dx >= kNear || dy <= -kNear || dy >= kNear) return true;
    const int64_t d2 = dx * dx + dy * dy;  // exact, below 2^59
    const int64_t r2 = static_cast<int64_t>(r) * r;
    if (d2 < r2) return true;  // the start lies inside the circle
    const double along = c_ * static_cast<double>(dx) + s_ * static_cast<double>(dy);
    if (along < -1.0) return false;  // the centre is behind the start
    const double across = c_ * static_cast<double>(dy) - s_ * static_cast<double>(dx);
    return across * across <= static_cast<double>(r2) + 1e-6 * static_cast<double>(d2) + 1.0;
  }
  // IsObjectVisible(x, y, x2, y2, r, a).
  Word Distance(Word x2, Word y2, Word r) const {
    return MayMeet(x2, y2, r) ? RayDistance(x_, y_, x2, y2, r, a_) : 0;
  }

 private:
  Word x_, y_, a_;
  double c_, s_;
};

inline bool MayBeVisible(Word x1, Word y1, Word x2, Word y2, Word r, Word a) {
  return Ray(x1, y1, a).MayMeet(x2, y2, r);
}

inline Word IsObjectVisible(Word x1, Word y1, Word x2, Word y2, Word r, Word a) {
  return Ray(x1, y1, a).Distance(x2, y2, r);
}

// Whether RayDistance(mx, my, x, y, r, any direction) can lie in 1..reach-1:
// false only where it is certainly 0 or at least reach. Where the ray meets
// the circle, its near edge lies at least 0.9996 (d - |r|) - d / 10^7 ahead
// (the float unit vector again), which for d >= 2 (reach + |r|) + 8 is above
// reach + 3; points 2^29 and more apart along an axis are left to
// RayDistance (its result could pass the largest word there).
inline bool MayReachWithin(Word mx, Word my, Word x, Word y, Word r, UWord reach) {
  constexpr int64_t kNear = int64_t{1} << 29;
  const int64_t dx = static_cast<int64_t>(x) - mx, dy = static_cast<int64_t>(y) - my;
  const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const int64_t far = adx > ady ? adx : ady;
  if (far >= kNear) return true;
  const int64_t ar = r < 0 ? -static_cast<int64_t>(r) : static_cast<int64_t>(r);
  return far < 2 * (static_cast<int64_t>(reach) + ar) + 8;
}

// The compass bearing of the point `east` and `north` of an observer as every
// sensor and the homing munitions take it: the arc tangent in double
// precision, rounded to a float, turned into single-precision degrees and
// truncated towards zero, -180..180. ExactWholeDegreeBearing computes it so;
// WholeDegreeBearing gives the same number, mostly without the arc tangent.
[[gnu::noinline]] Word ExactWholeDegreeBearing(double east, double north);

// atan(t) for 0 <= t <= 1 by a polynomial in t^2 (a Chebyshev fit), within
// 1.6e-9 radians of the true value (measured over 5 10^7 points of [0, 1];
// the fit's own bound is 2.8e-9).
inline double ArcTangentOfRatio(double t) {
  const double s = t * t;
  double p = -0.0017011700640685973;
  p = p * s + 0.010487649254949306;
  p = p * s - 0.030351864785781172;
  p = p * s + 0.05708955593030619;
  p = p * s - 0.08349724968301601;
  p = p * s + 0.10932341501303093;
  p = p * s - 0.14260016082820906;
  p = p * s + 0.19998075281148714;
  p = p * s - 0.3333327629198255;
  p = p * s + 0.9999999971605454;
  return t * p;
}

// How near a whole number of degrees the estimate below may come before the
// exact bearing is taken. The exact bearing rounds twice to single precision
// (the radians, then the degrees; 2^-24 relative each, the double steps far
// less), so it lies within 1.2e-7 of the true bearing relatively: 2.2e-5
// degrees at most. The estimate lies within 1.6e-9 radians (9.2e-8 degrees)
// of the true bearing. An estimate 1e-4 or more from every whole number
// therefore has the true bearing, and the exact one, strictly between the
// same two whole numbers: both truncate alike. Estimates nearer (about 2 in
// 10^4 of the cases), the axes, 180 degrees, zeros and non-finite values go
// to the exact computation.
constexpr double kWholeDegreeMargin = 1e-4;

// (b + 360) % 360, for b from -360 to 359 without the division.
inline int64_t CompassOfBearing(int64_t b) {
  if (b >= -360 && b < 360) return b < 0 ? b + 360 : b;
  return (b + 360) % 360;
}

inline Word WholeDegreeBearing(double east, double north) {
  constexpr double kHalfPi = 1.5707963267948966, kPi = 3.141592653589793;
  const double ae = std::fabs(east), an = std::fabs(north);
  // The angle from the north-south axis, 0..90 degrees, then 0..180 from north.
  const bool steep = ae > an;
  const double base = ArcTangentOfRatio(steep ? an / ae : ae / an);
  double off = steep ? kHalfPi - base : base;
  if (north < 0) off = kPi - off;
  const double deg = off * (180.0 / kRobotPi);
  if (!(deg > kWholeDegreeMargin && deg < 180.0 - kWholeDegreeMargin))
    return ExactWholeDegreeBearing(east, north);  // also NaN: zeros, infinities
  const int whole = static_cast<int>(deg);
  const double frac = deg - whole;
  if (!(frac >= kWholeDegreeMargin && frac <= 1.0 - kWholeDegreeMargin))
    return ExactWholeDegreeBearing(east, north);
  return east < 0 ? -whole : whole;
}

// Whether the point `east` and `north` of an observer lies more than 25
// degrees off the compass direction `facing` (0..359), tested without an
// arc tangent. A bearing taken with atan2 and truncated to whole degrees is
// less than a degree off the true one, so a point this test leaves out is
// more than 24 whole degrees off `facing`. cos^2 of 25 degrees is 0.8214:
// below 0.82 the point is surely outside (the rounding here is far smaller).
inline bool WellOffCourse(float east, float north, int facing) {
  const double ex = east, ny = north;
  const double ahead =
      ex * static_cast<double>(CosineTable[facing]) - ny * static_cast<double>(SineTable[facing]);
  return ahead < 0 || ahead * ahead < 0.82 * (ex * ex + ny * ny);
}
