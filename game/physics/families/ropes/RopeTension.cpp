/*
 * Turns one force magnitude into pulls on the hooked body, an optional carried body and the bend
 * bodies between. ApplyRopeTension does its refusing checks before it touches a body, so a false
 * return leaves them all as they were. It then pulls the two ends and walks the bends from the
 * hand outwards, aiming each at its neighbours.
 */
#include "game/physics/families/ropes/RopeTension.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/ropes/RopeParts.h"

namespace zyn {

namespace {

// The exact unit vector from one point to another, zero when they coincide.
Vector3 UnitTowards(const Vector3& from, const Vector3& to) {
  Vector3 d = phys::Sub(to, from);
  d.NormalizeOrZero();
  return d;
}

void Pull(PhysicsBody& body, const Vector3& towards, float force) {
  body.AddForce(phys::Scale(UnitTowards(body.position, towards), force));
}

}  // namespace

bool ApplyRopeTension(const GrappleRope& rope, std::span<const RopeBend> bends, float force, PhysicsBody* carried) {
  Instance* hooked = GetInstance(rope.hooked);
  const RigidbodyComponent* rigid = FindRigidbodyComponent(hooked);
  PhysicsBody* hookedBody = rigid != nullptr ? rigid->body : nullptr;
  if (hookedBody == nullptr || hookedBody == carried) return false;
  RopeParts& parts = RopePartsSlot().Get();
  Instance* holder = rope.ownerRecord.owner;
  Vector3 hand;
  if (holder == nullptr || !parts.HandPoint(*holder, &hand)) return false;
  // Woken only once the checks have passed, so a refused call does not disturb a sleeping body.
  if (hookedBody->IsAsleep()) hookedBody->Wake();
  const PhysicsBody* last = bends.empty() ? nullptr : bends.back().body;
  Pull(*hookedBody, last != nullptr ? last->position : hand, force);
  Vector3 hangPoint;
  // A holder without the second marker only skips the carried body's pull; the call still
  // succeeds.
  if (carried != nullptr && parts.SecondMarkerPoint(*holder, &hangPoint)) Pull(*carried, hangPoint, force);
  for (size_t i = 0; i < bends.size(); ++i) {
    PhysicsBody* body = bends[i].body;
    if (body == nullptr) continue;
    // A neighbouring bend without a body is not skipped over: the hooked body stands in for it on
    // this side, the hand on the other.
    const PhysicsBody* nextBody = i + 1 < bends.size() ? bends[i + 1].body : hookedBody;
    const Vector3 next = nextBody != nullptr ? nextBody->position : hookedBody->position;
    const Vector3 previous = i > 0 && bends[i - 1].body != nullptr ? bends[i - 1].body->position : hand;
    // Two unit vectors are summed, so the bend angle sets the strength: a straight rope cancels to
    // 0, a right angle gives about 1.41 times the force, and a rope folded back on itself gives
    // twice.
    const Vector3 both = phys::Add(UnitTowards(body->position, next), UnitTowards(body->position, previous));
    body->AddForce(phys::Scale(both, force));
  }
  return true;
}

}  // namespace zyn
