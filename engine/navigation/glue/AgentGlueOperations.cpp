// The agent glue's operations that read an object's body, transform and footprint: set-ups,
// the per-frame sync and the obstacle and repulsor rebuilds.
#include <cmath>

#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/planner/obstacles/ObstacleCalls.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstancePlacementParts.h"
#include "engine/instance/components/NavAgentGlue.h"
#include "engine/instance/components/BoxObstacles.h"
#include "engine/navigation/FootprintGeometry.h"
#include "engine/navigation/NavVectors.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"

namespace zyn {
namespace {

// Game time in microseconds to ticks of 1/30 second.
constexpr double kTicksPerMicrosecond = 3.0e-5;
// Rest is evaluated at most this often (ticks).
constexpr double kRestCheckPeriod = 15.0;
// The re-push interval of moving objects, drawn once per process (ticks).
constexpr uint32_t kRepushIntervalMin = 45;
// At 30 ticks a second the range is 1.5 to 2 seconds.
constexpr uint32_t kRepushIntervalMax = 60;
// A body is at rest below this speed and this footprint-scaled turn rate.
constexpr float kRestSpeed = 0.1f;
constexpr float kRestTurn = 1.0f;
constexpr int32_t kRepulsorTag = 0;
constexpr float kRepulsorFactor = 1.0f;

// Negative until the first draw; RepushInterval then keeps the drawn value for all glues.
float g_repushInterval = -1.0f;

float RepushInterval() {
  if (g_repushInterval < 0.0f) {
    g_repushInterval = static_cast<float>(RandomIntInRange(kRepushIntervalMin, kRepushIntervalMax));
  }
  return g_repushInterval;
}

// Half a second, 500000 microseconds, gives 15 ticks. The time passed in must not be later than
// the clock's, because the unsigned difference would wrap to a huge number.
double TicksSince(uint64_t then) { return static_cast<double>(NavGlueNow() - then) * kTicksPerMicrosecond; }

// Null both without a rigidbody component and for a component that has no body; callers then fall
// back to the transform.
PhysicsBody* BodyOf(Instance& instance) {
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  return rigid != nullptr ? rigid->body : nullptr;
}

Vector3 Diagonal(const FootprintBox& box) {
  return {box.maximum.x - box.minimum.x, box.maximum.y - box.minimum.y, box.maximum.z - box.minimum.z, 0.0f};
}

// The translation of the object's world matrix now and a frame ago.
void TransformMotion(Instance& instance, Vector3* current, Vector3* previous) {
  if (InstancePlacementPartsSlot().Get().FindTransformMotion(instance, *current, *previous)) return;
  *current = instance.position;
  *previous = instance.previousPosition;
}

// The object's position and velocity: its body's, else its transform's and its change.
void PositionAndVelocity(Instance& instance, Vector3* position, Vector3* velocity) {
  if (const PhysicsBody* body = BodyOf(instance)) {
    body->GetPosition(position);
    body->GetLinearVelocity(velocity);
    return;
  }
  Vector3 previous;
  TransformMotion(instance, position, &previous);
  *velocity = {position->x - previous.x, position->y - previous.y, position->z - previous.z, 0.0f};
}

// A body answers with its sleep state. Without one only the translation counts, compared exactly,
// so turning on the spot is still rest.
bool IsInstanceAtRest(Instance& instance) {
  if (const PhysicsBody* body = BodyOf(instance)) return body->IsAsleep();
  Vector3 current, previous;
  TransformMotion(instance, &current, &previous);
  return current.x == previous.x && current.y == previous.y && current.z == previous.z;
}

// Removes the obstacle, requested from the planner, and empties the handle.
void DropObstacle(bfx::ResourceHandle& obstacle) {
  if (obstacle.GetBlock() != nullptr) bfx::DestroyObstacle(obstacle);
  obstacle.Release();
}

}  // namespace

// Drops what the glue held and stores the new parameters. An object at rest gets its obstacle
// here, while a moving one waits for Sync to push it. False means only that there is no footprint
// to measure; the mode flags are set by then.
bool NavAgentGlue::SetupObstacle(Instance& instance, uint32_t hull, const NavObstacleSetup* setup,
                                 uint32_t classMask) {
  ReleaseNavObjects();
  // A zero push time makes the push interval count as long past, so Sync need not wait a full
  // interval before the first push of a moving object.
  pushTime = 0;
  flags = (flags & ~kModeBits) | ((hull & 1u) != 0 ? kHullFootprint : 0u);
  ApplyObstacleSetup(&obstacleDat, setup, classMask);
  // IsBodyAtRest needs footprintSize, which is set only further down, so a body's sleep state
  // decides here.
  if (IsInstanceAtRest(instance)) {
    RebuildObstacle(instance, Vector3{}, obstacleDat);
    flags |= kObstacleMode | kPlacedAtRest;
  } else {
    flags = (flags | kObstacleMode) & ~kPlacedAtRest;
  }
  FootprintBox box;
  Vector3 centre;
  if (!ComputeFootprint(&box, &centre, instance)) return false;
  footprintSize = Diagonal(box).Length();
  return true;
}

bfx::RepulsorImpl* NavAgentGlue::SetupRepulsor(Instance& instance, float extraRadius, float second, float third,
                                               uint32_t classMask) {
  ReleaseNavObjects();
  // ReplaceRepulsor returns early without kObstacleMode, so repulsors carry both flags.
  flags |= kObstacleMode | kRepulsorMode;
  FootprintBox box;
  Vector3 centre = instance.position;
  // Without a footprint the repulsor sits at the instance's position.
  if (ComputeFootprint(&box, &centre, instance)) footprintSize = Diagonal(box).Length();
  repulsorMask = classMask;
  // The radius reaches the corners of the box: a 2 by 3 by 6 footprint has a diagonal of 7, so an
  // extra radius of 0.5 gives 4. Note that `third` goes before `second`.
  repulsorShape[0] = footprintSize / 2.0f + extraRadius;
  repulsorShape[1] = third;
  repulsorShape[2] = second;
  ReplaceRepulsor(instance, centre);
  return repulsor;
}

// Works from the stored shape and mask, which must be set first. The old repulsor is destroyed
// before the pointer is overwritten, as the glue holds only one.
void NavAgentGlue::ReplaceRepulsor(Instance& instance, const Vector3& position) {
  if ((flags & kObstacleMode) == 0) return;
  if (repulsor != nullptr) {
    bfx::DestroyRepulsor(repulsor);
    repulsor = nullptr;
  }
  Vector3 velocity;
  instance.GetVelocity(velocity);
  repulsor = bfx::CreateRepulsor(ToVec3(position), ToVec3(velocity), {repulsorShape[0], repulsorShape[1], repulsorShape[2]},
                                 kRepulsorTag, kRepulsorFactor, repulsorMask);
}

// Places a box given by the caller, with no instance involved. Since kPlacedAtRest ends up clear,
// a later Sync that finds its instance at rest rebuilds the obstacle from that instance's
// footprint.
void NavAgentGlue::CreateBoxObstacle(const Vector3& centre, const Euler& angles, const Vector3& halfExtents,
                                     const NavObstacleSetup* setup, uint32_t classMask) {
  ReleaseNavObjects();
  flags = (flags & ~(kObstacleMode | kPlacedAtRest | kRepulsorMode)) | kHullFootprint;
  pushTime = 0;
  ApplyObstacleSetup(&obstacleDat, setup, classMask);
  DropObstacle(obstacle);
  // The corners include the centre: 10 with a half extent of 2 gives 8 and 12.
  const Vector3 low{centre.x - halfExtents.x, centre.y - halfExtents.y, centre.z - halfExtents.z, 0.0f};
  const Vector3 high{centre.x + halfExtents.x, centre.y + halfExtents.y, centre.z + halfExtents.z, 0.0f};
  SubmitBoxObstacle(&obstacle, centre, angles, low, high, &obstacleDat);
  pushTime = restCheckTime = NavGlueNow();
  flags = (flags | kObstacleMode) & ~kPlacedAtRest;
  footprintSize = Vector3{2.0f * halfExtents.x, 2.0f * halfExtents.y, 2.0f * halfExtents.z, 0.0f}.Length();
}

bfx::RepulsorImpl* NavAgentGlue::CreateBoxRepulsor(const Vector3& centre, const Vector3& /*ignored*/,
                                                   const Vector3& halfExtents, const Vector3& velocity,
                                                   float extraRadius, float second, float third, uint32_t classMask) {
  ReleaseNavObjects();
  flags |= kObstacleMode | kRepulsorMode;
  footprintSize = Vector3{2.0f * halfExtents.x, 2.0f * halfExtents.y, 2.0f * halfExtents.z, 0.0f}.Length();
  repulsorMask = classMask;
  repulsorShape[0] = footprintSize / 2.0f + extraRadius;
  repulsorShape[1] = third;
  repulsorShape[2] = second;
  repulsor = bfx::CreateRepulsor(ToVec3(centre), ToVec3(velocity), {repulsorShape[0], repulsorShape[1], repulsorShape[2]},
                                 kRepulsorTag, kRepulsorFactor, repulsorMask);
  return repulsor;
}

// The old obstacle goes first, so an object without a footprint ends up with none and keeps its
// former push time. The offset matters only to the swept path; a hull footprint ignores it.
void NavAgentGlue::RebuildObstacle(Instance& instance, const Vector3& offset, const bfx::ObstacleDat& params) {
  DropObstacle(obstacle);
  FootprintBox box;
  Vector3 centre;
  if (!ComputeFootprint(&box, &centre, instance)) return;
  Quaternion orientation;
  if (const PhysicsBody* body = BodyOf(instance)) {
    body->GetOrientation(&orientation);
  } else {
    orientation = instance.GetRotationQuaternion();
  }
  Matrix world;
  world.FromQuaternionTranslation(orientation, centre);
  Euler angles{0.0f, 0.0f, 0.0f, kEulerOrderDefault};
  FootprintBox placed = box;
  float yaw = 0.0f;
  if ((flags & kHullFootprint) != 0) {
    // Without an outline edge to rest on, the plain footprint box serves.
    if (HullFootprint(&placed, &yaw, box, world, centre.z)) {
      // Only the yaw is set, so the box stays upright however the object is tilted.
      angles.z = yaw;
    } else {
      angles.FromQuaternion(orientation);
    }
  } else {
    // The sweep may rewrite centre, orientation and box, so the angles are taken from the
    // orientation after it.
    SweepFootprint(&centre, &orientation, &placed, world, box, offset);
    angles.FromQuaternion(orientation);
  }
  SubmitBoxObstacle(&obstacle, centre, angles, placed.minimum, placed.maximum, &params);
  // Stamping both times makes the next rest check and the next push each wait their full period.
  pushTime = restCheckTime = NavGlueNow();
}

bool NavAgentGlue::IsBodyAtRest(const PhysicsBody& body) const {
  Vector3 linear, angular;
  body.GetLinearVelocity(&linear);
  angular = body.angularVelocity;
  // Scaling by size makes large objects count as moving at slower turns: at size 3 a rate of 0.3
  // gives 0.9 and passes, 0.4 gives 1.2 and fails.
  return linear.Length() < kRestSpeed && footprintSize * angular.Length() < kRestTurn;
}

// Repulsors follow the object on every call. Obstacles are costlier to move, so they are looked at
// once per rest-check period and rebuilt only on coming to rest or when a push is due.
void NavAgentGlue::Sync(Instance& instance) {
  if (active == 0) return;
  if ((flags & kRepulsorMode) != 0) {
    if (repulsor == nullptr) return;
    Vector3 position, velocity;
    PositionAndVelocity(instance, &position, &velocity);
    repulsor->SetPosition(ToVec3(position));
    repulsor->SetVelocity(ToVec3(velocity));
    return;
  }
  if (!(TicksSince(restCheckTime) > kRestCheckPeriod)) return;
  const PhysicsBody* body = BodyOf(instance);
  const bool atRest = body != nullptr ? IsBodyAtRest(*body) : IsInstanceAtRest(instance);
  restCheckTime = NavGlueNow();
  if (atRest) {
    // The obstacle already stands where the object came to rest.
    if ((flags & kPlacedAtRest) != 0) return;
    RebuildObstacle(instance, Vector3{}, obstacleDat);
    flags |= kPlacedAtRest;
    return;
  }
  // The resting obstacle goes as soon as movement is noticed. Its placement also stamped pushTime,
  // so an object that moves off 20 ticks later has no obstacle until the push interval has passed.
  if ((flags & kPlacedAtRest) != 0) {
    const bfx::HandleBlock* block = obstacle.GetBlock();
    // A request still pending is destroyed too, because nothing here could reach it once the
    // handle is released.
    if (obstacle.IsValid() || (block != nullptr && block->IsPending())) bfx::DestroyObstacle(obstacle);
    obstacle.Release();
    flags &= ~kPlacedAtRest;
  }
  const float interval = RepushInterval();
  if (!(TicksSince(pushTime) > interval)) return;
  Vector3 position, velocity;
  PositionAndVelocity(instance, &position, &velocity);
  // The offset stretches the box along the expected path: a velocity of 0.1 and an interval of 50
  // give 5.
  RebuildObstacle(instance, Vector3{velocity.x * interval, velocity.y * interval, velocity.z * interval, 0.0f},
                  obstacleDat);
}

}  // namespace zyn
