#pragma once
// The projectiles' network side while the network manager lives: whether a session runs and
// this station hosts it, a launch marked on the projectile's replicated twin, and a rope
// arrow's attachment sent through its weapon's twin. Every other question of a projectile is
// still the answer in force before.
//
//   zyn::ProjectileNetwork network(zyn::ProjectileNeighboursSlot().Get());
//   zyn::ScopedService<zyn::ProjectileNeighbours> use(zyn::ProjectileNeighboursSlot(), network);

#include <cstdint>

#include "game/components/projectiles/ProjectileNeighbours.h"

namespace zyn {

class ProjectileNetwork final : public ProjectileNeighbours {
 public:
  explicit ProjectileNetwork(ProjectileNeighbours& others) : others_(others) {}

  bool IsOffline() override;
  /// Offline the station decides alone, as a host does.
  bool IsHost() override;
  void SendLaunch(ProjectileComponent& projectile) override;
  /// The rope arrow's object id, part index (255 when it is no part), target and stuck point.
  void SendProjectileAttached(Instance& weapon, ProjectileComponent& projectile) override;

  void PlayAnimation(Instance& owner, uint16_t animation, bool toEnd) override {
    others_.PlayAnimation(owner, animation, toEnd);
  }
  void HoldAnimationEnd(Instance& owner) override { others_.HoldAnimationEnd(owner); }
  void RaiseScriptEvent(Instance& owner, const char* name) override { others_.RaiseScriptEvent(owner, name); }
  void PlayEffect(Instance& owner, const void* record) override { others_.PlayEffect(owner, record); }
  void RemoveAttachedEffect(Instance& owner, uint32_t handle) override { others_.RemoveAttachedEffect(owner, handle); }
  void StopEffects(Instance& owner) override { others_.StopEffects(owner); }
  void HideStuck(Instance& owner) override { others_.HideStuck(owner); }
  void SetCollideReleaseBit(Instance& owner, bool set) override { others_.SetCollideReleaseBit(owner, set); }
  bool HitsBelow(Instance& owner, float distance) override { return others_.HitsBelow(owner, distance); }
  bool KeepsStuck(Instance& instance) override { return others_.KeepsStuck(instance); }
  void PlayImpactEffects(ProjectileComponent& projectile) override { others_.PlayImpactEffects(projectile); }
  void DrawRopePoints(RopeSceneEntity& line, const void* params, const Vector3* points, uint32_t count) override {
    others_.DrawRopePoints(line, params, points, count);
  }
  void DrawRopeParticles(RopeSceneEntity& line, const void* params, const RopeSim& rope) override {
    others_.DrawRopeParticles(line, params, rope);
  }
  Instance* ActiveRopeArrow(Instance& player) override { return others_.ActiveRopeArrow(player); }
  void SetActiveRopeArrow(Instance& player, Instance* arrow) override { others_.SetActiveRopeArrow(player, arrow); }
  void RestartPlayerRope(Instance& player) override { others_.RestartPlayerRope(player); }
  void ClearPlayerRope(Instance& player) override { others_.ClearPlayerRope(player); }
  bool PlayerRopePinPoint(Instance& holder, int32_t pinNumber, Vector3* point) override {
    return others_.PlayerRopePinPoint(holder, pinNumber, point);
  }
  void SetGrappleTarget(Instance& player, const InstanceHandle& target) override {
    others_.SetGrappleTarget(player, target);
  }
  void PushStuckProjectile(Instance& player, Instance& projectile) override {
    others_.PushStuckProjectile(player, projectile);
  }
  void WatchProjectile(Instance& projectile, bool stuck) override { others_.WatchProjectile(projectile, stuck); }
  void NoticeLanding(Instance& projectile, float radius) override { others_.NoticeLanding(projectile, radius); }

 private:
  ProjectileNeighbours& others_;
};

}  // namespace zyn
