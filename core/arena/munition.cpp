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

}  // namespace

Munition::Munition(UWord owner, UWord time, unsigned type, Word energy, Word aim, Word x, Word y)
    : type(type),
      owner(owner),
      time(time),
      x(static_cast<float>(x)),
      y(static_cast<float>(y)),
      energy(energy),
      aim(aim) {
  switch (type) {
    case MUNITION_BULLET:
      speed = 12;
      break;
    case MUNITION_LASER:
      speed = ComputeLaserSpeed();
      break;
    case MUNITION_MISSILE:
    case MUNITION_GRENADE:
      speed = 5;
      break;
    case MUNITION_GLUEBALL:
    case MUNITION_PAINTBALL:
    case MUNITION_STUNNER:
      speed = 14;
      break;
    case MUNITION_FEEDBACK:
      speed = 13;
      break;
    case MUNITION_REFLECTOR:
    case MUNITION_HELLBORE:
      speed = static_cast<UWord>(energy);
      break;
    default:
      // Mines, flames, tacnukes and impact flashes stand still; 13 to 16 are
      // no munition.
      if (type < 1 || type > 18) Error("Unknown munition type %u", type);
      speed = 0;
      break;
  }
  speedX = Cosine(aim) * static_cast<float>(speed);
  speedY = Sine(aim) * static_cast<float>(speed);
  // A shot leaves the robot ahead of its hull; mines, flames, lasers and
  // tacnukes start at the robot's centre.
  switch (type) {
    case MUNITION_MINE:
    case MUNITION_FLAME:
    case MUNITION_LASER:
    case MUNITION_TACNUKE:
    case 16:
    case MUNITION_IMPACT:
    case MUNITION_EXPLOSION:
      break;
    default: {
      float out = static_cast<float>(GetRadius() + 12);
      this->x += Cosine(aim) * out;
      this->y += Sine(aim) * out;
      break;
    }
  }
}

UWord Munition::GetRadius(UWord type, UWord time) {
  UWord e = TheArena.GetChronon() - time;
  switch (type) {
    case MUNITION_MINE:
      return 4;
    case MUNITION_BULLET:
      return 3;
    case MUNITION_FLAME:
      return 10 * e + 10;
    case MUNITION_LASER:
    case MUNITION_MISSILE:
      return 1;
    case MUNITION_GRENADE:
      return 3;
    case MUNITION_GLUEBALL:
    case MUNITION_PAINTBALL:
    case MUNITION_REFLECTOR:
      return 4;
    case MUNITION_FEEDBACK:
      return 3;
    case MUNITION_TACNUKE:
      return e >= 10 ? 50 : 5 * e;
    case MUNITION_HELLBORE:
      return 4;
    case MUNITION_STUNNER:
      return 3;
    case MUNITION_IMPACT:
      return 4;
    case MUNITION_EXPLOSION:
      return e >= 3 ? 36 : 12 * e;
    default:
      return 1;
  }
}

Word Munition::DamageDone() const {
  Word a = energy;
  switch (type) {
    case MUNITION_MINE:
      return WrapMul(6, a);
    case MUNITION_BULLET:
    case MUNITION_FLAME:
      return a;
    case MUNITION_LASER:
    case MUNITION_GLUEBALL:
    case MUNITION_PAINTBALL:
      return a / 3;
    case MUNITION_MISSILE:
    case MUNITION_EXPLOSION:
      return WrapMul(3, a) / 2;
    case MUNITION_FEEDBACK:
      return WrapMul(3, a);
    case MUNITION_TACNUKE:
      return WrapMul(2, a);
    case MUNITION_HELLBORE:
      return 1;
    case MUNITION_STUNNER:
      return a / 4;
    default:
      return 0;  // grenades in flight, reflectors, impact flashes
  }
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
  return x < 0 || x > static_cast<float>(TheArena.GetWidth()) || y < 0 ||
         y > static_cast<float>(TheArena.GetHeight());
}

void Munition::Explode() {
  type = MUNITION_EXPLOSION;
  speedX = speedY = 0;
  time = TheArena.GetChronon();
}

