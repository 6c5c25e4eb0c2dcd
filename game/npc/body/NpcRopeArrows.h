#pragma once
// The NPC side of a projectile's impact: an NPC a rope arrow sticks in keeps it as its live
// projectile (the one ForceProjectileTimeout times out when its interaction ends). Every other
// impact question goes on to the projectile parts that were in force before.
//
//   InstallNpcRopeArrows();   // the game's start-up, after the projectile parts

#include <cstdint>

#include "game/components/projectiles/ProjectileImpactParts.h"

class NpcRopeArrowParts final : public zyn::ProjectileImpactParts {
 public:
  /// `inner` answers every question but the NPC's rope arrow; it must outlive these parts.
  explicit NpcRopeArrowParts(zyn::ProjectileImpactParts& inner) : inner_(inner) {}

  void SetNpcRopeArrow(zyn::Instance& npc, zyn::Instance& projectile) override;

  uint32_t WorldSurfaceFlags(const zyn::ContactPoint& contact) override { return inner_.WorldSurfaceFlags(contact); }
  bool CanRopeAttach(zyn::ProjectileComponent& projectile, zyn::Instance* hit,
                     const zyn::CollisionPrimRef* primitive) override {
    return inner_.CanRopeAttach(projectile, hit, primitive);
  }
  bool HasRopeAttachTrait(zyn::Instance& shooter) override { return inner_.HasRopeAttachTrait(shooter); }
  bool IsGrapplePoint(zyn::Instance& instance) override { return inner_.IsGrapplePoint(instance); }
  bool IsKindFourAmmunition(zyn::ProjectileComponent& projectile) override {
    return inner_.IsKindFourAmmunition(projectile);
  }
  float WeaponDamageScale(zyn::Instance& weapon) override { return inner_.WeaponDamageScale(weapon); }
  void QueueImpulse(zyn::Instance& hit, zyn::Instance* shooter, const zyn::Vector3& point,
                    const zyn::Vector3& impulse) override {
    inner_.QueueImpulse(hit, shooter, point, impulse);
  }
  zyn::PhysicsBody* RagdollBodyAt(zyn::Instance& character, const zyn::Vector3& point) override {
    return inner_.RagdollBodyAt(character, point);
  }
  bool HasRagdoll(zyn::Instance& victim) override { return inner_.HasRagdoll(victim); }
  bool ImpaleIdle(zyn::Instance& victim) override { return inner_.ImpaleIdle(victim); }
  void StartImpale(zyn::Instance& victim, zyn::Instance& projectile, const zyn::Vector3& point, int32_t bone,
                   const zyn::Vector3& velocity) override {
    inner_.StartImpale(victim, projectile, point, bone, velocity);
  }
  bool ImpaleHasAnchor(zyn::Instance& victim) override { return inner_.ImpaleHasAnchor(victim); }
  void FinishImpale(zyn::Instance& victim, zyn::Instance& projectile, float mass, const zyn::Vector3& point,
                    const zyn::Vector3& velocity) override {
    inner_.FinishImpale(victim, projectile, mass, point, velocity);
  }
  bool ImpaleActive(zyn::Instance& shooter) override { return inner_.ImpaleActive(shooter); }
  void AttachImpaleRope(zyn::Instance& shooter, const zyn::Vector3& point, const zyn::Vector3& normal) override {
    inner_.AttachImpaleRope(shooter, point, normal);
  }

 private:
  zyn::ProjectileImpactParts& inner_;
};

/// Installs the NPC's parts over the projectile parts in force (once).
void InstallNpcRopeArrows();
