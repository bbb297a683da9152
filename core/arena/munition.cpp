#include "core/arena/munition.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/arena/globals.h"
#include "core/arena/robomath.h"
#include "core/messages.h"

namespace {

// Point on the ray from (x, y) along aim at distance u, truncated.
void RayPoint(float x, float y, Word aim, Word u, Word* hitX, Word* hitY) {
  *hitX = WordFromFloat(x + Cosine(aim) * static_cast<float>(u));
  *hitY = WordFromFloat(y + Sine(aim) * static_cast<float>(u));
}

// The compass bearing from (x, y) to (tx, ty) in degrees, -180..180.
float Bearing(float x, float y, float tx, float ty) {
  return degrees(static_cast<float>(std::atan2(static_cast<double>(tx - x), static_cast<double>(-(ty - y)))));
}

// Whether (x1, y1) and (x2, y2) lie more than `gap` apart along an axis.
inline bool FartherThan(float x1, float y1, float x2, float y2, double gap) {
  return std::fabs(static_cast<double>(x2) - x1) > gap || std::fabs(static_cast<double>(y2) - y1) > gap;
}

// Below this every whole number is exact as a float.
constexpr UWord kExactFloat = UWord{1} << 24;

// Reach boxes are made around centres below this, with gaps below this.
constexpr int64_t kBoxLimit = int64_t{1} << 22;

}  // namespace

Munition::Munition(UWord owner, UWord time, unsigned type, Word energy, Word aim, Word x, Word y)
    : type(type),
      typeRule(&MunitionRuleOf(type)),
      owner(owner),
      time(time),
      x(static_cast<float>(x)),
      y(static_cast<float>(y)),
      energy(energy),
      aim(aim) {
  const MunitionRule& rule = Rule();
  switch (rule.speedRule) {
    case SpeedRule::kFixed:
      speed = rule.speed;
      break;
    case SpeedRule::kLaserReach:
      speed = ComputeLaserSpeed();
      break;
    case SpeedRule::kEnergy:
      speed = static_cast<UWord>(energy);
      break;
  }
  // Only the arena's own numbers may be made; 13 to 16 are no munition but
  // are made without complaint.
  if (type < MUNITION_MINE || type > MUNITION_IMPACT) Error("Unknown munition type %u", type);
  speedX = Cosine(aim) * static_cast<float>(speed);
  speedY = Sine(aim) * static_cast<float>(speed);
  // A shot leaves the robot ahead of its hull; mines, flames, lasers and
  // tacnukes start at the robot's centre.
  if (rule.launchedAhead) {
    float out = static_cast<float>(GetRadius() + kLaunchClearance);
    this->x += Cosine(aim) * out;
    this->y += Sine(aim) * out;
  }
  // Without growth the radius is rule.radius at every age: the reach box of
  // a shot or fuse is fixed by its course (PrepareHits).
  if ((rule.shape == HitShape::kShot || rule.shape == HitShape::kFuse) && rule.growth == 0) FixWholeBox();
}

void Munition::FixWholeBox() {
  const int64_t gap = ShotGap(static_cast<Word>(typeRule->radius + kRobotRadius));
  if (gap >= kBoxLimit) return;
  wholeBox = true;
  wholeShot = typeRule->shape == HitShape::kShot;
  AimWholeBox();
}

// A shot or fuse hits (or explodes at) a robot whose hull the ray from its
// centre truncated, M, along aim meets at a distance below its speed S (1
// when M lies inside the hull). Where the exact distance W (with the unit
// vector of aim as the tables hold it, (c, s), c^2 + s^2 within 2^-22 of 1)
// is the near root, the point P = M + W (c, s) lies within
// sqrt(r^2 + W^2 2^-22) <= r + W 2^-11 of the robot's centre (r the reach,
// the radius + kRobotRadius); the ray's distance is W to within 2^-23 d (d
// the centre's distance from M; the float root), so a hit has W in 0 ..
// S + 2^-12 for S up to kCourseSpeed. Then P lies between M and M + (speedX,
// speedY) to within 2^-11 along each axis (speedX = S c within 2^-14), and the
// robot's centre within r + 0.51 more: for a whole number below M plus the
// smaller of 0 and speedX less r + 0.51, and so at least the truncation of
// that smaller number less r + 1 below M; likewise above. Faster shots keep
// the gap that MayReachWithin leaves out: 2 (speed + |reach|) + 8 or more
// along an axis (the robot's offset then at most gap - 1).
void Munition::AimWholeBox() {
  const Word reach = static_cast<Word>(typeRule->radius + kRobotRadius);
  if (speed > kCourseSpeed) {
    const Word gap = static_cast<Word>(ShotGap(reach));
    boxLoX = boxLoY = 1 - gap;
    boxHiX = boxHiY = gap - 1;
    return;
  }
  const Word margin = reach + 1;
  boxLoX = static_cast<Word>(speedX < 0 ? speedX : 0.0f) - margin;
  boxHiX = static_cast<Word>(speedX > 0 ? speedX : 0.0f) + margin;
  boxLoY = static_cast<Word>(speedY < 0 ? speedY : 0.0f) - margin;
  boxHiY = static_cast<Word>(speedY > 0 ? speedY : 0.0f) + margin;
}

