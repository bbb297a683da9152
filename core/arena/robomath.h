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

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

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

// std::sqrt(x) for an x known not to be negative (a sum of squares, a number
// tested above 0): the same correctly rounded root, taken by the processor's
// square root instruction without the test for a negative argument that
// std::sqrt makes to set the error number.
inline double RootOfNonNegative(double x) {
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
  double root;
  __asm__("sqrtsd %1, %0" : "=x"(root) : "xm"(x));
  return root;
#else
  return std::sqrt(x);
#endif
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
  Ray(Word x, Word y, Word a) : Ray(x, y, a, Cosine(a), Sine(a)) {}
  // With Cosine(a) and Sine(a) looked up already.
  Ray(Word x, Word y, Word a, float cosine, float sine)
      : x_(x), y_(y), a_(a), xd_(x), yd_(y), c_(cosine), s_(sine) {}

  // RayDistance(x, y, x2, y2, r, a).
  Word Distance(Word x2, Word y2, Word r) const {
    const double dx = static_cast<double>(x2) - xd_, dy = static_cast<double>(y2) - yd_;
    return Measure(dx * dx + dy * dy, c_ * dx + s_ * dy, r,
                   [&] { return RayDistance(x_, y_, x2, y2, r, a_); });
  }
  // Distance(x2, y2, r) for the point whose x2 and y2 are the low and high
  // halves of `place`: on processors with two-lane double arithmetic the two
  // offsets, their squares and their products with the direction are formed
  // as pairs (each lane rounded as the expressions above).
  Word DistanceToPlace(uint64_t place, Word r) const {
    double d2, t;
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128d d =
        _mm_sub_pd(_mm_cvtepi32_pd(_mm_cvtsi64_si128(static_cast<long long>(place))), _mm_load_pd(&xd_));
    const __m128d squares = _mm_mul_pd(d, d), along = _mm_mul_pd(d, _mm_load_pd(&c_));
    // The high lane of each pair added to its low lane.
    auto sum = [](__m128d pair) {
      return _mm_cvtsd_f64(
          _mm_add_sd(pair, _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(pair), 0xee))));
    };
    d2 = sum(squares);
    t = sum(along);
#else
    const double dx = static_cast<double>(static_cast<Word>(static_cast<UWord>(place))) - xd_;
    const double dy = static_cast<double>(static_cast<Word>(place >> 32)) - yd_;
    d2 = dx * dx + dy * dy;
    t = c_ * dx + s_ * dy;
#endif
    return Measure(d2, t, r, [&] { return FarFromPlace(place, r); });
  }

 private:
  // The rest of Distance from d2 = dx dx + dy dy and t = c dx + s dy; `far`
  // gives RayDistance's result where the double steps cannot tell it.
  template <typename Far>
  Word Measure(double d2, double t, Word r, Far&& far) const {
    constexpr double kNearSquare = 0x1p50, kSquareMargin = 0x1p-50, kTruncMargin = 0x1p-50;  // 8 u
    // d2 is never a NaN (whole offsets), so the two tests below are written
    // the way that lets a constant bound be compared from memory.
    if (d2 > kNearSquare) return far();
    const double r2 = static_cast<double>(static_cast<int64_t>(r) * r);
    if (!(d2 >= r2)) return 1;  // the start lies inside the circle
    if (t < 0) return 0;        // the centre is behind the start
    const double q = (r2 - d2) + t * t;
    const double e = d2 * kSquareMargin;
    const double hi = q + e;
    if (hi <= 0) return 0;  // the ray passes beside the circle
    const double lo = q - e;
    if (lo > 0) {
      const float root = static_cast<float>(RootOfNonNegative(lo));
      if (root == static_cast<float>(RootOfNonNegative(hi))) {  // hi > lo > 0
        const double w = t - static_cast<double>(root), m = t * kTruncMargin;
        const int64_t low = static_cast<int64_t>(w - m), high = static_cast<int64_t>(w + m);
        if (low == high) return low < 1 ? 1 : static_cast<Word>(low);
      }
    }
    return far();
  }
  // RayDistance to the point of `place` (x in the low half, y in the high).
  [[gnu::noinline]] Word FarFromPlace(uint64_t place, Word r) const {
    return RayDistance(x_, y_, static_cast<Word>(static_cast<UWord>(place)), static_cast<Word>(place >> 32),
                       r, a_);
  }

  Word x_, y_, a_;
  // [xd_, yd_] and [c_, s_] are read as pairs.
  alignas(16) double xd_;
  double yd_, c_, s_;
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

