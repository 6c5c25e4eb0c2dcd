#pragma once
// What a projectile's contacts, attachment, pin pull and damage ask of work that is not built
// yet or sits above the gameplay components: world surface flags, rope permissions and traits,
// grapple points, the weapon's ammunition kind, the NPC's rope arrow, the multibody impulse
// queue, ragdoll bodies and the victim's impale component. The least parts
// answer as a world without surface flags, ragdolls, NPC records or impale components; grapple
// points they read from the sensible components, rope permissions from the hit rules, and a
// queued push they give the hit body at once.
//
//   zyn::ScopedService<zyn::ProjectileImpactParts> use(zyn::ProjectileImpactPartsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class PhysicsBody;
class ProjectileComponent;
struct CollisionPrimRef;
struct ContactPoint;

/// Bits of a world surface's flags that the contacts read.
inline constexpr uint32_t kWorldSurfaceKeep = 0x1;
inline constexpr uint32_t kWorldSurfaceRopeWithTrait = 0x400;
inline constexpr uint32_t kWorldSurfaceRopeAttachable = 0x1000;

class ProjectileImpactParts {
 public:
  virtual ~ProjectileImpactParts() = default;
  /// The flags of the world surface a contact touched (kWorldSurface...; 0 none).
  virtual uint32_t WorldSurfaceFlags(const ContactPoint& contact) = 0;
  /// Whether the rope may attach to the instance's primitive (both null: the world).
  virtual bool CanRopeAttach(ProjectileComponent& projectile, Instance* hit, const CollisionPrimRef* primitive) = 0;
  /// Whether the shooter has the rope-attach trait.
  virtual bool HasRopeAttachTrait(Instance& shooter) = 0;
  /// Whether the instance is a grapple point (its sensible definition's byte 2).
  virtual bool IsGrapplePoint(Instance& instance) = 0;
  /// Whether the projectile is its weapon's ammunition of loadout item kind 4.
  virtual bool IsKindFourAmmunition(ProjectileComponent& projectile) = 0;
  /// The weapon's damage scale (1.0 without a weapon component).
  virtual float WeaponDamageScale(Instance& weapon) = 0;
  /// The NPC remembers the projectile as the rope arrow in it.
  virtual void SetNpcRopeArrow(Instance& npc, Instance& projectile) = 0;
  /// Queues a collision push for the hit instance (kind 7, from the shooter) at the point.
  virtual void QueueImpulse(Instance& hit, Instance* shooter, const Vector3& point, const Vector3& impulse) = 0;
  /// The ragdoll body of a character at the contact, or null (no ragdoll).
  virtual PhysicsBody* RagdollBodyAt(Instance& character, const Vector3& point) = 0;

  /// The victim's impale component: whether it has a ragdoll to impale; whether its impale
  /// component is idle (made when missing); start, finish with release, its anchor, and
  /// whether a shooter's impale is active with its rope anchored at a point.
  virtual bool HasRagdoll(Instance& victim) = 0;
  virtual bool ImpaleIdle(Instance& victim) = 0;
  virtual void StartImpale(Instance& victim, Instance& projectile, const Vector3& point, int32_t bone,
                           const Vector3& velocity) = 0;
  virtual bool ImpaleHasAnchor(Instance& victim) = 0;
  virtual void FinishImpale(Instance& victim, Instance& projectile, float mass, const Vector3& point,
                            const Vector3& velocity) = 0;
  virtual bool ImpaleActive(Instance& shooter) = 0;
  virtual void AttachImpaleRope(Instance& shooter, const Vector3& point, const Vector3& normal) = 0;
};

class LeastProjectileImpactParts final : public ProjectileImpactParts {
 public:
  uint32_t WorldSurfaceFlags(const ContactPoint&) override { return 0; }
  /// The shooter's rope-attach permission and, on an NPC, the NPC's own and its game flags'
  /// answer (ProjectileHitRules); true without a shooter.
  bool CanRopeAttach(ProjectileComponent& projectile, Instance* hit, const CollisionPrimRef* primitive) override;
  bool HasRopeAttachTrait(Instance&) override { return false; }
  /// Answers from the instance's sensible component: its definition's byte 2.
  bool IsGrapplePoint(Instance& instance) override;
  bool IsKindFourAmmunition(ProjectileComponent&) override { return false; }
  float WeaponDamageScale(Instance&) override { return 1.0f; }
  void SetNpcRopeArrow(Instance&, Instance&) override {}
  /// Pushes the hit instance's rigid body at once (woken first): contacts are applied after the
  /// step, where the queue would hand it over.
  void QueueImpulse(Instance& hit, Instance*, const Vector3& point, const Vector3& impulse) override;
  PhysicsBody* RagdollBodyAt(Instance&, const Vector3&) override { return nullptr; }
  bool HasRagdoll(Instance&) override { return false; }
  bool ImpaleIdle(Instance&) override { return false; }
  void StartImpale(Instance&, Instance&, const Vector3&, int32_t, const Vector3&) override {}
  bool ImpaleHasAnchor(Instance&) override { return false; }
  void FinishImpale(Instance&, Instance&, float, const Vector3&, const Vector3&) override {}
  bool ImpaleActive(Instance&) override { return false; }
  void AttachImpaleRope(Instance&, const Vector3&, const Vector3&) override {}
};

ServiceSlot<ProjectileImpactParts>& ProjectileImpactPartsSlot();

/// What the hit instance's game flags and health, and the shooter's and NPC's states, say of
/// a projectile's hit; the game shell installs its own (the least rules override nothing, allow
/// every pin wall and rope, and accept no primitive).
class ProjectileHitRules {
 public:
  virtual ~ProjectileHitRules() = default;
  /// The target's game-flag response for the projectile's hit on the primitive; -1 none.
  virtual int32_t ResponseOverride(Instance& target, Instance& projectile, const CollisionPrimRef* primitive) = 0;
  /// Whether the target's health accepts a projectile hit on the primitive.
  virtual bool HealthAccepts(Instance& target, const CollisionPrimRef* primitive) = 0;
  /// Whether the victim's game flags allow pinning it by the primitive's group.
  virtual bool PinAllowed(Instance& victim, const CollisionPrimRef* primitive) = 0;
  /// The victim's game flags keep the raw amount as the last damage and the hit-location
  /// value of (projectile, primitive) as the last location.
  virtual void RecordDamage(Instance& victim, Instance& projectile, const CollisionPrimRef* primitive,
                            int32_t amount) = 0;
  /// The shooter's rope-attach permission (state-control property 483 of its NPC component or
  /// of the player's first controller); true when it has no such value.
  virtual bool RopeAttachPermitted(Instance& shooter) = 0;
  /// Whether the NPC lets a rope arrow hold in it.
  virtual bool NpcAllowsRope(Instance& npc) = 0;
};

class LeastProjectileHitRules final : public ProjectileHitRules {
 public:
  int32_t ResponseOverride(Instance&, Instance&, const CollisionPrimRef*) override { return -1; }
  bool HealthAccepts(Instance&, const CollisionPrimRef*) override { return false; }
  bool PinAllowed(Instance&, const CollisionPrimRef*) override { return true; }
  void RecordDamage(Instance&, Instance&, const CollisionPrimRef*, int32_t) override {}
  bool RopeAttachPermitted(Instance&) override { return true; }
  bool NpcAllowsRope(Instance&) override { return true; }
};

ServiceSlot<ProjectileHitRules>& ProjectileHitRulesSlot();

}  // namespace zyn
