// The sensors. A robot learns about the others only through them:
//   - the range finder looks along aim + look and sees robots (range,
//     doppler, the range interrupt);
//   - the radar looks along aim + scan and sees munitions (radar,
//     deflection, approach, the radar interrupt);
//   - nearest and follow give compass bearings, 1 to 360 (0: nothing);
//   - the scanner (srecall) reads registers of the robot in sight.
// The robot looks from its working position at the others' committed ones.
// Every sensor reads 0 while the robot is blinded by paint. The searches
// skip the arena's current robot: when another part of the system reads a
// robot's sensor, the robot executing is the one left out.
#include <cmath>
#include <cstdint>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "core/arena/globals.h"
#include "core/arena/munition.h"
#include "core/arena/robomath.h"
#include "core/language/encoding.h"
#include "core/language/keywords.h"
#include "core/messages.h"
#include "core/processor/cpu.h"

namespace {

// The radar sees within 19 whole degrees either side of its direction.
constexpr int64_t kRadarHalfCone = 20;

}  // namespace

namespace {

// Calls visit(i, robot) for every live robot other than the current one, in
// slot order: during the turns from the arena's set of the living, otherwise
// by testing every slot.
template <typename Visit>
inline void ForEachLiveOther(Visit&& visit) {
  const UWord self = TheArena.GetCurrentRobot();
  const unsigned live = TheArena.GetLiveDuringTurns();
  if (live != 0) {
    for (unsigned others = live & ~(1u << self); others != 0; others &= others - 1) {
      const UWord i = static_cast<UWord>(__builtin_ctz(others));
      visit(i, TheArena.RobotBelowCount(i));
    }
    return;
  }
  const UWord robots = TheArena.GetNumRobots();
  for (UWord i = 0; i < robots; ++i) {
    if (i == self) continue;
    const CPU& other = TheArena.RobotBelowCount(i);
    if (other.IsAlive()) visit(i, other);
  }
}

}  // namespace

template <bool kSkipTeammates>
inline Word CPU::FindInSight(const Ray& sight, UWord bound, UWord* distance) const {
  UWord best = bound;
  Word found = -1;
  ForEachLiveOther([&](UWord i, const CPU& other) {
    if (kSkipTeammates && team != 0 && other.team == team) return;
    const uint64_t wx = Unsigned(other.committed.x), wy = Unsigned(other.committed.y);
    const Word v = sight.DistanceToPlace(wx | wy << 32, 10);
    // On a tie the earlier robot stays.
    if (v > 0 && Unsigned(v) < best) {
      best = Unsigned(v);
      found = static_cast<Word>(i);
    }
  });
  *distance = best;
  return found;
}

// The range finder looks from 10 units off the centre. The offset takes the
// y part of the direction for x and the x part for y, as it always has: the
// distances every robot has been written against depend on it.
Ray CPU::RangeSight(Word direction) const {
  const int a = ReduceAngle(direction);
  const float s = SineTable[a], c = CosineTable[a];
  const Word ox = WordFromFloat(static_cast<float>(working.x) + 10.0f * s);
  const Word oy = WordFromFloat(static_cast<float>(working.y) + 10.0f * c);
  return Ray(ox, oy, direction, c, s);
}

bool CPU::FindInRadar(RadarSight* sight) {
  const Word direction = WrapAdd(working.aim, working.scan);
  const int64_t facing = CompassOfBearing(direction);  // (direction + 360) % 360
  const float x = static_cast<float>(working.x), y = static_cast<float>(working.y);
  const UWord maxRange = TheArena.GetMaxRange();
  uint64_t best = static_cast<uint64_t>(maxRange) * maxRange;
  bool any = false;
  // A cheap test first leaves out the munitions well off the cone's
  // direction (only for a facing of 0..359: an aim and a scan far out of
  // their ranges are left to the exact test).
  const bool coneTest = facing >= 0 && facing < 360;
  const double ux = coneTest ? CosineTable[facing] : 0.0, uy = coneTest ? SineTable[facing] : 0.0;
  TheArena.ForEachMunition([&](const Munition& m) {
    // Impact flashes and grenade explosions are invisible.
    if (!m.Rule().onRadar) return;
    const float mx = m.GetX(), my = m.GetY();
    if (coneTest && WellOffCourse(mx - x, y - my, ux, uy)) return;
    int64_t bearing = WholeDegreeBearing(static_cast<double>(mx - x), static_cast<double>(y - my));
    bearing = CompassOfBearing(bearing);
    const int64_t off = std::llabs(facing - bearing);
    if (off >= kRadarHalfCone && off <= 360 - kRadarHalfCone) return;
    const long double d2 = sqr_dist(x, y, mx, my);
    if (d2 < static_cast<long double>(best)) {
      best = static_cast<uint64_t>(d2);
      sight->speedX = m.GetSpeedX();
      sight->speedY = m.GetSpeedY();
      any = true;
    }
  });
  sight->sqrDistance = static_cast<UWord>(best);
  return any;
}