// Where the angle from the nearer axis (the arc tangent of t, the smaller
// offset over the larger, 0..1) passes a whole number of degrees, found by
// t alone. Cell i of kBearingCells covers t from i / kBearingCellCount to
// (i + 1) / kBearingCellCount (the last cell t = 1 alone): below `edge` the
// angle lies between `below` and below + 1 degrees, above it between below + 1
// and below + 2. The edge is the tangent of the first whole degree at or
// above the cell's start less 2 kBearingEdgeMargin; the whole degrees lie at
// least 0.0174 apart in t, so no other passes within kBearingEdgeMargin of
// the cell (robomath.cpp builds the table).
struct BearingCell {
  double edge;
  int below;
};
constexpr int kBearingCellCount = 1024;
struct BearingCells {
  BearingCell cell[kBearingCellCount + 1];
};
extern const BearingCells kBearingCells;

// How near the edge t may come before the exact bearing is taken. The angle
// in degrees grows by 180 / (pi (1 + t^2)) >= 28.6 per unit of t, so a t
// this far from every edge has an angle more than 1.14e-4 degrees from every
// whole number (t itself is one rounded division, the edges are the tangents
// rounded once: both far below the margin). The exact bearing rounds twice to
// single precision (the radians, then the degrees; 2^-24 relative each, the
// double steps far less), so it lies within 1.2e-7 of the true bearing
// relatively: 2.2e-5 degrees at most. An angle 1.14e-4 or more from every
// whole number therefore has the exact bearing strictly between the same two
// whole numbers: both truncate alike. Closer (a few in 10^4 of the cases),
// the axes, the diagonals, zeros and values that are not finite go to the
// exact computation.
constexpr double kBearingEdgeMargin = 4e-6;

// (b + 360) % 360, for b from -360 to 359 without the division.
inline int64_t CompassOfBearing(int64_t b) {
  if (b >= -360 && b < 360) return b < 0 ? b + 360 : b;
  return (b + 360) % 360;
}

inline Word WholeDegreeBearing(double east, double north) {
  const double ae = std::fabs(east), an = std::fabs(north);
  const bool steep = ae > an;  // nearer the east-west axis
  // The smaller size over the larger is 0 .. 1, or a NaN (both zero, both
  // infinite, or a NaN among them): those go to the exact computation.
  const double t = steep ? an / ae : ae / an;
  if (std::isnan(t)) return ExactWholeDegreeBearing(east, north);
  const BearingCell& cell = kBearingCells.cell[static_cast<int>(t * kBearingCellCount)];
  const double gap = t - cell.edge;
  if (!(std::fabs(gap) >= kBearingEdgeMargin)) return ExactWholeDegreeBearing(east, north);
  // Whole degrees from the nearer axis, then from north: the bearing's size
  // is that angle, 90 degrees less or plus it, or 180 less it (pi/2 and pi
  // are 90 and 180 of the battle's degrees to within 3e-11, far inside the
  // margin).
  const int k = cell.below + (gap > 0 ? 1 : 0);
  int whole;
  if (north < 0)
    whole = steep ? 90 + k : 179 - k;
  else
    whole = steep ? 89 - k : k;
  return east < 0 ? -whole : whole;
}

// CompassOfBearing(WholeDegreeBearing(east, north)), 0..359, for the homing
// munitions: the same steps, then a bearing west of north, -whole, is
// 360 - whole on the compass (but -0 is 0). Kept apart from WholeDegreeBearing
// (one body for both made the sensors' bearings slower).
inline Word WholeDegreeCompass(double east, double north) {
  const double ae = std::fabs(east), an = std::fabs(north);
  const bool steep = ae > an;
  const double t = steep ? an / ae : ae / an;
  if (std::isnan(t)) return static_cast<Word>(CompassOfBearing(ExactWholeDegreeBearing(east, north)));
  const BearingCell& cell = kBearingCells.cell[static_cast<int>(t * kBearingCellCount)];
  const double gap = t - cell.edge;
  if (!(std::fabs(gap) >= kBearingEdgeMargin))
    return static_cast<Word>(CompassOfBearing(ExactWholeDegreeBearing(east, north)));
  const int k = cell.below + (gap > 0 ? 1 : 0);
  int whole;
  if (north < 0)
    whole = steep ? 90 + k : 179 - k;
  else
    whole = steep ? 89 - k : k;
  return east < 0 && whole != 0 ? 360 - whole : whole;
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