bool Munition::Update() {
  const UWord chronon = TheArena.GetChronon();
  x += speedX;
  y += speedY;
  if (type != MUNITION_LASER && type != MUNITION_GRENADE && OffArena()) return true;
  switch (type) {
    case MUNITION_FLAME:
    case MUNITION_TACNUKE:
      if (chronon > time + 10) return true;
      break;
    case MUNITION_LASER:
    case MUNITION_IMPACT:
      if (chronon > time + 1) return true;
      break;
    case MUNITION_EXPLOSION:
      if (chronon > time + 3) return true;
      break;
    default:
      break;
  }
  if (type == MUNITION_GRENADE && OffArena()) {
    // A grenade that reaches the edge explodes where it last was inside.
    x -= speedX;
    y -= speedY;
    Explode();
    return false;
  }
  if (type == MUNITION_MISSILE) {
    // Steer two degrees per chronon towards the target whose bearing is
    // closest to the course (no wrap-around; the earliest robot on a tie).
    // Camouflage armour hides a robot; the firer itself is not excluded.
    int64_t best = 1000;
    for (UWord i = 0; i < TheArena.GetNumRobots(); ++i) {
      CPU& robot = TheArena.GetPhysicalRobot(i);
      if (!robot.IsAlive() || TheArena.GetRobot(i).GetHardware().armor == 5) continue;
      Word bearing = WordFromFloat(
          Bearing(x, y, static_cast<float>(robot.GetXPosition()), static_cast<float>(robot.GetYPosition())));
      bearing = (bearing + 360) % 360;
      if (std::llabs(bearing - static_cast<int64_t>(aim)) < std::llabs(best - static_cast<int64_t>(aim)))
        best = bearing;
    }
    if (best != 1000) {
      if (best > aim)
        aim = WrapAdd(aim, 2);
      else if (best < aim)
        aim = WrapSub(aim, 2);
      speedY = Sine(aim) * static_cast<float>(speed);
      speedX = Cosine(aim) * static_cast<float>(speed);
    }
  }
  return false;
}

bool Munition::Intersect(Word robotX, Word robotY, UWord robotIndex, Word* hitX, Word* hitY) {
  const UWord chronon = TheArena.GetChronon();
  if (chronon < time + 1) return false;  // nothing hits in the chronon it was made
  const float rx = static_cast<float>(robotX), ry = static_cast<float>(robotY);
  const Word mx = WordFromFloat(x), my = WordFromFloat(y);
  switch (type) {
    case MUNITION_MINE: {
      // A mine arms five chronons after it is dropped.
      if (!(chronon > time + 5)) return false;
      long double reach = static_cast<long double>(GetRadius() + 10);
      if (!(sqr_dist(x, y, rx, ry) < reach * reach)) return false;
      *hitX = mx;
      *hitY = my;
      return true;
    }
    case MUNITION_FLAME: {
      // A flame is a ring that widens by 10 a chronon, 40 degrees wide.
      float d = dist(x, y, rx, ry);
      UWord r = GetRadius();
      if (!(d <= static_cast<float>(r))) return false;
      if (r > 30) {
        if (!(d > static_cast<float>(r) - 20)) return false;
      } else if (r >= 20) {
        if (!(d > 11)) return false;
      } else {
        return false;
      }
      float theta = Bearing(x, y, rx, ry);
      if (theta < 0) theta += 360;
      const int64_t a = aim;
      auto between = [theta](int64_t lo, int64_t hi) {
        return theta > static_cast<float>(lo) && theta < static_cast<float>(hi);
      };
      if (between(a - 20, a + 20) || between(a + 340, a + 380) || between(a - 380, a - 340)) return true;
      return IsObjectVisible(mx, my, robotX, robotY, 10, WrapAdd(aim, 20)) != 0 ||
             IsObjectVisible(mx, my, robotX, robotY, 10, WrapSub(aim, 20)) != 0;
    }
    case MUNITION_LASER: {
      // A laser strikes along its whole path in the chronon after it is
      // fired, and never its firer.
      if (chronon != time + 1 || robotIndex == owner - 1) return false;
      float sx = x - speedX, sy = y - speedY;
      Word u = IsObjectVisible(WordFromFloat(sx), WordFromFloat(sy), robotX, robotY, 10, aim);
      if (u == 0) return false;
      RayPoint(sx, sy, aim, u, hitX, hitY);
      return true;
    }
    case MUNITION_GRENADE: {
      // A grenade never hits itself: it explodes where it is when a robot
      // comes within reach, and the explosion does the damage.
      Word u = IsObjectVisible(mx, my, robotX, robotY, static_cast<Word>(GetRadius() + 10), aim);
      if (u > 0 && static_cast<UWord>(u) < speed) {
        RayPoint(x, y, aim, u, hitX, hitY);
        Explode();
      }
      return false;
    }
    case MUNITION_TACNUKE:
      return chronon == time + 10 && dist(x, y, rx, ry) < 60;
    case MUNITION_IMPACT:
      return false;
    case MUNITION_EXPLOSION:
      return chronon == time + 3 && dist(x, y, rx, ry) < 46;
    case MUNITION_BULLET:
    case MUNITION_MISSILE:
    case MUNITION_GLUEBALL:
    case MUNITION_PAINTBALL:
    case MUNITION_REFLECTOR:
    case MUNITION_FEEDBACK:
    case MUNITION_HELLBORE:
    case MUNITION_STUNNER: {
      // A shot hits a robot whose hull its next step reaches.
      Word u = IsObjectVisible(mx, my, robotX, robotY, static_cast<Word>(GetRadius() + 10), aim);
      if (!(u > 0 && static_cast<UWord>(u) < speed)) return false;
      RayPoint(x, y, aim, u, hitX, hitY);
      return true;
    }
    default:
      if (type < 1 || type > 20) Error("Unknown munition type %u", type);
      return false;
  }
}
