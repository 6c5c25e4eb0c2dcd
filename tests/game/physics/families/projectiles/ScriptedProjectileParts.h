// A projectile-parts fake for the physics-side tests: knows one projectile component and its
// shooter, and answers hit responses, pass-through, holding and the player hit test from fields
// the tests set. The rest answers as no player, NPC or network would.
#pragma once

#include "engine/instance/Instance.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/physics/families/projectiles/ProjectileParts.h"

namespace test {

// Answers come from the public fields at the end, so a test changes the behaviour by writing a
// field between calls. The fake owns neither pointer: the projectile and the shooter must outlive
// their use here.
struct ScriptedProjectileParts final : zyn::ProjectileParts {
  void Release(zyn::ProjectileComponent&, uint32_t) override {}
  void Attach(zyn::ProjectileComponent&) override {}
  void AttachToSegment(zyn::Instance&, zyn::Instance&, uint8_t) override {}
  bool PassesThrough(zyn::ProjectileComponent&) override { return passes; }
  int32_t CollisionMode(zyn::ProjectileComponent&) override { return collisionMode; }
  bool HeldElsewhere(zyn::Instance&) override { return false; }
  bool HeldHere(zyn::Instance&) override { return true; }
  void NotifyNetworkHit(uint32_t, zyn::Instance&, uint8_t, const zyn::Vector3&, const zyn::Quaternion&) override {}
  void RefreshNetwork(uint32_t) override {}
  bool HasNpc(zyn::Instance&) override { return false; }
  bool NpcMoverVelocity(zyn::Instance&, zyn::Vector3*) override { return false; }
  int32_t GrabPermission(zyn::Instance&) override { return 0; }
  bool NpcAllowsGrab(zyn::Instance&) override { return false; }
  int32_t GameFlagGrabAnswer(zyn::Instance&, zyn::Instance&, const zyn::CollisionPrimRef*) override { return -1; }
  bool TakeGrab(zyn::Instance&, zyn::Instance&, uint32_t, const zyn::CollisionPrimRef*, uint8_t) override {
    return false;
  }
  void Place(zyn::Instance&, const zyn::Vector3&) override {}
  void ClearIntroParent(zyn::Instance&) override {}
  void RemoveMarker(zyn::Instance&, uint32_t) override {}
  int32_t SegmentAt(zyn::Instance&, const zyn::Vector3&) override { return 0; }
  // Matches by address, so only the projectile's own instance yields a component and a shooter or
  // bystander gets null. The field is read without a null check, so `projectile` must be set
  // before this is called.
  zyn::ProjectileComponent* ProjectileOf(zyn::Instance& instance) override {
    return &instance == projectile->owner ? projectile : nullptr;
  }
  zyn::Instance* Shooter(zyn::Instance&) override { return shooter; }
  bool HoldsLiveInstance(zyn::Instance&) override { return holds; }
  // `form` indexes the table directly and has to be 0, 1 or 2. The struck instance and primitive
  // play no part in the answer.
  uint32_t HitResponse(zyn::ProjectileComponent&, zyn::Instance*, const zyn::CollisionPrimRef*, uint32_t form) override {
    return responses[form];
  }
  // The direction is stored before the answer is given, so it can be checked even when `playerHit`
  // is false. Only the latest call's direction is kept.
  bool PlayerHitTest(zyn::Instance&, zyn::ProjectileComponent&, const zyn::Vector3& direction) override {
    lastDirection = direction;
    return playerHit;
  }
  void DestroyParts(zyn::ProjectileComponent&) override {}

  zyn::ProjectileComponent* projectile = nullptr;
  zyn::Instance* shooter = nullptr;
  uint32_t responses[3] = {1, 1, 1};
  bool playerHit = true;
  zyn::Vector3 lastDirection = {};
  bool passes = false;
  bool holds = false;
  int32_t collisionMode = 1;
};

/// Makes the shape one of the owner's, of the given collision class.
inline void MakeOwnedShape(zyn::PhysicsShape* shape, zyn::ShapeUserRecord* user, zyn::Instance* owner, uint8_t cls) {
  // Reset runs before the owner and class are written, so nothing it clears can undo them.
  shape->Reset();
  *user = {owner, nullptr, nullptr, nullptr};
  // The record is passed by pointer, already filled. Its storage belongs to the caller, who keeps
  // it alive while the shape refers to it.
  shape->SetOwner(user);
  shape->collisionClass = cls;
}

}  // namespace test
