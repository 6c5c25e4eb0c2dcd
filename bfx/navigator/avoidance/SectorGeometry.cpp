/*
 * Works out which headings at the mover's speed lead into a neighbour's inflated circle. The
 * tangent points span a cone from the mover; its two sides cut the speed circle around the apex,
 * and the arcs inside become sectors of headings seen from the apex. The order of t1 and t2
 * matters throughout, as it decides which bound is the upper one.
 */
#include "bfx/navigator/avoidance/SectorGeometry.h"

#include <cmath>

#include "bfx/runtime/geometry/Scalars.h"

namespace bfx {

namespace {

/// Below this squared margin a point counts as on the circle, or on the neighbour.
constexpr float kTouchingSq = 9.536743e-7f;

}  // namespace

int32_t TangentPointsToCircle(const Vec3& a, const Vec3& c, float r, const Vec3& up, Vec3* t1, Vec3* t2) {
  const Vec3 flat = c - up * Dot(c - a, up);
  const Vec3 toCentre = flat - a;
  const float dSq = Dot(toCentre, toCentre);
  const float rSq = r * r;
  if (dSq < rSq) return 0;
  if (dSq - rSq <= kTouchingSq) {
    *t1 = a;
    return 1;
  }
  const float d = std::sqrt(dSq);
  const Vec3 u = toCentre * (1.0f / d);
  // The chord between the tangent points crosses the centre line rSq / d from the centre: with r =
  // 3 and d = 5 that is 1.8, and half the chord is 4 * 3 / 5 = 2.4.
  const Vec3 foot = flat - u * (rSq / d);
  const float halfChord = std::sqrt(dSq - rSq) * (r / d);
  // t1 on the side that headings count positive (up × u), so that the cone through t1 and t2
  // and the sectors taken from them face the circle.
  const Vec3 w = Cross(up, u);
  *t1 = foot + w * halfChord;
  *t2 = foot - w * halfChord;
  return 2;
}

bool RaySphereParams(const Vec3& o, const Vec3& dir, const Vec3& c, float r, float* far, float* near) {
  const float m = Dot(dir, c - o);
  const Vec3 closest = o + dir * m - c;
  const float qSq = Dot(closest, closest);
  *far = kMaxFloat;
  *near = kMaxFloat;
  if (qSq > r * r) return false;
  const float half = std::sqrt(r * r - qSq);
  *far = m + half;
  *near = m - half;
  return true;
}

float HeadingOf(const Vec3& d, const Vec3& forward, const Vec3& side) {
  return std::atan2(Dot(side, d), Dot(forward, d));
}

void SectorFromPoints(AvoidanceSector* out, const Vec3& p1, const Vec3& p2, const Vec3& apex, const Vec3& forward,
                      const Vec3& side) {
  *out = {HeadingOf(p1 - apex, forward, side), HeadingOf(p2 - apex, forward, side)};
}

int32_t HalfCircleSector(AvoidanceSector* out, const Vec3& mover, const Vec3& forward, const Vec3& side,
                         const Vec3& neighbour) {
  const Vec3 away = mover - neighbour;
  if (Dot(away, away) < kTouchingSq) {
    *out = {kHalfTurn, -kHalfTurn};
    return 1;
  }
  const Vec3 u = Vec3Normalize(away);
  // This is the heading of u plus a quarter turn, where the blocked half begins. For a neighbour
  // straight ahead u is -forward, so the sector runs from -pi/2 to pi/2.
  const float angle = std::atan2(Dot(forward, u), -Dot(side, u));
  *out = {angle + kHalfTurn, angle};
  return 1;
}

int32_t VelocityObstacleSectors(AvoidanceSector out[2], const Vec3& mover, const Vec3& t1, const Vec3& t2,
                                const Vec3& apex, const Vec3& up, const Vec3& forward, const Vec3& side, float s) {
  // u and v point out of the cone across its two sides, so a positive g puts the apex outside that
  // side. They are not unit vectors, hence their squared lengths in the comparisons below.
  const Vec3 u = Cross(up, t1 - mover);
  const Vec3 v = Cross(t2 - mover, up);
  const float g1 = Dot(apex - mover, u);
  const float g2 = Dot(apex - mover, v);
  const float sSq = s * s;
  const bool beyond1 = sSq * Dot(u, u) < g1 * g1;
  const bool beyond2 = sSq * Dot(v, v) < g2 * g2;
  // The speed circle lies wholly outside one side of the cone.
  if ((g1 > 0.0f && beyond1) || (g2 > 0.0f && beyond2)) return 0;
  // It lies wholly inside the cone.
  if (g1 < 0.0f && g2 < 0.0f && beyond1 && beyond2) {
    out[0] = {kHalfTurn, -kHalfTurn};
    return 1;
  }
  const Vec3 ray1 = Vec3Normalize(t1 - mover);
  const Vec3 ray2 = Vec3Normalize(t2 - mover);
  float far1, near1, far2, near2;
  const bool hit1 = RaySphereParams(mover, ray1, apex, s, &far1, &near1);
  const bool hit2 = RaySphereParams(mover, ray2, apex, s, &far2, &near2);
  const Vec3 f1 = mover + ray1 * far1;
  const Vec3 n1 = mover + ray1 * near1;
  const Vec3 f2 = mover + ray2 * far2;
  const Vec3 n2 = mover + ray2 * near2;
  if (hit1 && hit2 && far1 < 0.0f && far2 < 0.0f) return 0;
  if (!hit1 && !hit2) return 0;
  // Both sides cut the circle twice ahead of the mover, so the cone holds a far arc from f2 to f1
  // and a near arc from n1 to n2.
  if (hit1 && hit2 && far1 > 0.0f && near1 > 0.0f && far2 > 0.0f && near2 > 0.0f) {
    SectorFromPoints(&out[0], f1, f2, apex, forward, side);
    SectorFromPoints(&out[1], n2, n1, apex, forward, side);
    return 2;
  }
  // The mover is within the speed circle, so one arc remains. A standing neighbour 5 ahead with r
  // = 3 has its tangent points 3.2 ahead and 2.4 aside, which blocks about -0.64 to 0.64.
  if (hit1 && hit2 && far1 > 0.0f && far2 > 0.0f) {
    SectorFromPoints(&out[0], f1, f2, apex, forward, side);
    return 1;
  }
  if (hit1 && far1 > 0.0f && near1 > 0.0f) {
    SectorFromPoints(&out[0], f1, n1, apex, forward, side);
    return 1;
  }
  if (hit2 && far2 > 0.0f && near2 > 0.0f) {
    SectorFromPoints(&out[0], n2, f2, apex, forward, side);
    return 1;
  }
  return 0;
}

}  // namespace bfx
