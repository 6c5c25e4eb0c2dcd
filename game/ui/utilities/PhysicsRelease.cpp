/*
 * Hands an instance over from its parent to the physics simulation: it is unlinked, its collide
 * component is woken, and its body is given the motion measured on the root segment. Each
 * component is optional, and the primitives are switched on at the end whether or not there is a
 * body.
 */
#include "game/ui/utilities/PhysicsRelease.h"

#include <cmath>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/instance/FrameTimeScale.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/parts/PrimitiveSwitches.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/ui/utilities/SegmentMotion.h"

namespace zyn {
namespace {

constexpr int32_t kRootSegment = 0;
/// The primitives that collide again once the instance is let go.
constexpr int32_t kReleasedPrimitiveGroup = 1;
constexpr int32_t kAnySurface = -1;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void Scale(Vector3* v, float s) { *v = Vector3{v->x * s, v->y * s, v->z * s, 0.0f}; }

}  // namespace

void ReleaseInstanceAsPhysicsObject(Instance& instance, float maximumSpeed, float maximumSpin) {
  if (HierarchyComponent* links = HierarchyComponent::Of(&instance)) links->Detach();
  if (CollideComponent* collide = FindCollideComponent(&instance)) collide->Wake();
  RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  if (rigid != nullptr && rigid->body != nullptr) {
    // With a frame time of zero or less both measurements below give zero vectors, so the body is
    // set to rest.
    const float seconds = GetFrameTimeScale().Get() * FrameTimeScale::kSecondsPerFrame;
    Vector3 velocity, spin;
    GetSegmentVelocity(&velocity, instance, kRootSegment, kNoOtherSegment, seconds);
    // Naming the root twice selects the route that compares one segment's orientation between
    // frames; two different segments would use the line between them.
    GetSegmentAngularVelocity(&spin, instance, kRootSegment, kRootSegment, seconds);
    const float speed = velocity.Length();
    const float turning = spin.Length();
    if (maximumSpeed >= 0.0f && speed > maximumSpeed) {
      const float ratio = maximumSpeed / speed;
      Scale(&velocity, ratio);
      // A speed of 1200 against a maximum of 600 gives a ratio of 0.5, so a spin of 8 gets a limit
      // of 4. When the speed is within bounds, a negative maximum spin leaves the spin unbounded.
      if (maximumSpin < 0.0f) maximumSpin = turning * ratio;
    }
    if (maximumSpin >= 0.0f && turning > maximumSpin) Scale(&spin, maximumSpin / turning);
    PhysicsBody& body = *rigid->body;
    body.Wake();
    // A NaN speed fails the comparisons above and arrives here unscaled; the body then keeps the
    // velocity it had.
    if (Finite(velocity)) body.linearVelocity = velocity;
    if (Finite(spin)) body.angularVelocity = spin;
  }
  SetCollisionPrimFlags(instance, true, kReleasedPrimitiveGroup, kAnySurface, false);
}

}  // namespace zyn
