/*
 * Picks the bow's target by comparing segments: the aim is one long segment, a candidate's target
 * point a short one, and a hit is an approach within the radius. ValidateBowTargets asks the
 * AimWorld about each candidate, CapsuleOf builds its segment, and ClosestSegmentApproach measures
 * it against the aim. List order decides, not distance: the first candidate to pass ends the
 * search.
 */
#include "game/player/aim/BowTargets.h"

#include "engine/instance/Instance.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/aim/WeaponAim.h"

namespace zyn {

namespace bow_targets {

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
Vector3 Along(const Vector3& from, const Vector3& direction, float t) {
  return {from.x + direction.x * t, from.y + direction.y * t, from.z + direction.z * t, 0.0f};
}
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

/// The capsule's segment for a target point: stretched along the aim when its bones
/// coincide, its own segment grown by half the radius at each end for a sphere.
void CapsuleOf(const BowTargetShape& shape, const Vector3& aim, Vector3* a, Vector3* b) {
  Vector3 axis = Minus(shape.b, shape.a);
  if (axis.IsNearZero()) {
    *a = shape.a;
    *b = Along(shape.a, aim, kBowPointStretch);
    return;
  }
  *a = shape.a;
  *b = shape.b;
  if (!shape.sphere) return;
  const float length = axis.Length();
  axis.NormalizeOrZero();
  // Half the new length, measured from the centre: a segment of length 20 with radius 6 gives 13,
  // so each end moves out by 3 and the whole becomes 26.
  const float half = 0.5f * length + 0.5f * shape.radius;
  const Vector3 centre = Along(shape.a, axis, 0.5f * length);
  *a = Along(centre, axis, -half);
  *b = Along(centre, axis, half);
}

}  // namespace bow_targets

float ClosestSegmentApproach(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1,
                             float* distanceSquared) {
  using bow_targets::Clamp01;
  using bow_targets::Minus;
  const Vector3 d1 = Minus(p1, p0);
  const Vector3 d2 = Minus(q1, q0);
  const Vector3 r = Minus(p0, q0);
  const float a = Dot3(d1, d1);
  const float e = Dot3(d2, d2);
  const float f = Dot3(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  // A segment this short counts as a point: its parameter stays 0, which avoids dividing by its
  // squared length.
  if (a <= kSmallestUsableLengthSquared && e <= kSmallestUsableLengthSquared) {
    s = t = 0.0f;
  } else if (a <= kSmallestUsableLengthSquared) {
    t = Clamp01(f / e);
  } else {
    const float c = Dot3(d1, r);
    if (e <= kSmallestUsableLengthSquared) {
      s = Clamp01(-c / a);
    } else {
      const float b = Dot3(d1, d2);
      const float denominator = a * e - b * b;
      // Parallel segments give a denominator of 0; s is then set to 0 and t fitted to it.
      s = denominator > 0.0f ? Clamp01((b * f - c * e) / denominator) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves the second segment it is pinned to that end and s is solved again. With p
      // from (0,0,0) to (10,0,0) and q from (4,3,0) to (4,8,0), t comes out as -0.6 and becomes 0,
      // s is 0.4 and the squared distance 9.
      if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
      }
    }
  }
  const Vector3 gap = Minus(bow_targets::Along(p0, d1, s), bow_targets::Along(q0, d2, t));
  *distanceSquared = Dot3(gap, gap);
  return s;
}

bool ValidateBowTargets(WeaponAim& aim, RCObject* const* candidates, uint32_t count, BowTargetHit* hit) {
  if (aim.owner == nullptr || candidates == nullptr || count == 0) return false;
  Instance& player = *aim.owner;
  AimWorld& world = GetAimWorld();
  if (world.CurrentItemType(player) != kBowItemType) return false;
  const bool offline = world.IsOffline();
  if (!offline && !world.AimAssistAllowed()) return false;
  AimView view;
  if (!world.View(player, &view)) return false;
  AimWeapon weapon;
  const Vector3 start = world.CurrentWeapon(player, &weapon) ? weapon.origin : view.position;
  const Vector3 end = bow_targets::Along(start, view.forward, kBowAimReach);
  for (uint32_t i = 0; i < count; ++i) {
    Instance* candidate = candidates[i] != nullptr ? world.EntryInstance(*candidates[i]) : nullptr;
    if (candidate == nullptr || world.Resolve(candidate->handle) == nullptr) continue;
    if (!offline && world.FriendlyTargetsExcluded() && world.IsFriendly(player, *candidate)) continue;
    if (!world.InFrontOfCamera(player, world.FocusPoint(*candidate), kBowCameraMargin)) continue;
    BowTargetShape shape;
    if (!world.BowTarget(player, *candidate, &shape)) continue;
    Vector3 a;
    Vector3 b;
    bow_targets::CapsuleOf(shape, view.forward, &a, &b);
    float distanceSquared = 0.0f;
    const float s = ClosestSegmentApproach(start, end, a, b, &distanceSquared);
    if (distanceSquared > shape.radius * shape.radius) continue;
    // s runs from 0 to 1 over the reach, so 0.25 means 3000 units. A target behind the start
    // clamps to 0 and is dropped below even when its minimum distance is 0.
    const float distance = s * kBowAimReach;
    if (distance <= shape.minimumDistance) continue;
    *hit = {i, distance, bow_targets::Along(start, view.forward, distance)};
    return true;
  }
  return false;
}

}  // namespace zyn
