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
// RayDistance computes it in extended precision; IsObjectVisible gives the
// same result, mostly in double precision (Ray below).
Word RayDistance(Word x1, Word y1, Word x2, Word y2, Word r, Word a);

// One ray from (x, y) in compass direction a, to test many circles against.
// Distance gives RayDistance's result, in double precision where that is
// provably the same and by RayDistance itself elsewhere.
//
// Why the double steps agree. Let u = 2^-53 (double) and v = 2^-64 (extended).
// Where d2 <= 2^50 the offsets dx, dy are whole numbers of at most 2^25 in
// size, so dx, dy, d2 and r2 - d2 (r2 <= d2) are exact in both precisions and
// so are c dx and s dy (a float has 24 significant bits): both compare d2 with
// r2 alike and both round the exact T = c dx + s dy once, keeping its sign.
// As c^2 + s^2 < 1 + 2e-7, T^2 < 1.0000002 d2 and |Q| < 1.0000002 d2 for the
// exact Q = r2 - d2 + T^2. Rounding t (1 u), t^2 (1 u) and the sum (1 u)
// leaves q within 4.01 u d2 of Q, RayDistance's within 4.01 v d2: the two lie
// less than 4.02 u d2 apart, well inside e = 8 u d2. So hi = q + e <= 0
// (rounded, exactly where q <= -e) means that RayDistance's q is negative
// too, and lo = q - e and hi (each rounded: at most 1.01 u d2 more) bracket
// its q by 2.9 u d2 or more, which covers the
// rounding of the double square roots (2 u relative) and of the extended one
// (2 v) with room to spare: where sqrt(lo) and sqrt(hi) round to the same
// float, RayDistance's root rounds to it too (rounding is monotonic). Last,
// t - root differs from RayDistance's t - root by at most 2.03 u t (t and the
// difference rounded once each, |t - root| < 1.0001 t): within m = 8 u t, so
// where w - m and w + m (rounded: 1.01 u t at most) truncate alike, so does
// RayDistance's. Everything else goes to RayDistance: in battles about 1 in
// 10^4 of the rays that meet a circle.
class Ray {
 public:
  Ray(Word x, Word y, Word a) : x_(x), y_(y), a_(a), xd_(x), yd_(y), c_(Cosine(a)), s_(Sine(a)) {}

  // RayDistance(x, y, x2, y2, r, a).
  Word Distance(Word x2, Word y2, Word r) const {
    constexpr double kNearSquare = 0x1p50, kSquareMargin = 0x1p-50, kTruncMargin = 0x1p-50;  // 8 u
    const double dx = static_cast<double>(x2) - xd_, dy = static_cast<double>(y2) - yd_;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 <= kNearSquare)) return RayDistance(x_, y_, x2, y2, r, a_);
    const double r2 = static_cast<double>(static_cast<int64_t>(r) * r);
    if (d2 < r2) return 1;  // the start lies inside the circle
    const double t = c_ * dx + s_ * dy;
    if (t < 0) return 0;  // the centre is behind the start
    const double q = (r2 - d2) + t * t;
    const double e = d2 * kSquareMargin;
    const double hi = q + e;
    if (hi <= 0) return 0;  // the ray passes beside the circle
    const double lo = q - e;
    if (lo > 0) {
      const float root = static_cast<float>(std::sqrt(lo));
      if (root == static_cast<float>(std::sqrt(hi))) {
        const double w = t - static_cast<double>(root), m = t * kTruncMargin;
        const int64_t low = static_cast<int64_t>(w - m), high = static_cast<int64_t>(w + m);
        if (low == high) return low < 1 ? 1 : static_cast<Word>(low);
      }
    }
    return RayDistance(x_, y_, x2, y2, r, a_);
  }

 private:
  Word x_, y_, a_;
  double xd_, yd_, c_, s_;
};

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
// The same with the unit vector of `facing` given (CosineTable[facing] and
// SineTable[facing] as doubles), for many points against one direction.
inline bool WellOffCourse(float east, float north, double ux, double uy) {
  const double ex = east, ny = north;
  const double ahead = ex * ux - ny * uy;
  return ahead < 0 || ahead * ahead < 0.82 * (ex * ex + ny * ny);
}
inline bool WellOffCourse(float east, float north, int facing) {
  return WellOffCourse(east, north, CosineTable[facing], SineTable[facing]);
}