inline bool CPU::LookInRadar(RadarSight* sight) {
  const Word direction = WrapAdd(working.aim, working.scan);
  const UWord munitions = TheArena.GetMunitionCount();
  if (Remembers(radarMemo, direction) && radarMunitions == munitions) {
    *sight = radarSight;
    return radarAny;
  }
  return SearchRadar(sight, direction, munitions);
}

bool CPU::SearchRadar(RadarSight* sight, Word direction, UWord munitions) {
  const bool any = FindInRadar(sight);
  if (InPlainTurn()) {
    Remember(&radarMemo, direction);
    radarMunitions = munitions;
    radarAny = any;
    radarSight = *sight;
  }
  return any;
}

// The part of a velocity across the sight line along `direction`.
Word CPU::PerpendicularSpeed(float vx, float vy, Word direction) const {
  const float ux = Cosine(direction), uy = Sine(direction);
  const float along = vx * ux + vy * uy;  // positive when moving away
  const float px = vx - along * ux;
  const float py = vy - along * uy;
  return WordFromFloat(0.5 - (uy * px + ux * py));
}

Word CPU::BearingTo(Word tx, Word ty) const {
  const double dx = static_cast<double>(static_cast<int64_t>(tx) - working.x);
  const double dy = static_cast<double>(static_cast<int64_t>(working.y) - ty);
  const int64_t bearing = WholeDegreeBearing(dx, dy);
  return static_cast<Word>(CompassOfBearing(bearing - 1) + 1);  // (bearing + 359) % 360 + 1
}

// The sight distance of the nearest robot on the range finder's line; 0 when
// none, or when it is a teammate (a teammate blocks the view).
Word CPU::MeasureRange(Word direction) {
  UWord distance;
  const Word target = FindInSight<false>(RangeSight(direction), TheArena.GetMaxRange(), &distance);
  Word value = static_cast<Word>(distance);
  if (target < 0 || (team != 0 && TheArena.GetPhysicalRobot(Unsigned(target)).team == team)) value = 0;
  if (InPlainTurn()) {
    Remember(&rangeMemo, direction);
    rangeValue = value;
  }
  return value;
}

// How fast the robot in the range finder's sight moves across the line.
Word CPU::ReadDoppler() {
  if (blind > 0) return 0;
  const Word direction = WrapAdd(working.aim, working.look);
  const UWord maxRange = TheArena.GetMaxRange();
  UWord distance;
  const Word target = FindInSight<false>(RangeSight(direction), maxRange * maxRange, &distance);
  if (target < 0) return 0;
  const CPU& other = TheArena.GetPhysicalRobot(Unsigned(target));
  if (team != 0 && other.team == team) return 0;
  return PerpendicularSpeed(static_cast<float>(other.committed.speedx),
                            static_cast<float>(other.committed.speedy), direction);
}

Word CPU::ReadRadar() {
  if (blind > 0) return 0;
  RadarSight sight;
  if (!LookInRadar(&sight)) return 0;
  return WordFromFloat(std::sqrt(static_cast<double>(sight.sqrDistance)));
}

Word CPU::ReadDeflection() {
  if (blind > 0) return 0;
  RadarSight sight;
  if (!LookInRadar(&sight)) return 0;
  return PerpendicularSpeed(sight.speedX, sight.speedY, WrapAdd(working.aim, working.scan));
}

// Positive when the munition comes towards the robot along the radar line.
Word CPU::ReadApproach() {
  if (blind > 0) return 0;
  RadarSight sight;
  if (!LookInRadar(&sight)) return 0;
  const Word direction = WrapAdd(working.aim, working.scan);
  const float ux = Cosine(direction), uy = Sine(direction);
  const float along = sight.speedX * ux + sight.speedY * uy;
  return WordFromFloat(-(along + 0.5));
}

// The absolute bearing of the nearest enemy within reach.
Word CPU::MeasureNearest() {
  const Word value = FindNearest();
  if (InPlainTurn()) {
    Remember(&nearestMemo, 0);
    nearestValue = value;
  }
  return value;
}

