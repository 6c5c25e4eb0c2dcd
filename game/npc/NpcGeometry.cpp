/*
 * Computes distances, angles and crossings for NPC code without keeping any state. The functions
 * in the namespace work on bare vectors; the instance versions after them read the axes from the
 * transform's root matrix and pass them on. An instance without that matrix yields zero vectors,
 * which the yaw test in turn answers with 0.
 */
#include "game/npc/NpcGeometry.h"

#include <cfloat>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// A facing no longer than this in the ground plane (squared) has no yaw.
constexpr float kShortestFacingSquared = 0.01f;

Vector3 Direction(float x, float y, float z) { return {x, y, z, 0.0f}; }

}  // namespace

bool IsNearZeroXY(const Vector3& v) {
  return -kNearZeroXY < v.x && v.x < kNearZeroXY && -kNearZeroXY < v.y && v.y < kNearZeroXY;
}

// Projects p onto the line and clamps to the ends. The projection is compared with the squared
// length before dividing, so the division is reached only when that length is positive. For a =
// (0,0,0), b = (10,0,0), p = (4,3,0): t0 = 40, length2 = 100, so t = 0.4 and the result is 9.
float PointSegmentDistanceSquared(const Vector3& p, const Vector3& a, const Vector3& b, float* t) {
  const Vector3 ab = Direction(b.x - a.x, b.y - a.y, b.z - a.z);
  const Vector3 ap = Direction(p.x - a.x, p.y - a.y, p.z - a.z);
  const float t0 = Dot3(ap, ab);
  float along = 0.0f;
  float result = 0.0f;
  if (t0 <= 0.0f) {
    result = ap.LengthSquared();
  } else {
    const float length2 = ab.LengthSquared();
    if (t0 >= length2) {
      along = 1.0f;
      result = Direction(p.x - b.x, p.y - b.y, p.z - b.z).LengthSquared();
    } else {
      along = t0 / length2;
      result = Direction(p.x - (a.x + along * ab.x), p.y - (a.y + along * ab.y), p.z - (a.z + along * ab.z))
                   .LengthSquared();
    }
  }
  if (t != nullptr) *t = along;
  return result;
}

// Neither vector needs unit length. Rounding can carry the result slightly past 1 or -1, which
// matters to a caller that feeds it to acos.
float CosAngleXYToPoint(const Vector3& a, const Vector3& d, const Vector3& b) {
  const float ex = b.x - a.x;
  const float ey = b.y - a.y;
  return (d.x * ex + d.y * ey) / (std::sqrt(d.x * d.x + d.y * d.y) * std::sqrt(ex * ex + ey * ey));
}

// A point along v gives 0 and one along u gives pi/2; what sticks out of their plane drops out.
// With u = +x, v = +y and q = (5,5,9) the angle is pi/4.
float AngleInPlane(const Vector3& o, const Vector3& u, const Vector3& v, const Vector3& p) {
  const Vector3 q = Direction(p.x - o.x, p.y - o.y, p.z - o.z);
  return WrapAnglePi(std::atan2(Dot3(u, q), Dot3(v, q)));
}

// Facing +y (yaw 0) with the point toward +x (yaw pi/2) gives -pi/2. The wrap is needed because
// two yaws can differ by more than pi: 170 less -170 degrees is 340, which becomes -20.
float YawDifferenceFromFacing(const Vector3& a, const Vector3& f, const Vector3& b) {
  if (f.x * f.x + f.y * f.y <= kShortestFacingSquared) return 0.0f;
  return WrapAnglePi(std::atan2(f.x, f.y) - std::atan2(b.x - a.x, b.y - a.y));
}

