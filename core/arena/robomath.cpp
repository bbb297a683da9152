#include "core/arena/robomath.h"

#include <cmath>
#include <cstdint>

float SineTable[360];
float CosineTable[360];

void InitMath() {
  for (int i = 0; i < 360; ++i) {
    double rad = radians(static_cast<float>(i));
    SineTable[i] = static_cast<float>(-std::cos(rad));
    CosineTable[i] = static_cast<float>(std::sin(rad));
  }
}

void EnsureMath() {
  if (SineTable[0] != -1.0f || CosineTable[90] != 1.0f) InitMath();
}

float radians(float deg) { return static_cast<float>(static_cast<double>(deg) * kRobotPi / 180.0); }

float degrees(float rad) { return static_cast<float>(static_cast<double>(rad) * 180.0 / kRobotPi); }

Word ExactWholeDegreeBearing(double east, double north) {
  return WordFromFloat(degrees(static_cast<float>(std::atan2(east, north))));
}

Word RayDistance(Word x1, Word y1, Word x2, Word y2, Word r, Word a) {
  // Squares in 64 bits: a difference of two words needs 33 bits, its square
  // at most 64, so each square is exact; the sums are formed in extended
  // precision, which is exact too for every arena size the arena accepts.
  uint64_t adx =
      static_cast<uint64_t>(x2 >= x1 ? static_cast<int64_t>(x2) - x1 : static_cast<int64_t>(x1) - x2);
  uint64_t ady =
      static_cast<uint64_t>(y2 >= y1 ? static_cast<int64_t>(y2) - y1 : static_cast<int64_t>(y1) - y2);
  uint64_t ar = static_cast<uint64_t>(r >= 0 ? static_cast<int64_t>(r) : -static_cast<int64_t>(r));
  long double d2 = static_cast<long double>(adx * adx) + static_cast<long double>(ady * ady);
  long double r2 = static_cast<long double>(ar * ar);
  long double dx = static_cast<long double>(static_cast<int64_t>(x2) - x1);
  long double dy = static_cast<long double>(static_cast<int64_t>(y2) - y1);
  if (d2 < r2) return 1;  // the ray starts inside the circle
  long double t = static_cast<long double>(Cosine(a)) * dx + static_cast<long double>(Sine(a)) * dy;
  if (t < 0) return 0;  // the centre is behind the start
  long double q = r2 - d2 + t * t;
  if (!(q > 0)) return 0;  // the ray passes beside the circle
  float root = static_cast<float>(std::sqrt(q));
  long double w = t - static_cast<long double>(root);
  Word result = WordFromFloat(w);
  return result < 1 ? 1 : result;
}