UWord Munition::GetRadius(UWord type, UWord time) {
  return MunitionRadius(MunitionRuleOf(type), TheArena.GetChronon() - time);
}

Word Munition::DamageDone() const {
  const MunitionRule& rule = Rule();
  return WrapMul(rule.damageMul, energy) / rule.damageDiv + rule.damageAdd;
}

UWord Munition::ComputeLaserSpeed() const {
  UWord best = TheArena.GetMaxRange();
  Word ox = WordFromFloat(x), oy = WordFromFloat(y);
  for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
    if (i == owner - 1) continue;
    CPU& robot = TheArena.GetPhysicalRobot(i);
    if (!robot.IsAlive()) continue;
    Word u = IsObjectVisible(ox, oy, robot.GetXPosition(), robot.GetYPosition(), 10, aim);
    if (u != 0 && static_cast<UWord>(u) < best) best = static_cast<UWord>(u);
  }
  return best / 2;
}

bool Munition::OffArena() const {
  return x < 0 || x > TheArena.GetFloatWidth() || y < 0 || y > TheArena.GetFloatHeight();
}

// A rocket grenade's end, at the edge or near a robot.
void Munition::Explode() {
  type = MUNITION_EXPLOSION;
  typeRule = &MunitionRuleOf(type);
  wholeBox = wholeShot = boxedShot = false;
  speedX = speedY = 0;
  time = TheArena.GetChronon();
  PrepareHits();  // it hits nothing in the chronon it is made
}

// Robots boxed (within 2^23 of the origin along each axis) are exact as
// floats. Around a point within 2^22 with a gap below 2^22: a robot X below
// lo = trunc(cx - gap) - 2 lies at least gap + 2 (less the rounding of one
// double subtraction, under 2^-29) below cx, so the double |X - cx| of
// Intersect is above the gap; likewise above hi.
void Munition::BoxAroundPoint(float cx, float cy, double gap) {
  constexpr double kLimit = 1 << 22;
  if (!(std::fabs(cx) < kLimit && std::fabs(cy) < kLimit && gap < kLimit)) return BoxEverything();
  loX = static_cast<Word>(cx - gap) - 2;
  hiX = static_cast<Word>(cx + gap) + 2;
  loY = static_cast<Word>(cy - gap) - 2;
  hiY = static_cast<Word>(cy + gap) + 2;
}

// Whole numbers: X < cx - gap + 1 is exactly |X - cx| >= gap below cx. For
// boxed robots and a centre within 2^22 the offsets stay far below the 2^29
// where MayReachWithin gives up.
void Munition::BoxAroundWhole(Word cx, Word cy, int64_t gap) {
  if (cx <= -kBoxLimit || cx >= kBoxLimit || cy <= -kBoxLimit || cy >= kBoxLimit || gap >= kBoxLimit)
    return BoxEverything();
  loX = static_cast<Word>(cx - gap + 1);
  hiX = static_cast<Word>(cx + gap - 1);
  loY = static_cast<Word>(cy - gap + 1);
  hiY = static_cast<Word>(cy + gap - 1);
}

// The first tests of Intersect, shape by shape, made once a chronon instead
// of once for every robot.
void Munition::PrepareHits() {
  if (!wholeBox || TheArena.GetChronon() < time + 1) return PrepareOtherHits();
  // The box AimWholeBox fixed around the centre truncated, made as
  // BoxAroundWhole makes boxes: for centres truncated to below 2^22 in size
  // only. A float below 2^22 in size truncates to a whole number below 2^22
  // in size, and one that is not (NaN included) to one that is not (or to
  // INT32_MIN).
  constexpr float kLimit = static_cast<float>(kBoxLimit);
  if (!(std::fabs(x) < kLimit && std::fabs(y) < kLimit)) {
    boxedShot = false;
    return BoxEverything();
  }
  const Word cx = static_cast<Word>(x), cy = static_cast<Word>(y);
  loX = cx + boxLoX;
  hiX = cx + boxHiX;
  loY = cy + boxLoY;
  hiY = cy + boxHiY;
  boxedShot = wholeShot;
}

