#pragma once
// What a projectile's contact tests share: the two shapes a contact names (the projectile's own
// and the other side's) with the message that delivers it, and impact parts that allow every
// rope attach, tell the world's surface flags and the shooter's rope trait as set, and record
// the pushes they queue and an impale's start and finish.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/components/projectiles/ProjectileContacts.h"
#include "game/components/projectiles/ProjectileImpactParts.h"
#include "game/physics/collision/ContactMessages.h"

namespace projectile_test {

/// The projectile's own shape and the shape it touches, each naming its instance and primitive.
struct ContactShapes {
  ~ContactShapes() { own.user = other.user = nullptr; }
  /// The projectile's own shape from now on.
  void Own(zyn::Instance& projectile, const zyn::CollisionPrimRef* primitive) {
    own.Reset();
    own.collisionClass = zyn::kProjectileOwnClass;
    ownRecord = {&projectile, primitive, nullptr, nullptr};
    own.user = &ownRecord;
  }
  /// A contact of the projectile with `hit`'s primitive, or with the world when `hit` is null.
  zyn::ContactPoint Touch(zyn::Instance* hit, const zyn::CollisionPrimRef* primitive, const zyn::Vector3& point,
                          const zyn::Vector3& normal) {
    other.Reset();
    otherRecord = {hit, primitive, nullptr, nullptr};
    other.user = &otherRecord;
    zyn::ContactPoint contact{};
    contact.position = point;
    contact.normal = normal;
    contact.shape1 = &own;
    contact.shape2 = hit != nullptr ? &other : nullptr;
    return contact;
  }

  zyn::PhysicsShape own{};
  zyn::PhysicsShape other{};
  zyn::ShapeUserRecord ownRecord = {};
  zyn::ShapeUserRecord otherRecord = {};
};

/// Delivers one contact to the projectile as the physics step does (a character's contacts
/// come in their own message).
inline void SendContact(zyn::ProjectileComponent& projectile, const zyn::ContactPoint& contact, bool character) {
  const zyn::ContactRecordsPayload payload = {&contact, 1};
  zyn::HandleProjectileMessage(projectile, {character ? zyn::kMsgCharacterContacts : zyn::kMsgProjectileContacts, &payload});
}

struct FakeImpale final : zyn::ProjectileImpactParts {
  uint32_t WorldSurfaceFlags(const zyn::ContactPoint&) override { return worldSurface; }
  bool CanRopeAttach(zyn::ProjectileComponent&, zyn::Instance*, const zyn::CollisionPrimRef*) override { return true; }
  bool HasRopeAttachTrait(zyn::Instance&) override { return ropeTrait; }
  bool IsGrapplePoint(zyn::Instance&) override { return false; }
  bool IsKindFourAmmunition(zyn::ProjectileComponent&) override { return false; }
  float WeaponDamageScale(zyn::Instance&) override { return 1.0f; }
  void SetNpcRopeArrow(zyn::Instance&, zyn::Instance& projectile) override { npcRopeArrow = &projectile; }
  void QueueImpulse(zyn::Instance&, zyn::Instance*, const zyn::Vector3&, const zyn::Vector3& impulse) override {
    ++queuedImpulses;
    lastImpulse = impulse;
  }
  zyn::PhysicsBody* RagdollBodyAt(zyn::Instance&, const zyn::Vector3&) override { return nullptr; }
  bool HasRagdoll(zyn::Instance&) override { return true; }
  bool ImpaleIdle(zyn::Instance&) override { return true; }
  void StartImpale(zyn::Instance&, zyn::Instance&, const zyn::Vector3&, int32_t, const zyn::Vector3& velocity) override {
    started = true;
    startVelocity = velocity;
  }
  bool ImpaleHasAnchor(zyn::Instance&) override { return true; }
  void FinishImpale(zyn::Instance&, zyn::Instance&, float mass, const zyn::Vector3&, const zyn::Vector3&) override {
    finishedMass = mass;
  }
  bool ImpaleActive(zyn::Instance&) override { return false; }
  void AttachImpaleRope(zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&) override {}

  uint32_t worldSurface = 0;  ///< kWorldSurface... bits of every world contact
  bool ropeTrait = false;
  zyn::Instance* npcRopeArrow = nullptr;  ///< the last rope arrow an NPC was told it holds
  int queuedImpulses = 0;
  zyn::Vector3 lastImpulse = {};
  bool started = false;
  zyn::Vector3 startVelocity = {};
  float finishedMass = 0.0f;
};

}  // namespace projectile_test
