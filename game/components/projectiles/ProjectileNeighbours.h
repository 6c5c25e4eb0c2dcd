#pragma once
// What a projectile's life asks of work that is not built yet: its impact effects, the drawing
// of its rope, the animation and script slots it plays, its effects, the network and the
// players (their rope records and active rope arrows) and NPC senses it tells. The
// least neighbours do nothing, draw nothing, answer "offline host" and know no player or
// stuck holder.
//
//   zyn::ScopedService<zyn::ProjectileNeighbours> use(zyn::ProjectileNeighboursSlot(), fake);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class ProjectileComponent;
class RopeSceneEntity;
class RopeSim;

class ProjectileNeighbours {
 public:
  virtual ~ProjectileNeighbours() = default;
  /// Plays an animation on channel 0 of the owner's first layer, to the end or looping.
  virtual void PlayAnimation(Instance& owner, uint16_t animation, bool toEnd) = 0;
  /// Sets channel 0 of the owner's first layer to play to the end.
  virtual void HoldAnimationEnd(Instance& owner) = 0;
  /// Raises an instance script event ("OnProjectileLaunched" ...) when the owner has a script.
  virtual void RaiseScriptEvent(Instance& owner, const char* name) = 0;
  /// Plays an effect record of the projectile data on the owner.
  virtual void PlayEffect(Instance& owner, const void* record) = 0;
  /// Removes an attached effect (the trail) from the owner.
  virtual void RemoveAttachedEffect(Instance& owner, uint32_t handle) = 0;
  /// Stops every effect of the owner.
  virtual void StopEffects(Instance& owner) = 0;
  /// Hides the stuck projectile, sets its collide flag bit 3 and wakes its bodies.
  virtual void HideStuck(Instance& owner) = 0;
  /// Sets or clears bit 0 of the owner's collide component release byte.
  virtual void SetCollideReleaseBit(Instance& owner, bool set) = 0;
  /// Whether a world ray from the owner's position straight down (filter 0xC7241B83, the owner
  /// ignored) hits something within the distance.
  virtual bool HitsBelow(Instance& owner, float distance) = 0;
  /// Whether the instance's collide component has its keep-stuck byte set.
  virtual bool KeepsStuck(Instance& instance) = 0;

  /// The requested impact effects, played once a frame.
  virtual void PlayImpactEffects(ProjectileComponent& projectile) = 0;
  /// The rope line's drawable takes a polyline of count points, or the particles of a rope
  /// simulation, with the data's rope parameters.
  virtual void DrawRopePoints(RopeSceneEntity& line, const void* params, const Vector3* points, uint32_t count) = 0;
  virtual void DrawRopeParticles(RopeSceneEntity& line, const void* params, const RopeSim& rope) = 0;

  /// The players (their Player records; an instance without one is no player):
  /// the active rope arrow (null when none or no player) and setting it (null clears it),
  virtual Instance* ActiveRopeArrow(Instance& player) = 0;
  virtual void SetActiveRopeArrow(Instance& player, Instance* arrow) = 0;
  /// the rope record: restarted when a rope is made, cleared when it goes, and the world
  /// point of one of the holder's rope pins (false, point untouched, when it has none),
  virtual void RestartPlayerRope(Instance& player) = 0;
  virtual void ClearPlayerRope(Instance& player) = 0;
  virtual bool PlayerRopePinPoint(Instance& holder, int32_t pinNumber, Vector3* point) = 0;
  /// the grapple target,
  virtual void SetGrappleTarget(Instance& player, const InstanceHandle& target) = 0;
  /// the ring of projectiles stuck in the player,
  virtual void PushStuckProjectile(Instance& player, Instance& projectile) = 0;
  /// and the players' projectile watchers, given a launched or a stuck projectile.
  virtual void WatchProjectile(Instance& projectile, bool stuck) = 0;

  /// Whether no multiplayer layer is active, and whether this station hosts.
  virtual bool IsOffline() = 0;
  virtual bool IsHost() = 0;
  /// Tells the replicated projectile its launch.
  virtual void SendLaunch(ProjectileComponent& projectile) = 0;
  /// Tells the weapon's replicated object where its rope arrow stuck (when it has one).
  virtual void SendProjectileAttached(Instance& weapon, ProjectileComponent& projectile) = 0;
  /// Object-transition event 24 to every NPC within the radius of the projectile.
  virtual void NoticeLanding(Instance& projectile, float radius) = 0;
};

class LeastProjectileNeighbours : public ProjectileNeighbours {
 public:
  void PlayAnimation(Instance&, uint16_t, bool) override {}
  void HoldAnimationEnd(Instance&) override {}
  void RaiseScriptEvent(Instance&, const char*) override {}
  void PlayEffect(Instance&, const void*) override {}
  void RemoveAttachedEffect(Instance&, uint32_t) override {}
  void StopEffects(Instance&) override {}
  void HideStuck(Instance&) override {}
  void SetCollideReleaseBit(Instance&, bool) override {}
  bool HitsBelow(Instance&, float) override { return true; }
  bool KeepsStuck(Instance&) override { return false; }
  void PlayImpactEffects(ProjectileComponent&) override {}
  void DrawRopePoints(RopeSceneEntity&, const void*, const Vector3*, uint32_t) override {}
  void DrawRopeParticles(RopeSceneEntity&, const void*, const RopeSim&) override {}
  Instance* ActiveRopeArrow(Instance&) override { return nullptr; }
  void SetActiveRopeArrow(Instance&, Instance*) override {}
  void RestartPlayerRope(Instance&) override {}
  void ClearPlayerRope(Instance&) override {}
  bool PlayerRopePinPoint(Instance&, int32_t, Vector3*) override { return false; }
  void SetGrappleTarget(Instance&, const InstanceHandle&) override {}
  void PushStuckProjectile(Instance&, Instance&) override {}
  void WatchProjectile(Instance&, bool) override {}
  bool IsOffline() override { return true; }
  bool IsHost() override { return true; }
  void SendLaunch(ProjectileComponent&) override {}
  void SendProjectileAttached(Instance&, ProjectileComponent&) override {}
  void NoticeLanding(Instance&, float) override {}
};

ServiceSlot<ProjectileNeighbours>& ProjectileNeighboursSlot();

}  // namespace zyn