// Works in a frame with c as origin and c-d as axis: p and q must lie on different sides, and the
// crossing r along the axis must fall within its length, ends included. With c = (0,0), d =
// (10,0), p = (4,-2), q = (6,2): sp = -2, sq = 2, r = 4 + (-2 * 2) / -4 = 5. On false, out is left
// untouched.
bool IntersectSegmentsXY(const Vector3& p, const Vector3& c, Vector3* out, const Vector3& d, const Vector3& q) {
  const float ex = d.x - c.x;
  const float ey = d.y - c.y;
  const float g = ex * ex + ey * ey;
  if (g <= 0.0f) return false;
  const float h = std::sqrt(g);
  const float dirX = ex / h;
  const float dirY = ey / h;
  const auto lateral = [&](const Vector3& w) { return dirX * (w.y - c.y) - dirY * (w.x - c.x); };
  const auto along = [&](const Vector3& w) { return dirX * (w.x - c.x) + dirY * (w.y - c.y); };
  const float sp = lateral(p);
  const float sq = lateral(q);
  // Also rejects a parallel p-q, and leaves sp and sq different, so the division below cannot be
  // by zero.
  if ((sp < 0.0f) == (sq < 0.0f)) return false;  // zero counts with the non-negative side
  const float tp = along(p);
  const float tq = along(q);
  const float r = tp + sp * (tq - tp) / (sp - sq);
  if (r < 0.0f || r > h) return false;
  if (out != nullptr) *out = {c.x + dirX * r, c.y + dirY * r, (c.z + d.z) * 0.5f, 0.0f};
  return true;
}

}  // namespace zyn

namespace {

// Beyond this height difference a distance counts its height ten times over.
constexpr float kUnweightedHeight = 250.0f;
constexpr float kHeightWeight = 10.0f;

}  // namespace

// The weight applies to the whole height, so the result jumps at the bound: a height of 250 adds
// 62500, while 300 counts as 3000 and adds 9000000.
float VerticallyWeightedDistanceSquared(const zyn::Vector3& a, const zyn::Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  float dz = std::fabs(a.z - b.z);
  if (dz > kUnweightedHeight) dz *= kHeightWeight;
  return dx * dx + dy * dy + dz * dz;
}

zyn::Vector3 GetMatrixForward(const zyn::Matrix& m) { return {-m.m[1][0], -m.m[1][1], -m.m[1][2], 0.0f}; }

const zyn::Matrix* GetInstanceRootMatrix(const zyn::Instance& instance) {
  const zyn::TransformComponent* transform = zyn::TransformComponent::Of(&instance);
  return transform != nullptr ? transform->RootMatrix() : nullptr;
}

zyn::Vector3 GetInstanceForward(const zyn::Instance& instance) {
  const zyn::Matrix* m = GetInstanceRootMatrix(instance);
  return m != nullptr ? GetMatrixForward(*m) : zyn::Vector3{};
}

zyn::Vector3 GetInstanceUp(const zyn::Instance& instance) {
  const zyn::Matrix* m = GetInstanceRootMatrix(instance);
  return m != nullptr ? zyn::Vector3{m->m[2][0], m->m[2][1], m->m[2][2], 0.0f} : zyn::Vector3{};
}

// The z lane keeps its sign, so this equals the negated row 0 only when that row's z is 0.
zyn::Vector3 GetInstanceMirroredSide(const zyn::Instance& instance) {
  const zyn::Matrix* m = GetInstanceRootMatrix(instance);
  return m != nullptr ? zyn::Vector3{-m->m[0][0], -m->m[0][1], m->m[0][2], 0.0f} : zyn::Vector3{};
}

float GetInstanceYawDifferenceToPoint(const zyn::Instance& instance, const zyn::Vector3& b) {
  return zyn::YawDifferenceFromFacing(instance.position, GetInstanceForward(instance), b);
}

namespace {

/// Points and velocities this close on every axis count as equal (zero).
constexpr float kGlideEpsilon = 1.0f / 16384.0f;

// The bound itself counts as near zero here, unlike in IsNearZeroXY.
bool NearZero3(float x, float y, float z) {
  return std::fabs(x) <= kGlideEpsilon && std::fabs(y) <= kGlideEpsilon && std::fabs(z) <= kGlideEpsilon;
}

}  // namespace

// Coincidence is tested first, so a body at rest on its goal gets 0 and not FLT_MAX. Only the
// speed counts, not its direction: 5 units at speed 10 take 0.5 even when moving away.
float GlideTime(const zyn::Vector3& velocity, const zyn::Vector3& from, const zyn::Vector3& to) {
  const float x = to.x - from.x, y = to.y - from.y, z = to.z - from.z;
  if (NearZero3(x, y, z)) return 0.0f;
  if (NearZero3(velocity.x, velocity.y, velocity.z)) return FLT_MAX;
  return std::sqrt(x * x + y * y + z * z) /
         std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
}
