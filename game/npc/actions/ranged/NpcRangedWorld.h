#pragma once
// What a ranged attack asks of the NPC's weapons, the target's ranged attack point, the battle
// conductor's attack tokens, the squad, the cover system and the players that the behaviour
// layer answers (the carried object is the NPC's carrying, NpcCarrying). The default reads the
// weapon in the NPC's hand (its loaded rounds and magazine, the top-up) from the weapon
// component, and the NPC begins the use of an object's throwable source by telling the object
// (its held transition); every other question has its neutral answer: no set's weapon
// recognised in a hand, no anchor, no planning switch, no attack point on any target, every
// attack kind granted and its registration dropped, a cover point that stays usable, a target
// reachable on the mesh, normal difficulty, no player rule (no protected state, no flagged
// item, no perfect-aim state, no view of the NPC), and the notices and stimuli of a running
// attack dropped.
//
//   NpcRangedWorld& world = GetNpcRangedWorld();
//   if (!world.AllowsAttack(npc, *target, data.attackKind)) return false;

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
struct CoverPoint;
}  // namespace zyn

class NpcComponent;

/// The target's ranged attack point (its kind-21 interaction for the NPC's character type).
struct RangedAttackPoint {
  static constexpr uint32_t kAttackable = 1u << 1;
  static constexpr uint32_t kOneShot = 1u << 3;       ///< one burst ends the attack; the target is removed
  static constexpr uint32_t kLeash = 1u << 4;         ///< the target must stay within `leashRadius` of the anchor
  static constexpr uint32_t kNoAimError = 1u << 5;
  static constexpr uint32_t kNoAimDelay = 1u << 6;
  static constexpr uint32_t kForcesGrenade = 1u << 7;
  static constexpr uint32_t kWeaponModeThree = 1u << 9;
  uint32_t flags = 0;
  float leashRadius = 0.0f;
  float cooldown = 0.0f;  ///< seconds the point stays unusable after the attack; not positive: none
  int32_t enterRequest = 0;
  int32_t exitRequest = 0;
  int32_t maxShots = -1;  ///< bursts at this point; negative: no limit
};

class NpcRangedWorld {
 public:
  /// How the ranged attack's use of an attack point ended, for `EndPointUse`.
  static constexpr int32_t kUseAborted = 0, kUseCompleted = 1;

  virtual ~NpcRangedWorld() = default;

  // --- The weapon in the NPC's hand (item slot 0) ---
  /// Whether it has a weapon component.
  virtual bool HasWeapon(NpcComponent& npc) = 0;
  /// The rounds loaded; whether it fires a secondary ammunition item and holds one.
  virtual int32_t LoadedRounds(NpcComponent& npc) = 0;
  virtual bool UsesSecondaryAmmo(NpcComponent& npc) = 0;
  virtual bool HasSecondaryAmmo(NpcComponent& npc) = 0;
  /// The magazine capacity of the first of slots 0 and 1 whose weapon reports one from 2 to
  /// 250; 0 for none.
  virtual int32_t MagazineCapacity(NpcComponent& npc) = 0;
  /// Tops the magazine up to `rounds`.
  virtual void TopUpMagazine(NpcComponent& npc, int32_t rounds) = 0;
  /// The weapon's ready notice.
  virtual void SendReadyNotice(NpcComponent& npc) = 0;
  /// The weapon's mode, and a switch of it.
  virtual int32_t WeaponMode(NpcComponent& npc) = 0;
  virtual void SetWeaponMode(NpcComponent& npc, int32_t mode) = 0;
  /// Clears its fire request and stops its firing.
  virtual void StopWeaponFiring(NpcComponent& npc) = 0;
  /// Makes weapon set `set` current and, with `equip`, puts its weapon in the hand (the
  /// weapon-set switch, network master only).
  virtual void SelectWeaponSet(NpcComponent& npc, int32_t set, bool equip) = 0;
  virtual int32_t CurrentWeaponSet(NpcComponent& npc) = 0;
  /// Whether the item is the weapon object of weapon set `set`.
  virtual bool IsSetWeapon(NpcComponent& npc, int32_t set, zyn::Instance& item) = 0;

