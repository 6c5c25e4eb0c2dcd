#pragma once
// The small measures the NPC code, its actions and a few gameplay routines share: a near-zero
// test, distances and angles in the ground plane, the axes of an instance's world matrix and a
// crossing test of two ground segments. Their conventions (which lanes count, strict or not)
// are relied on by every caller, so they are spelled out per function. Vectors use x, y, z
// (z up); directions they return have w = 0.
//
//   if (zyn::IsNearZeroXY(velocity)) ...
//   float d2 = zyn::PointSegmentDistanceSquared(p, a, b, &t);
//   zyn::Vector3 forward = GetInstanceForward(*npc);        // -(row 1) of its world matrix

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Bound of the near-zero test on x and y (2^-14), strict on both sides.
inline constexpr float kNearZeroXY = 1.0f / 16384.0f;

/// True when both x and y lie strictly inside (-2^-14, 2^-14); z is not looked at.
bool IsNearZeroXY(const Vector3& v);
/// Squared distance from p to the segment a-b over three lanes; `t` (optional out) the
/// parameter of the closest point: 0 at a (also for a zero-length segment), 1 at b.
float PointSegmentDistanceSquared(const Vector3& p, const Vector3& a, const Vector3& b, float* t = nullptr);
/// Cosine of the ground-plane angle between direction d and b - a; no guard against zero
/// lengths (callers pass a real direction and distinct points).
float CosAngleXYToPoint(const Vector3& a, const Vector3& d, const Vector3& b);
/// atan2(u.q, v.q) over three lanes with q = p - o, wrapped into (-pi, pi].
float AngleInPlane(const Vector3& o, const Vector3& u, const Vector3& v, const Vector3& p);
/// Yaw of facing f minus yaw of b - a (yaw measured from +y toward +x), wrapped into
/// (-pi, pi]; 0 when f is no longer than 0.1 in the ground plane. Note the sign: positive
/// when the point lies clockwise of the facing, the opposite of YawDifferenceToPoint.
float YawDifferenceFromFacing(const Vector3& a, const Vector3& f, const Vector3& b);
/// Whether the ground segment p-q crosses the ground segment c-d; on true `out` gets the
/// crossing (z the mean of c.z and d.z). A p or q exactly on the line of c-d counts as
/// lying on its non-negative side.
bool IntersectSegmentsXY(const Vector3& p, const Vector3& c, Vector3* out, const Vector3& d, const Vector3& q);

}  // namespace zyn

/// Degrees in one radian, for the angles NPC variables and tests give in degrees.
inline constexpr float kNpcDegreesPerRadian = 57.295776f;

/// dx^2 + dy^2 + dz^2, with |dz| counted ten times when it exceeds 250 (so a floor above or
/// below weighs more than the same distance across).
float VerticallyWeightedDistanceSquared(const zyn::Vector3& a, const zyn::Vector3& b);
/// -(row 1) of a world matrix, w = 0.
zyn::Vector3 GetMatrixForward(const zyn::Matrix& m);
/// The instance's transform component's root matrix, or null without one.
const zyn::Matrix* GetInstanceRootMatrix(const zyn::Instance& instance);
/// The instance's forward, up and mirrored side from its transform component's root matrix
/// (the zero vector without one): -(row 1); row 2; (-row0.x, -row0.y, row0.z).
zyn::Vector3 GetInstanceForward(const zyn::Instance& instance);
zyn::Vector3 GetInstanceUp(const zyn::Instance& instance);
zyn::Vector3 GetInstanceMirroredSide(const zyn::Instance& instance);
/// zyn::YawDifferenceFromFacing from the instance's position along its forward to b.
float GetInstanceYawDifferenceToPoint(const zyn::Instance& instance, const zyn::Vector3& b);
/// The time to go from `from` to `to` at `velocity` (in the velocity's unit of time):
/// |to - from| / |velocity|; 0 when the points coincide within 2^-14 on every axis, FLT_MAX
/// when the velocity is zero within that bound.
float GlideTime(const zyn::Vector3& velocity, const zyn::Vector3& from, const zyn::Vector3& to);