Word CPU::FindNearest() {
  // Only a live robot reads its sensors (RecallComputed): alone in the arena
  // it finds no other, without counting the living first.
  const float x = static_cast<float>(working.x), y = static_cast<float>(working.y);
  UWord best = TheArena.GetMaxRange();
  const CPU* nearest = nullptr;
  // The distance is dist()'s, in double precision where the offsets are
  // below 2^25. The floats of words are whole numbers of at most 2^31, so
  // the offsets are exact in double precision; where the computed square
  // is below 2^50, so is each square, and the squares and their sum are
  // exact in both precisions. The root of that whole number n, rounded to
  // double (or extended) precision and then to single, is the root rounded
  // to single once: the two roundings could differ only where the first
  // lands on a midpoint m between two floats (below 2^25; m = M 2^k, M odd
  // of at most 25 bits) that the root is not. But then n differs from m^2
  // by a multiple of 2^(2k), at least 1 for k >= 0, which puts the root
  // more than 2^-26 (2^(k-26) for k < 0) from m, while the first rounding
  // moves it by at most 2^-29 (2^(k-29)). Such a root is below 2^25 and
  // truncates into a word as it is. Further offsets take dist() itself.
  const double xd = x, yd = y;
#if defined(__SSE2__) && defined(__x86_64__)
  const __m128d start = _mm_set_pd(yd, xd);
#endif
  ForEachLiveOther([&](UWord, const CPU& other) {
    if (team != 0 && other.team == team) return;
#if defined(__SSE2__) && defined(__x86_64__)
    // Both words to floats at once (each rounded as alone), to doubles
    // (exactly), less the start: [dx, dy]; then dx dx + dy dy.
    const uint64_t wx = Unsigned(other.committed.x), wy = Unsigned(other.committed.y);
    const __m128 o = _mm_cvtepi32_ps(_mm_cvtsi64_si128(static_cast<long long>(wx | wy << 32)));
    const __m128d offsets = _mm_sub_pd(_mm_cvtps_pd(o), start);
    const __m128d squares = _mm_mul_pd(offsets, offsets);
    const __m128d dySquare = _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(squares), 0xee));
    const double d2 = _mm_cvtsd_f64(_mm_add_sd(squares, dySquare));
#else
    const double dx = static_cast<double>(static_cast<float>(other.committed.x)) - xd;
    const double dy = static_cast<double>(static_cast<float>(other.committed.y)) - yd;
    const double d2 = dx * dx + dy * dy;
#endif
    UWord d;
    if (d2 < 0x1p50) {
      d = static_cast<UWord>(static_cast<float>(RootOfNonNegative(d2)));
    } else {
#if defined(__SSE2__) && defined(__x86_64__)
      const float ox = _mm_cvtss_f32(o), oy = _mm_cvtss_f32(_mm_shuffle_ps(o, o, 1));
#else
      const float ox = static_cast<float>(other.committed.x), oy = static_cast<float>(other.committed.y);
#endif
      const Word far = WordFromFloat(dist(x, y, ox, oy));
      if (far < 0) return;
      d = Unsigned(far);
    }
    if (d < best) {
      best = d;
      nearest = &other;
    }
  });
  if (nearest == nullptr) return 0;
  return BearingTo(nearest->committed.x, nearest->committed.y);
}

// The bearing of the robot chosen by writing its index to `follow`.
Word CPU::ReadFollow() {
  if (blind > 0) return 0;
  if (follow < 0 || !TheArena.IsRobot(Unsigned(follow)) || Unsigned(follow) == TheArena.GetCurrentRobot())
    return 0;
  const CPU& other = TheArena.GetPhysicalRobot(Unsigned(follow));
  if (!other.IsAlive()) return 0;
  return BearingTo(other.committed.x, other.committed.y);
}

// The scanner reads the nearest enemy on the range finder's line, looking
// from the robot's centre and passing over teammates. The armour type can be
// read without scanner hardware; the six body registers need it.
Word CPU::Scan(Word reg) {
  if (blind > 0 || TheArena.GetNumRobots() <= 1 || !IsAlive()) return 0;
  const Word direction = WrapAdd(working.aim, working.look);
  UWord distance;
  const Word target =
      FindInSight<true>(Ray(working.x, working.y, direction), TheArena.GetMaxRange(), &distance);
  if (reg == bytecode::RegisterWord(REG_ARMOR))
    return target < 0 ? 0 : TheArena.GetRobot(Unsigned(target)).GetHardware().armor;
  if (!hardware.scanners) {
    Fail("Scanners not equipped");
    return 0;
  }
  if (target < 0) return 0;
  switch (bytecode::IsRegister(reg) ? bytecode::RegisterOf(reg) : -1) {
    case REG_AIM:
    case REG_DAMAGE:
    case REG_ENERGY:
    case REG_SHIELD:
    case REG_SPEEDX:
    case REG_SPEEDY:
      return TheArena.GetPhysicalRobot(Unsigned(target)).GetVariable(reg);
    default:
      Fail("Invalid scanner register");
      return 0;
  }
}

// The range interrupt: something not a teammate in the range finder's sight
// nearer than the parameter (nothing in sight counts as the arena's reach).
// Compared unsigned, so a negative parameter always holds.
bool CPU::RangeCondition() {
  if (!intEnabled || blind > 0) return false;
  const Word direction = WrapAdd(working.aim, working.look);
  UWord distance;
  FindInSight<true>(RangeSight(direction), TheArena.GetMaxRange(), &distance);
  return distance < Unsigned(intParam[INT_RANGE]);
}

// The radar interrupt: the nearest munition in the cone closer than the
// parameter, compared in floating point with the exact root.
bool CPU::RadarCondition() {
  if (!intEnabled || blind > 0) return false;
  RadarSight sight;
  if (!LookInRadar(&sight)) return false;
  return std::sqrt(static_cast<double>(sight.sqrDistance)) < static_cast<double>(intParam[INT_RADAR]);
}
