#include "game/physics/families/projectiles/TrajectorySolver.h"

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/projectiles/WeaponRay.h"

namespace zyn {

void StepTrajectory(const TrajectoryPath& query, Vector3* position, Vector3* velocity) {
  velocity->MulAssign(std::clamp(1.0f - query.fade, 0.0f, 1.0f));
  velocity->z += query.gravity;
  if (query.speedLimit > 0.0f) {
    const float speed = velocity->Length();
    if (speed > query.speedLimit) velocity->MulAssign(query.speedLimit / speed);
  }
  *position += *velocity;
  position->w = 0.0f;
}

namespace trajectory {

/// The struck instance's pose: its rigid body's when it has one, else its own.
void TakeBodyPose(const Instance& struck, TrajectoryHit* out) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&struck);
  if (rigid != nullptr && rigid->body != nullptr) {
    out->bodyPosition = rigid->body->position;
    out->bodyRotation = rigid->body->orientation;
    return;
  }
  out->bodyPosition = struck.position;
  out->bodyRotation = struck.GetRotationQuaternion();
}

int32_t PrimitiveField(uint8_t value) { return value == kWeaponRayNoPrimitive ? -1 : value; }

}  // namespace trajectory

bool SteppedTrajectorySolver::Solve(const TrajectoryPath& query, TrajectoryHit* out) {
  *out = {};
  Vector3 position = query.start;
  Vector3 velocity = query.velocity;
  // One query for every step: the cast changes none of its inputs and sets every output read
  // here.
  WeaponRayQuery ray{};
  ray.mask = query.mask;
  ray.shooter = query.ignore;
  for (uint32_t step = 0; step < query.maxSteps; ++step) {
    const Vector3 from = position;
    StepTrajectory(query, &position, &velocity);
    Vector3 segment = position;
    segment.SubAssign(from);
    // A step of no length (or none that can be measured) casts nothing; its length is the
    // square root of this, wanted only for a hit.
    const float lengthSquared = segment.LengthSquared();
    if (!(lengthSquared > 0.0f)) continue;
    ray.start = from;
    ray.end = position;
    if ((CastWeaponRay(query.ignore, &ray) & kWeaponRayHit) == 0) continue;
    Vector3 along = ray.hitPoint;
    along.SubAssign(from);
    out->steps = static_cast<float>(step) + std::min(along.Length() / std::sqrt(lengthSquared), 1.0f);
    out->point = ray.hitPoint;
    out->velocity = velocity;
    out->group = trajectory::PrimitiveField(ray.group);
    out->subGroup = trajectory::PrimitiveField(ray.subGroup);
    out->primKind = trajectory::PrimitiveField(ray.primKind);
    out->surface = ray.surface;
    const Instance* struck = ray.hitInstance.IsSet() ? GetInstance(ray.hitInstance) : nullptr;
    if (struck == nullptr) {
      out->kind = kTrajectoryWorld;
      return true;
    }
    out->kind = kTrajectoryBody;
    out->instance = ray.hitInstance;
    trajectory::TakeBodyPose(*struck, out);
    return true;
  }
  out->point = position;
  out->velocity = velocity;
  out->steps = static_cast<float>(query.maxSteps);
  return false;
}

ServiceSlot<TrajectorySolver>& TrajectorySolverSlot() {
  static SteppedTrajectorySolver stepped;
  static ServiceSlot<TrajectorySolver> slot(stepped, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
