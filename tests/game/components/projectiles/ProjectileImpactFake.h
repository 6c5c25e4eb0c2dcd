#pragma once
// The impact parts of a projectile's contacts as tests drive them: every rope attach allowed,
// the world's surface flags and the shooter's rope trait as set, and an impale that records
// its start and finish.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/components/projectiles/ProjectileImpactParts.h"

namespace projectile_test {

struct FakeImpale final : zyn::ProjectileImpactParts {
  uint32_t WorldSurfaceFlags(const zyn::ContactPoint&) override { return worldSurface; }
  bool CanRopeAttach(zyn::ProjectileComponent&, zyn::Instance*, const zyn::CollisionPrimRef*) override { return true; }
  bool HasRopeAttachTrait(zyn::Instance&) override { return ropeTrait; }
  bool IsGrapplePoint(zyn::Instance&) override { return false; }
  bool IsKindFourAmmunition(zyn::ProjectileComponent&) override { return false; }
  float WeaponDamageScale(zyn::Instance&) override { return 1.0f; }
  void PlayWeaponImpactEffect(zyn::Instance&, const zyn::Vector3&) override {}
  void SetNpcRopeArrow(zyn::Instance&, zyn::Instance&) override {}
  void QueueImpulse(zyn::Instance&, zyn::Instance*, const zyn::Vector3&, const zyn::Vector3&) override {}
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
  bool started = false;
  zyn::Vector3 startVelocity = {};
  float finishedMass = 0.0f;
};

}  // namespace projectile_test
