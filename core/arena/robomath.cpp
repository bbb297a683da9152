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

namespace {
// tan(j kRobotPi / 180) for j = 0..45, each rounded once.
constexpr double kTangentOfDegree[46] = {
    0.0,
    0.01745506492821318,
    0.034920769491738904,
    0.05240777928302794,
    0.0699268119434927,
    0.0874886635259018,
    0.10510423526564973,
    0.12278456090287328,
    0.1405408347023555,
    0.15838444032449564,
    0.17632698070841954,
    0.19438030913766818,
    0.21255656166996684,
    0.23086819112550275,
    0.24932800284311515,
    0.26794919243105186,
    0.28674538575873165,
    0.30573068145857846,
    0.32491969623281863,
    0.3443276132895716,
    0.3639702342661026,
    0.38386403503530964,
    0.40402622583504405,
    0.4244748162094852,
    0.4452286853084094,
    0.4663076581548644,
    0.48773258856571955,
    0.5095254494942789,
    0.5317094316613205,
    0.5543090514526018,
    0.5773502691894495,
    0.6008606190273745,
    0.6248693519091314,
    0.6494075931973038,
    0.6745085168422086,
    0.7002075382094799,
    0.7265425280051184,
    0.7535540501025386,
    0.7812856265064478,
    0.8097840331947227,
    0.8390996311769797,
    0.8692867378159093,
    0.9004040442975049,
    0.9325150861373075,
    0.9656887748066993,
    0.9999999999996033,
};

constexpr BearingCells MakeBearingCells() {
  BearingCells table{};
  int j = 0;
  for (int i = 0; i <= kBearingCellCount; ++i) {
    const double start = static_cast<double>(i) / kBearingCellCount;
    while (j < 45 && kTangentOfDegree[j] < start - 2 * kBearingEdgeMargin) ++j;
    table.cell[i] = BearingCell{kTangentOfDegree[j], j - 1};
  }
  return table;
}
}  // namespace

// Built by the compiler: ready before any code runs.
extern const BearingCells kBearingCells = MakeBearingCells();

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
