// Everything a robot fires or drops, and the short-lived explosions that
// follow: a small value object kept by the arena in its munition list. The
// rules of each type (speed, size, lifetime, damage, ...) are the rows of
// core/arena/munitionrules.h; this class applies them.
#pragma once

#include <cstdint>

#include "core/arena/munitionrules.h"
#include "core/word.h"

class Munition {
 public:
  // A new munition of `type` fired by the robot with arena index owner - 1 in
  // chronon `time`, from the robot's centre (x, y) along `aim` with `energy`.
  Munition(UWord owner, UWord time, unsigned type, Word energy, Word aim, Word x, Word y);
  // Every field zero (and the reach box the whole plane): a placeholder that
  // is then assigned.
  Munition() = default;

  // Moves one chronon; true when the munition is finished and must go.
  bool Update();
  // Whether it hits the robot of arena index robotIndex centred on (robotX,
  // robotY) this chronon; for most types also writes the point of impact. A
  // rocket grenade that comes within reach turns into an explosion here.
  bool Intersect(Word robotX, Word robotY, UWord robotIndex, Word* hitX, Word* hitY);
  // The reach box: a robot centred outside it (and within kBoxedRange of the
  // origin along both axes) is not hit this chronon, and Intersect would
  // change nothing for it. PrepareHits sets it for the chronon once the
  // munition has moved; until then, and for a munition made since, it is the
  // whole plane. Each box leaves out only what the first test of Intersect
  // for its shape rejects (see PrepareHits), or for a shot or fuse that does
  // not grow, what its ray cannot reach within its step (AimWholeBox).
  void PrepareHits();
  static constexpr Word kBoxedRange = Word{1} << 23;
  // The box of a shot or fuse up to this fast follows its course: from its
  // centre truncated to a step ahead, widened by its reach + 1 (see
  // AimWholeBox).
  static constexpr UWord kCourseSpeed = 1024;
  bool OutOfReach(Word robotX, Word robotY) const {
    return robotX < loX || robotX > hiX || robotY < loY || robotY > hiY;
  }
  // A shot whose reach box PrepareHits made around its whole centre: for a
  // robot within kBoxedRange of the origin and inside that box,
  // BoxedShotHits gives what Intersect gives, more quickly.
  bool IsBoxedShot() const { return boxedShot; }
  bool BoxedShotHits(Word robotX, Word robotY, Word* hitX, Word* hitY) const;
  // The amount applied to a robot hit.
  Word DamageDone() const;
  // The rules of its type.
  const MunitionRule& Rule() const { return *typeRule; }

  // The radius of a munition of `type` created (or exploded) in chronon `time`,
  // at the arena's current chronon.
  static UWord GetRadius(UWord type, UWord time);
  UWord GetRadius() const { return GetRadius(type, time); }
  // The speed of a new laser: half the ray distance to the nearest live robot
  // other than its owner, or half the arena's reach when none is on the ray.
  UWord ComputeLaserSpeed() const;

  UWord GetType() const { return type; }
  UWord GetOwner() const { return owner; }
  UWord GetTime() const { return time; }
  float GetX() const { return x; }
  float GetY() const { return y; }
  float GetSpeedX() const { return speedX; }
  float GetSpeedY() const { return speedY; }
  Word GetAim() const { return aim; }
  Word GetEnergy() const { return energy; }
  UWord GetSpeed() const { return speed; }

 private:
  bool OffArena() const;
  [[gnu::noinline]] void PrepareOtherHits();
  void Explode();
  // Reach boxes: around (cx, cy) leaving out what lies more than `gap` away
  // along an axis as floats, or `gap` or more away as whole numbers; nothing,
  // and everything.
  void BoxAroundPoint(float cx, float cy, double gap);
  void BoxAroundWhole(Word cx, Word cy, int64_t gap);
  // The gap of a shot's or fuse's box for a reach (the radius + kRobotRadius):
  // MayReachWithin leaves out offsets of 2 (speed + |reach|) + 8 or more.
  int64_t ShotGap(Word reach) const {
    const int64_t ar = reach < 0 ? -static_cast<int64_t>(reach) : static_cast<int64_t>(reach);
    return 2 * (static_cast<int64_t>(speed) + ar) + 8;
  }
  // The whole box of a shot or fuse that does not grow, and its bounds for
  // the present course (speedX, speedY): see AimWholeBox.
  void FixWholeBox();
  void AimWholeBox();
  void BoxNothing() { loX = loY = INT32_MAX, hiX = hiY = INT32_MIN; }
  void BoxEverything() { loX = loY = INT32_MIN, hiX = hiY = INT32_MAX; }

  UWord type = 0;
  // MunitionRuleOf(type), kept with the type.
  const MunitionRule* typeRule = &MunitionRuleOf(0);
  UWord owner = 0;
  UWord time = 0;
  UWord speed = 0;
  float x = 0, y = 0;
  float speedX = 0, speedY = 0;
  Word energy = 0;
  Word aim = 0;
  Word loX = INT32_MIN, hiX = INT32_MAX, loY = INT32_MIN, hiY = INT32_MAX;
  // A shot or fuse whose size never changes (and whose box is not the whole
  // plane): the bounds of its reach box less its centre truncated (see
  // PrepareHits), fixed when it is made and when it turns.
  bool wholeBox = false;
  Word boxLoX = 0, boxHiX = 0, boxLoY = 0, boxHiY = 0;
  // A shot (not a fuse) with a whole box; and whether its box is made (see
  // PrepareHits).
  bool wholeShot = false;
  bool boxedShot = false;
};