  // --- The target's ranged attack point ---
  /// The point the target offers the NPC; false for none.
  virtual bool FindAttackPoint(NpcComponent& npc, zyn::Instance& target, RangedAttackPoint* out) = 0;
  /// Reserves it for the NPC (false when refused), or lets it go.
  virtual bool ReservePoint(NpcComponent& npc, zyn::Instance& target, bool reserve) = 0;
  /// The NPC begins using it, and ends with `kUseAborted` or `kUseCompleted`.
  virtual void BeginPointUse(NpcComponent& npc, zyn::Instance& target) = 0;
  virtual void EndPointUse(NpcComponent& npc, zyn::Instance& target, int32_t result) = 0;
  virtual void StartPointCooldown(NpcComponent& npc, zyn::Instance& target, float seconds) = 0;

  // --- The battle conductor ---
  /// Whether the conductor grants an attack of `kind` by the NPC on the target now (its token
  /// request in mode 2).
  virtual bool AllowsAttack(NpcComponent& npc, zyn::Instance& target, int32_t kind) = 0;
  /// Registers an attack of `kind` (starting that kind's cooldowns); negative kinds register
  /// nothing. Releases the NPC's slot of `kind` on the target.
  virtual void RegisterAttack(NpcComponent& npc, zyn::Instance& target, int32_t kind) = 0;
  virtual void ReleaseAttack(NpcComponent& npc, zyn::Instance& target, int32_t kind) = 0;
  /// The cooldown (seconds) of an attack kind.
  virtual float AttackKindCooldown(int32_t kind) = 0;
  /// The attack stimulus (kind 7) naming the target, from the NPC's position within `radius`.
  virtual void BroadcastAttackStimulus(NpcComponent& npc, zyn::Instance& target, float radius) = 0;
  /// The suppression tracking of the NPC: whether it is under suppression now.
  virtual bool TrackSuppression(NpcComponent& npc) = 0;

  // --- The NPC's cover and squad ---
  /// Whether the cover point is still usable for the NPC.
  virtual bool CoverUsable(NpcComponent& npc, zyn::CoverPoint& cover) = 0;
  /// The squad's notice that the NPC attacks the target.
  virtual void SquadAttackNotice(NpcComponent& npc, zyn::Instance& target) = 0;

  // --- Objects and characters ---
  /// Begins the NPC's use of the object's throwable-source interaction; false without one.
  virtual bool BeginThrowableUse(NpcComponent& npc, zyn::Instance& object) = 0;
  /// Ends the use BeginThrowableUse began, `completed` when the NPC threw what it took.
  virtual void EndThrowableUse(NpcComponent& npc, zyn::Instance& object, bool completed) = 0;
  /// Switches a character's planning off (it is about to be carried) or on again.
  virtual void SwitchPlanning(NpcComponent& character, bool on) = 0;
  /// The NPC's anchor (the leash of an attack point); false without one.
  virtual bool Anchor(NpcComponent& npc, zyn::Vector3* out) = 0;
  /// Removes a one-shot target unless it (or its parent) is already marked for removal.
  virtual void RemoveTarget(zyn::Instance& target) = 0;

