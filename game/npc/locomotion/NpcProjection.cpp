// Points projected onto an NPC's navigation (its flight volume when it flies), kept clear of
// walls, and the angles from the NPC's own instance.

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcFacing.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/locomotion/InstanceMotion.h"
#include "game/npc/locomotion/NpcWallPush.h"
#include "platform/processor/PortableMath.h"

namespace {

/// The height within which a projection takes the request's height, for the distance forms.
constexpr float kProjectionHeightTolerance = 50.0f;
/// The pitch is measured from this high above the NPC's position.
constexpr float kPitchEyeHeight = 100.0f;

/// The instance's world frame: its transform's root matrix, else the identity at its position.
zyn::Matrix FrameOf(const zyn::Instance& instance) {
  // Copying the root matrix brings its own translation along, so the last row is overwritten in
  // both cases. The angle helpers below pass instance->position as the origin and this frame for
  // orientation, and the two must agree.
  zyn::Matrix frame;
  frame.SetIdentity();
  if (const zyn::Matrix* root = GetInstanceRootMatrix(instance)) frame = *root;
  frame.m[3][0] = instance.position.x;
  frame.m[3][1] = instance.position.y;
  frame.m[3][2] = instance.position.z;
  return frame;
}

}  // namespace

// Tries three routes in turn: clamping to the flight volume, the closest point on the given area,
// and FindClearPoint when neither applied. The FindClearPoint result is returned as it is, without
// the height step at the end.
zyn::Vector3 NpcComponent::ProjectToNavigation(const bfx::AreaHandle& area, const zyn::Vector3& point, float maxDz,
                                               float clearance) {
  zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
  zyn::Vector3 out = point;
  bool projected = false;
  // In flight the area only has to be valid; the clamp uses the NPC's own volume, and clearance
  // plays no part. A flying NPC without a valid volume falls through to the mover's branch.
  if (area.IsValid() && locomotion.flying && locomotion.flightVolume.IsValid()) {
    out = nav.ClampToVolume(locomotion.flightVolume, point);
    projected = true;
  } else if (area.IsValid() && locomotion.mover != nullptr) {
    bfx::AreaHandle moverArea;
    locomotion.mover->GetCurrentArea(&moverArea);
    const bfx::AreaFilter filter = QueryFilter();
    // An area the mover cannot get to from its current one leaves projected false, so the point
    // goes to FindClearPoint instead of landing on a separate piece of mesh.
    if (nav.AreasConnected(moverArea, area, filter)) {
      out = nav.ClosestPoint(area, point);
      projected = true;
      if (clearance > 0.0f) {
        const NpcClearanceTest test = [&](const zyn::Vector3& at, zyn::NavClearance* result) {
          return nav.NearestWall(area, at, clearance, filter, result);
        };
        zyn::NavClearance result;
        // A true result keeps the closest point. Otherwise the wall details in result steer the
        // push, which reuses the same test with the same filter and clearance.
        if (!test(out, &result)) out = PushAwayFromWall(test, result, point, instance->position, clearance, out);
      }
    }
  }
  if (!projected) {
    FindClearPoint(&out, point, maxDz, clearance);
    return out;
  }
  // Small height differences are dropped in favour of the caller's height. With maxDz 50, a point
  // at z 120 projected to z 90 comes back at 120, while one projected to z 60 stays at 60.
  if (std::abs(out.z - point.z) <= maxDz) out.z = point.z;
  return out;
}

zyn::Vector3 NpcComponent::ProjectPointOnLayer(const zyn::Vector3& point, float maxDz, float clearance) {
  bfx::AreaHandle area;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, point, QueryLayer(), kNpcAreaSearchRange);
  return ProjectToNavigation(area, point, maxDz, clearance);
}

float NpcComponent::ProjectionDistanceSq(const bfx::AreaHandle& area, const zyn::Vector3& point, zyn::Vector3* out,
                                         float clearance) {
  *out = ProjectToNavigation(area, point, kProjectionHeightTolerance, clearance);
  return zyn::vec::Sub(*out, point).LengthSquared();
}

float NpcComponent::ProjectionDistanceSq(const zyn::Vector3& point, zyn::Vector3* out, float clearance) {
  *out = ProjectPointOnLayer(point, kProjectionHeightTolerance, clearance);
  return zyn::vec::Sub(*out, point).LengthSquared();
}

// Measures from the NPC's position to the projected point, unlike the ProjectionDistanceSq forms,
// which measure how far the projection moved the point.
float NpcComponent::DistanceSqToProjection(const zyn::Vector3& point, zyn::Vector3* out) {
  *out = ProjectPointOnLayer(point, kProjectionHeightTolerance, 0.0f);
  return zyn::vec::Sub(*out, instance->position).LengthSquared();
}

float NpcComponent::GetFacingAngleTo(const zyn::Vector3& point) const {
  return zyn::FacingAngle(instance->position, FrameOf(*instance), point);
}

float NpcComponent::GetFacingCosine(const zyn::Instance& other) const {
  return zyn::FacingCosine(instance->position, FrameOf(*instance), other.position);
}

// Both forms measure from the raised eye: the vertical one through PitchTo, the other as a facing
// angle.
float NpcComponent::GetAimAngleTo(const zyn::Vector3& point, bool vertical) const {
  if (vertical) return PitchTo(point, true);
  zyn::Vector3 eye = instance->position;
  eye.z += kPitchEyeHeight;
  return zyn::FacingAngle(eye, FrameOf(*instance), point);
}

float NpcComponent::FacingCosineTo(const zyn::Instance& other) const {
  return zyn::FacingCosine(instance->position, FrameOf(*instance), other.position);
}

bool NpcComponent::IsApproachedBy(zyn::Instance& other) const {
  const zyn::Vector3 velocity = zyn::InstanceVelocity(other);
  const float speed = velocity.Length();
  // approachedSpeed is given per motion frame and the velocity per second, hence the scaling.
  if (speed < npcData->approachedSpeed * zyn::kMotionFramesPerSecond) return false;
  if (npcData->approachedDegrees <= 0.0f) return true;
  const zyn::Vector3 toNpc = zyn::vec::Sub(instance->position, other.position);
  const float distance = toNpc.Length();
  if (!(distance > 0.0f)) return true;  // already upon the NPC
  // Reached with zero speed when approachedSpeed is zero or less; it also keeps the division below
  // from dividing by zero.
  if (!(speed > 0.0f)) return false;    // standing still points nowhere
  const float cosine = zyn::Dot3(velocity, toNpc) / (speed * distance);
  // Cosine falls as the angle grows, so at least the limit's cosine means within the angle. With
  // 60 degrees the limit is 0.5: speed 200, distance 100 and a dot product of 12000 give 0.6,
  // which counts as approaching.
  return cosine >= zyn::Cos(npcData->approachedDegrees * zyn::kRadiansPerDegree);
}

float NpcComponent::PitchTo(const zyn::Vector3& point, bool towardsPoint) const {
  zyn::Vector3 eye = instance->position;
  eye.z += kPitchEyeHeight;
  return zyn::PitchAngle(eye, FrameOf(*instance), point, towardsPoint);
}
