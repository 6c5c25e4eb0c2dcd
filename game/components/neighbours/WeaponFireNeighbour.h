#pragma once
// What a weapon's shot asks of the code above the gameplay components: the players (their
// aim-target search, lock-on target, use requests, shot observers and statistics), the NPCs
// (filling an NPC's shot request, events to the NPCs around a point), the HUD's hit feedback, the effects a shot plays, spawning an ammunition object at
// the weapon's mount, the projectile celebration of the target's game flags, the NPC
// component and a player's stored aim point. The least neighbour is a game without players or
// NPCs, effects or celebrations; spawning gives nothing.
//
//   zyn::WeaponFireNeighbour& game = zyn::GetWeaponFireNeighbour();
//   if (zyn::Instance* target = game.AimTarget(*player)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct WeaponShotParams;


class WeaponFireNeighbour {
 public:
  virtual ~WeaponFireNeighbour() = default;
  /// The player's aim-target search (its sense target online when the search finds none), or null.
  virtual Instance* AimTarget(Instance& player) = 0;
  /// The first target of a player's target watcher, or null.
  virtual Instance* LockOnTarget(Instance& player) = 0;
  /// A player holder fills the use request of an item (`Player::PrepareUseRequest`).
  virtual void PreparePlayerUseRequest(Instance& player, Instance& item, WeaponShotParams& request) = 0;
  /// An NPC holder fills its shot request (`NpcComponent::FillShotRequest`); false without NPC data.
  virtual bool FillNpcShotRequest(Instance& npc, WeaponShotParams& request) = 0;
  /// The player's shot observers are told of a shot.
  virtual void NotifyShotObservers(Instance& player, Instance& weapon, Instance* notifyTarget) = 0;
  /// The player's shot statistics: its shot counter, its stats counters and the weapon-use record.
  virtual void CountPlayerShot(Instance& player, Instance& weapon) = 0;
  /// Object-transition event `transition` to every NPC within `radius` of `centre`.
  virtual void SendNpcEventInRadius(const Vector3& centre, float radius, int32_t transition) = 0;
  /// The HUD's reticule hit feedback of a hostile player hit.
  virtual void ShowReticuleHitFeedback(Instance& shooter, Instance& victim) = 0;
  /// The weapon's muzzle effect.
  virtual void PlayMuzzleEffect(Instance& weapon) = 0;
  /// One of the weapon's impact effect lists (0 or 1) at a point.
  virtual void PlayImpactEffect(Instance& weapon, uint32_t list, const Vector3& point) = 0;
  /// The ammunition's impact effect (its kind and effect id) at a traced shot's result; the
  /// firing instance may be null.
  virtual void PlayAmmoImpact(Instance* firing, uint32_t kind, uint32_t effect, const Vector3& point) = 0;
  /// A traced shot's damage in a hit zone (0 or more), with the struck material, reported to
  /// the scripts of the loaded units.
  virtual void ReportHit(int32_t zone, uint32_t material, float damage) = 0;
  /// Spawns an ammunition object at the weapon's spawn mount (replicated classes only on the
  /// host), or null.
  virtual Instance* SpawnAtMount(Instance& weapon, uint32_t objectId) = 0;
  /// True when the object's class is replicated.
  virtual bool IsReplicatedClass(uint32_t objectId) = 0;
  /// The target's game flags take a projectile celebration of the holder's shot (their rules,
  /// the holder's cool-down, the target marked); false when refused or without game flags.
  virtual bool StartCelebration(Instance& target, Instance& holder, Instance& weapon, Instance& projectile) = 0;
  /// Whether an NPC instance has its NPC component.
  virtual bool HasNpcComponent(Instance& npc) = 0;
  /// The point a player aims at (kept by the player's aiming); false when it keeps none.
  virtual bool PlayerAimPoint(Instance& player, Vector3& out) = 0;
  /// Plays an effect on the firing instance at a point along a direction (the muzzle flash).
  virtual void PlayLaunchEffect(Instance& firing, uint32_t effect, const Vector3& point, const Vector3& direction) = 0;
  /// Runs an effect from a point toward another (the shot's trail).
  virtual void PlayTrailEffect(Instance& firing, uint32_t effect, const Vector3& from, const Vector3& to) = 0;
};

// The game's neighbour builds on it, answering what the game can answer so far.
class LeastWeaponFireNeighbour : public WeaponFireNeighbour {
 public:
  Instance* AimTarget(Instance&) override { return nullptr; }
  Instance* LockOnTarget(Instance&) override { return nullptr; }
  void PreparePlayerUseRequest(Instance&, Instance&, WeaponShotParams&) override {}
  bool FillNpcShotRequest(Instance&, WeaponShotParams&) override { return false; }
  void NotifyShotObservers(Instance&, Instance&, Instance*) override {}
  void CountPlayerShot(Instance&, Instance&) override {}
  void SendNpcEventInRadius(const Vector3&, float, int32_t) override {}
  void ShowReticuleHitFeedback(Instance&, Instance&) override {}
  void PlayMuzzleEffect(Instance&) override {}
  void PlayImpactEffect(Instance&, uint32_t, const Vector3&) override {}
  void PlayAmmoImpact(Instance*, uint32_t, uint32_t, const Vector3&) override {}
  void ReportHit(int32_t, uint32_t, float) override {}
  Instance* SpawnAtMount(Instance&, uint32_t) override { return nullptr; }
  bool IsReplicatedClass(uint32_t) override { return false; }
  bool StartCelebration(Instance&, Instance&, Instance&, Instance&) override { return false; }
  bool HasNpcComponent(Instance&) override { return false; }
  bool PlayerAimPoint(Instance&, Vector3&) override { return false; }
  void PlayLaunchEffect(Instance&, uint32_t, const Vector3&, const Vector3&) override {}
  void PlayTrailEffect(Instance&, uint32_t, const Vector3&, const Vector3&) override {}
};

ServiceSlot<WeaponFireNeighbour>& WeaponFireNeighbourSlot();
inline WeaponFireNeighbour& GetWeaponFireNeighbour() { return WeaponFireNeighbourSlot().Get(); }

}  // namespace zyn