  // --- The target and the players ---
  virtual bool TargetUnreachable(NpcComponent& npc, zyn::Instance& target) = 0;
  /// The game's difficulty: 0, 1 or 2.
  virtual int32_t Difficulty() = 0;
  /// A player whose state-control flag 501 (no aim delay, no aim error) is set.
  virtual bool PlayerTakesPerfectAim(zyn::Instance& target) = 0;
  /// A player in the protected state, and a player whose inventory shows no flagged item.
  virtual bool PlayerProtected(zyn::Instance& target) = 0;
  virtual bool PlayerShowsNoFlaggedItem(zyn::Instance& target) = 0;
  /// The least angle (radians) between the view of a player within 20000 and the direction
  /// to the NPC; `kNoPlayerView` for none.
  static constexpr float kNoPlayerView = 2.2165682f;
  virtual float LeastPlayerViewAngle(NpcComponent& npc) = 0;
  /// The target's health fraction (1 without health).
  virtual float HealthFraction(zyn::Instance& target) = 0;
};

class LeastNpcRangedWorld final : public NpcRangedWorld {
 public:
  bool HasWeapon(NpcComponent& npc) override;
  int32_t LoadedRounds(NpcComponent& npc) override;
  bool UsesSecondaryAmmo(NpcComponent&) override { return false; }
  bool HasSecondaryAmmo(NpcComponent&) override { return false; }
  int32_t MagazineCapacity(NpcComponent& npc) override;
  void TopUpMagazine(NpcComponent& npc, int32_t rounds) override;
  void SendReadyNotice(NpcComponent&) override {}
  int32_t WeaponMode(NpcComponent&) override { return 0; }
  void SetWeaponMode(NpcComponent&, int32_t) override {}
  void StopWeaponFiring(NpcComponent&) override {}
  void SelectWeaponSet(NpcComponent&, int32_t, bool) override {}
  int32_t CurrentWeaponSet(NpcComponent&) override { return 0; }
  bool IsSetWeapon(NpcComponent&, int32_t, zyn::Instance&) override { return false; }
  bool FindAttackPoint(NpcComponent&, zyn::Instance&, RangedAttackPoint*) override { return false; }
  bool ReservePoint(NpcComponent&, zyn::Instance&, bool) override { return true; }
  void BeginPointUse(NpcComponent&, zyn::Instance&) override {}
  void EndPointUse(NpcComponent&, zyn::Instance&, int32_t) override {}
  void StartPointCooldown(NpcComponent&, zyn::Instance&, float) override {}
  bool AllowsAttack(NpcComponent&, zyn::Instance&, int32_t) override { return true; }
  void RegisterAttack(NpcComponent&, zyn::Instance&, int32_t) override {}
  void ReleaseAttack(NpcComponent&, zyn::Instance&, int32_t) override {}
  float AttackKindCooldown(int32_t) override { return 0.0f; }
  void BroadcastAttackStimulus(NpcComponent&, zyn::Instance&, float) override {}
  bool TrackSuppression(NpcComponent&) override { return false; }
  bool CoverUsable(NpcComponent&, zyn::CoverPoint&) override { return true; }
  void SquadAttackNotice(NpcComponent&, zyn::Instance&) override {}
  bool BeginThrowableUse(NpcComponent& npc, zyn::Instance& object) override;
  void EndThrowableUse(NpcComponent& npc, zyn::Instance& object, bool completed) override;
  void SwitchPlanning(NpcComponent&, bool) override {}
  bool Anchor(NpcComponent&, zyn::Vector3*) override { return false; }
  void RemoveTarget(zyn::Instance&) override {}
  bool TargetUnreachable(NpcComponent&, zyn::Instance&) override { return false; }
  int32_t Difficulty() override { return 1; }
  bool PlayerTakesPerfectAim(zyn::Instance&) override { return false; }
  bool PlayerProtected(zyn::Instance&) override { return false; }
  bool PlayerShowsNoFlaggedItem(zyn::Instance&) override { return false; }
  float LeastPlayerViewAngle(NpcComponent&) override { return kNoPlayerView; }
  float HealthFraction(zyn::Instance&) override { return 1.0f; }
};

zyn::ServiceSlot<NpcRangedWorld>& NpcRangedWorldSlot();
inline NpcRangedWorld& GetNpcRangedWorld() { return NpcRangedWorldSlot().Get(); }