// Everything but the box of a shot or fuse of a whole gap after the chronon
// it is made in.
void Munition::PrepareOtherHits() {
  const UWord chronon = TheArena.GetChronon();
  if (chronon < time + 1) return BoxNothing();
  const MunitionRule& rule = Rule();
  switch (rule.shape) {
    case HitShape::kContact:
      // Intersect: armed, then FartherThan(reach + 1).
      if (!(chronon > time + rule.arming)) return BoxNothing();
      return BoxAroundPoint(x, y,
                            static_cast<double>(static_cast<long double>(GetRadius() + kRobotRadius)) + 1);
    case HitShape::kRing: {
      // Intersect: FartherThan(r + 1) below 2^24.
      const UWord r = GetRadius();
      if (r >= kExactFloat) return BoxEverything();
      return BoxAroundPoint(x, y, static_cast<double>(r) + 1);
    }
    case HitShape::kBeam:
      return chronon != time + 1 ? BoxNothing() : BoxEverything();
    case HitShape::kFuse:
    case HitShape::kShot: {
      // Intersect: MayReachWithin(mx, my, X, Y, reach, speed), false when
      // both offsets are below 2^29 and one is 2 (speed + |reach|) + 8 or more.
      return BoxAroundWhole(WordFromFloat(x), WordFromFloat(y),
                            ShotGap(static_cast<Word>(GetRadius() + kRobotRadius)));
    }
    case HitShape::kBlast:
      // Intersect: the last chronon, and a distance below blastReach, which a
      // robot more than blastReach + 1 away along an axis is not.
      if (chronon != time + rule.lifetime) return BoxNothing();
      return BoxAroundPoint(x, y, static_cast<double>(rule.blastReach) + 1);
    case HitShape::kNone:
      break;
  }
  // A number outside the table goes on to Intersect's complaint.
  if (type < 1 || type >= kMunitionNumbers) return BoxEverything();
  BoxNothing();
}

bool Munition::Update() {
  const UWord chronon = TheArena.GetChronon();
  const MunitionRule& rule = Rule();
  x += speedX;
  y += speedY;
  if (rule.leavesArena && OffArena()) return true;
  if (rule.lifetime != 0 && chronon > time + rule.lifetime) return true;
  if (rule.explodesAtEdge && OffArena()) {
    // A grenade that reaches the edge explodes where it last was inside.
    x -= speedX;
    y -= speedY;
    Explode();
    return false;
  }
  if (rule.turnRate != 0) {
    // Steer turnRate degrees per chronon towards the target whose bearing is
    // closest to the course (no wrap-around; the earliest robot on a tie).
    // Armour that hides from homing hides a robot; the firer itself is not
    // excluded.
    int64_t best = 1000;
    int64_t bestOff = std::llabs(best - static_cast<int64_t>(aim));  // how far best lies off the course
    for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
      CPU& robot = TheArena.GetPhysicalRobot(i);
      if (!robot.IsAlive() || ArmorRuleOf(TheArena.GetRobot(i).GetHardware().armor).hidesFromHoming) continue;
      // Bearing(x, y, robot's x, robot's y) truncated.
      const float rx = static_cast<float>(robot.GetXPosition()),
                  ry = static_cast<float>(robot.GetYPosition());
      const Word bearing = WholeDegreeCompass(static_cast<double>(rx - x), static_cast<double>(-(ry - y)));
      const int64_t off = std::llabs(bearing - static_cast<int64_t>(aim));
      if (off < bestOff) {
        best = bearing;
        bestOff = off;
      }
    }
    if (best != 1000) {
      if (best > aim)
        aim = WrapAdd(aim, rule.turnRate);
      else if (best < aim)
        aim = WrapSub(aim, rule.turnRate);
      speedY = Sine(aim) * static_cast<float>(speed);
      speedX = Cosine(aim) * static_cast<float>(speed);
      if (wholeBox) AimWholeBox();
    }
  }
  return false;
}

// Intersect's shot, shortened by what the box tells: the chronon is past the
// one it was made in (else the box is empty); its centre truncated is below
// 2^22 in size, so WordFromFloat truncates it plainly; it does not grow, so
// its radius is the rule's; and a robot within 2^23 of the origin inside the
// box (the course's box lies inside the gap's) lies less than 2 (speed +
// |reach|) + 8 away along both axes, where MayReachWithin is true.
bool Munition::BoxedShotHits(Word robotX, Word robotY, Word* hitX, Word* hitY) const {
  const Word mx = static_cast<Word>(x), my = static_cast<Word>(y);
  const Word reach = static_cast<Word>(typeRule->radius + kRobotRadius);
  const Word u = IsObjectVisible(mx, my, robotX, robotY, reach, aim);
  if (!(u > 0 && static_cast<UWord>(u) < speed)) return false;
  RayPoint(x, y, aim, u, hitX, hitY);
  return true;
}

