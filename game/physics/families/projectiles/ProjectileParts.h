#pragma once
// What a projectile's physics-facing operations need of the gameplay components not built yet:
// its release, attach and pass-through rules and collision mode, the network object, NPC and
// grab answers, markers, the segment a hit struck, the projectile component of an instance and
// its shooter. The least parts release and attach nothing, let nothing pass, know no network,
// NPC, grab, projectile component or shooter, and own nothing to destroy.
//
//   zyn::ProjectileParts& parts = zyn::ProjectilePartsSlot().Get();
//   if (!ahead) parts.Release(projectile, 0);

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ProjectileComponent;
struct CollisionPrimRef;

class ProjectileParts {
 public:
  virtual ~ProjectileParts() = default;
  /// The release of the projectile's state machine (with its flag argument).
  virtual void Release(ProjectileComponent& projectile, uint32_t flag) = 0;
  /// The state machine's attach with the component's attach record.
  virtual void Attach(ProjectileComponent& projectile) = 0;
  /// Attaches the projectile keeping its offset to a segment of `parent`.
  virtual void AttachToSegment(Instance& projectile, Instance& parent, uint8_t segment) = 0;
  /// Whether the projectile may pass through what it touches.
  virtual bool PassesThrough(ProjectileComponent& projectile) = 0;
  /// The collision-mode value (0: no contacts).
  virtual int32_t CollisionMode(ProjectileComponent& projectile) = 0;

  /// Whether the instance is a network copy held by another station.
  virtual bool HeldElsewhere(Instance& instance) = 0;
  /// Whether the instance is held by this station.
  virtual bool HeldHere(Instance& instance) = 0;
  /// Tells the network object the hit target, the segment and the projectile's placement.
  virtual void NotifyNetworkHit(uint32_t netRef, Instance& hitTarget, uint8_t segment, const Vector3& position,
                                const Quaternion& rotation) = 0;
  virtual void RefreshNetwork(uint32_t netRef) = 0;

  /// Whether the instance has an NPC component.
  virtual bool HasNpc(Instance& instance) = 0;
  /// An NPC in control mode 0: its mover's velocity / 30 (zero without a mover); false for
  /// any other instance.
  virtual bool NpcMoverVelocity(Instance& instance, Vector3* out) = 0;
  /// The grab permission (state-control value 483) of an NPC or the player's first controller;
  /// 0 without one.
  virtual int32_t GrabPermission(Instance& instance) = 0;
  /// Whether the NPC allows being grabbed.
  virtual bool NpcAllowsGrab(Instance& npc) = 0;
  /// The target's game-flag answer for a grab of the primitive by `owner` (-1 none).
  virtual int32_t GameFlagGrabAnswer(Instance& target, Instance& owner, const CollisionPrimRef* primitive) = 0;
  /// Whether the target's game flags allow grabbing the collision group, then whether it takes
  /// the grab (projectile owner, part, primitive).
  virtual bool TakeGrab(Instance& target, Instance& owner, uint32_t part, const CollisionPrimRef* primitive,
                        uint8_t group) = 0;

  /// Moves the projectile to `position`, marks its transform dirty and rebuilds it.
  virtual void Place(Instance& projectile, const Vector3& position) = 0;
  /// Forgets the instance's intro parent (the instance it was placed under).
  virtual void ClearIntroParent(Instance& instance) = 0;
  /// Removes the marker from the instance.
  virtual void RemoveMarker(Instance& instance, uint32_t marker) = 0;
  /// The segment of the struck instance at the hit position.
  virtual int32_t SegmentAt(Instance& struck, const Vector3& position) = 0;
  /// The instance's projectile component, or null.
  virtual ProjectileComponent* ProjectileOf(Instance& instance) = 0;
  /// Who shot the projectile: its query-60 answer, taken as its weapon's holder when that
  /// answer has a weapon component; null when unknown.
  virtual Instance* Shooter(Instance& projectile) = 0;
  /// Whether the shooter's first user-data object names a live held instance.
  virtual bool HoldsLiveInstance(Instance& shooter) = 0;
  /// The hit-response word the pair filters and contact handlers read (kFirstHitResponse
  /// ...) for the target (null: the world) and its primitive.
  virtual uint32_t HitResponse(ProjectileComponent& projectile, Instance* target, const CollisionPrimRef* primitive,
                               uint32_t form) = 0;
  /// The player's own hit test of a projectile flying along the direction (when the
  /// projectile's data asks for it); true when it may hit.
  virtual bool PlayerHitTest(Instance& player, ProjectileComponent& projectile, const Vector3& direction) = 0;
  /// The first step of the component's destructor: releases what the gameplay side of the
  /// record owns (its rope, its stick joint, its time-out listener) and stops its effects.
  virtual void DestroyParts(ProjectileComponent& projectile) = 0;
};

/// Forms of ProjectileParts::HitResponse: the world word, the object word, the character
/// word with the weapon's test.
inline constexpr uint32_t kFirstHitResponse = 0;
inline constexpr uint32_t kSecondHitResponse = 1;
inline constexpr uint32_t kCharacterHitResponse = 2;

class LeastProjectileParts final : public ProjectileParts {
 public:
  void Release(ProjectileComponent&, uint32_t) override {}
  void Attach(ProjectileComponent&) override {}
  void AttachToSegment(Instance&, Instance&, uint8_t) override {}
  bool PassesThrough(ProjectileComponent&) override { return false; }
  int32_t CollisionMode(ProjectileComponent&) override { return 1; }
  bool HeldElsewhere(Instance&) override { return false; }
  bool HeldHere(Instance&) override { return true; }
  void NotifyNetworkHit(uint32_t, Instance&, uint8_t, const Vector3&, const Quaternion&) override {}
  void RefreshNetwork(uint32_t) override {}
  bool HasNpc(Instance&) override { return false; }
  bool NpcMoverVelocity(Instance&, Vector3*) override { return false; }
  int32_t GrabPermission(Instance&) override { return 0; }
  bool NpcAllowsGrab(Instance&) override { return false; }
  int32_t GameFlagGrabAnswer(Instance&, Instance&, const CollisionPrimRef*) override { return -1; }
  bool TakeGrab(Instance&, Instance&, uint32_t, const CollisionPrimRef*, uint8_t) override { return false; }
  void Place(Instance& projectile, const Vector3& position) override;
  void ClearIntroParent(Instance&) override {}
  void RemoveMarker(Instance&, uint32_t) override {}
  int32_t SegmentAt(Instance&, const Vector3&) override { return 0; }
  ProjectileComponent* ProjectileOf(Instance&) override { return nullptr; }
  Instance* Shooter(Instance&) override { return nullptr; }
  bool HoldsLiveInstance(Instance&) override { return false; }
  uint32_t HitResponse(ProjectileComponent&, Instance*, const CollisionPrimRef*, uint32_t) override { return 1; }
  bool PlayerHitTest(Instance&, ProjectileComponent&, const Vector3&) override { return true; }
  void DestroyParts(ProjectileComponent&) override {}
};

ServiceSlot<ProjectileParts>& ProjectilePartsSlot();

}  // namespace zyn