bool Munition::Intersect(Word robotX, Word robotY, UWord robotIndex, Word* hitX, Word* hitY) {
  const UWord chronon = TheArena.GetChronon();
  if (chronon < time + 1) return false;  // nothing hits in the chronon it was made
  const MunitionRule& rule = Rule();
  const float rx = static_cast<float>(robotX), ry = static_cast<float>(robotY);
  const Word mx = WordFromFloat(x), my = WordFromFloat(y);
  switch (rule.shape) {
    case HitShape::kContact: {
      // A mine arms some chronons after it is dropped.
      if (!(chronon > time + rule.arming)) return false;
      long double reach = static_cast<long double>(GetRadius() + kRobotRadius);
      // More than reach + 1 apart along an axis is out of reach whatever the
      // rounding of the squares.
      if (FartherThan(x, y, rx, ry, static_cast<double>(reach) + 1)) return false;
      if (!(sqr_dist(x, y, rx, ry) < reach * reach)) return false;
      *hitX = mx;
      *hitY = my;
      return true;
    }
    case HitShape::kRing: {
      // A flame is a ring that widens by its growth a chronon, 40 degrees
      // wide; it is 20 thick once its radius passes 30, reaches in to 11
      // while it is 20 to 30 wide, and hits nothing before.
      constexpr UWord kThickFrom = 30, kFirstRing = 20;
      constexpr float kThickness = 20, kInnerEdge = 11;
      constexpr int64_t kHalfWidth = 20;
      UWord r = GetRadius();
      // More than r + 1 apart along an axis is beyond the ring's radius
      // whatever the rounding of the distance (for any radius a flame has).
      if (r < kExactFloat && FartherThan(x, y, rx, ry, static_cast<double>(r) + 1)) return false;
      float d = dist(x, y, rx, ry);
      if (!(d <= static_cast<float>(r))) return false;
      if (r > kThickFrom) {
        if (!(d > static_cast<float>(r) - kThickness)) return false;
      } else if (r >= kFirstRing) {
        if (!(d > kInnerEdge)) return false;
      } else {
        return false;
      }
      float theta = Bearing(x, y, rx, ry);
      if (theta < 0) theta += 360;
      const int64_t a = aim;
      auto between = [theta](int64_t lo, int64_t hi) {
        return theta > static_cast<float>(lo) && theta < static_cast<float>(hi);
      };
      if (between(a - kHalfWidth, a + kHalfWidth) || between(a + 360 - kHalfWidth, a + 360 + kHalfWidth) ||
          between(a - 360 - kHalfWidth, a - 360 + kHalfWidth))
        return true;
      return IsObjectVisible(mx, my, robotX, robotY, kRobotRadius, WrapAdd(aim, kHalfWidth)) != 0 ||
             IsObjectVisible(mx, my, robotX, robotY, kRobotRadius, WrapSub(aim, kHalfWidth)) != 0;
    }
    case HitShape::kBeam: {
      // A laser strikes along its whole path in the chronon after it is
      // fired, and never its firer.
      if (chronon != time + 1 || robotIndex == owner - 1) return false;
      float sx = x - speedX, sy = y - speedY;
      Word u = IsObjectVisible(WordFromFloat(sx), WordFromFloat(sy), robotX, robotY, kRobotRadius, aim);
      if (u == 0) return false;
      RayPoint(sx, sy, aim, u, hitX, hitY);
      return true;
    }
    case HitShape::kFuse: {
      // A grenade never hits itself: it explodes where it is when a robot
      // comes within reach, and the explosion does the damage.
      const Word reach = static_cast<Word>(GetRadius() + kRobotRadius);
      if (!MayReachWithin(mx, my, robotX, robotY, reach, speed)) return false;
      Word u = IsObjectVisible(mx, my, robotX, robotY, reach, aim);
      if (u > 0 && static_cast<UWord>(u) < speed) {
        RayPoint(x, y, aim, u, hitX, hitY);
        Explode();
      }
      return false;
    }
    case HitShape::kBlast:
      return chronon == time + rule.lifetime && dist(x, y, rx, ry) < static_cast<float>(rule.blastReach);
    case HitShape::kShot: {
      // A shot hits a robot whose hull its next step reaches.
      const Word reach = static_cast<Word>(GetRadius() + kRobotRadius);
      if (!MayReachWithin(mx, my, robotX, robotY, reach, speed)) return false;
      Word u = IsObjectVisible(mx, my, robotX, robotY, reach, aim);
      if (!(u > 0 && static_cast<UWord>(u) < speed)) return false;
      RayPoint(x, y, aim, u, hitX, hitY);
      return true;
    }
    case HitShape::kNone:
      break;
  }
  if (type < 1 || type >= kMunitionNumbers) Error("Unknown munition type %u", type);
  return false;
}
