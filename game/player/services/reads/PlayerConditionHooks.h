#pragma once
// What the player's multiplayer, limb-lock and action conditions and her multiplayer finisher
// ask of subsystems that are not built yet: her four limb locks and limb mode, her replicated
// player and the match's rules, her layer commands, her probes below and her target's refresh.
// The least hooks answer as a player offline, without a replicated player, whose limbs hold no
// locks, whose probes find nothing and whose animation moves her by nothing; they run no
// command, leave her target as it is and tell it nothing, stop no combat action, play no
// combat timer, keep a combat value of 0, resolve no melee move and find no weapon mode record.
//
//   const zyn::LimbLockState lock = zyn::GetPlayerConditionHooks().LimbLock(*owner, 1);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class StateControl;
class WeaponComponent;
struct Markup;
struct MeleeAttack;

/// A weapon's current mode record as the weapon-mode flags read it.
struct WeaponModeRecord {
  uint8_t flagA = 0;
  uint8_t flagB = 0;
  uint8_t traitGate = 0;  ///< set: flag A is whether the holder has `trait`
  uint32_t trait = 0;
};

/// What one limb-lock controller answers (limbs 1 to 4).
struct LimbLockState {
  bool exists = false;
  bool active = false;
  bool chainDone = false;
  bool targetLost = false;
  int32_t requestMode = 0;
};

class PlayerConditionHooks {
 public:
  virtual ~PlayerConditionHooks() = default;
  /// Limb `limb` (1-4) of her limb locks; a limb without a controller does not exist.
  virtual LimbLockState LimbLock(Instance& player, uint32_t limb) = 0;
  /// Her limb mode word (0, 1, 2).
  virtual int32_t LimbMode(Instance& player) = 0;
  /// What her replicated player answers (whether she has one: PlayerNetwork::HasNetPlayer).
  virtual bool HasSpawnTransform(Instance& player) = 0;
  virtual bool IsReviveComplete(Instance& player) = 0;
  /// The instance linked to her replicated player; null for none.
  virtual Instance* NetLinkedInstance(Instance& player) = 0;
  /// The game rules list the instance (false offline).
  virtual bool IsListedObject(Instance& instance) = 0;
  virtual bool IsEntry676Set(Instance& player) = 0;
  /// A player she could revive; null for none.
  virtual Instance* FindReviveCandidate(Instance& player) = 0;
  /// No player of team zero stands near the position.
  virtual bool NoTeamZeroPlayerNear(Instance& player, const Vector3& position) = 0;
  /// Runs a packed animation command of her object data on her layers.
  virtual void ExecuteLayerCommand(Instance& player, uint16_t packed, float parameter) = 0;
  /// Stores the finisher struggle value in her replicated player.
  virtual void SetFinisherStruggleValue(Instance& player, float value) = 0;
  /// Sends a named event through her network object to the other stations.
  virtual void SendNetEvent(Instance& player, const char* name) = 0;
  /// The damage type of the execution move that finished her; 0 (the record's default) for none.
  virtual int32_t ExecutionDamageType(Instance& player) = 0;

  // Her probes, layers and target as the probe and action conditions use them.
  /// A ray down from a point ahead of her hits an instance whose object data is of kind 3.
  virtual bool ProbeBelowAhead(Instance& player) = 0;
  /// The absolute height change (0 or more) her current animation on the layer will bring.
  virtual float AnimHeightDelta(Instance& player, uint32_t layer) = 0;
  /// Sets the three weights of her animation layer.
  virtual void SetLayerWeights(Instance& player, uint32_t layer, float first, float second, float third) = 0;
  /// Runs a packed animation command of her object data on the layer directly.
  virtual void RunLayerCommand(Instance& player, uint32_t layer, uint16_t packed) = 0;
  /// Clears her target candidate.
  virtual void ClearTargetCandidate(Instance& player) = 0;
  /// On a network copy applies the replicated target, else acquires her target locally.
  virtual void UpdateTargetFromAuthority(Instance& player) = 0;
  /// Tells the markup she was attached to of her.
  virtual void NotifyTarget(Instance& player, const Markup* target) = 0;
  /// Stops the action her combat object runs (PlayerCombat::StopAction).
  virtual void StopCombatAction(Instance& player) = 0;
  /// Plays her combat object's timer channel for the duration (-1: open).
  virtual void PlayCombatTimer(Instance& player, int32_t channel, float duration) = 0;
  /// The current value of her combat object that entry 22 watches.
  virtual int32_t CombatCurrentValue(Instance& player) = 0;

  // Her multiplayer execution: the melee move and the match's rules on finishing a victim.
  /// The melee move the controller's entry 422 names, resolved for her melee target and her
  /// equipped item and made her current move; null for none.
  virtual const MeleeAttack* ResolveMeleeMove(StateControl* ctx) = 0;
  /// The move's place in her melee move table (the first equal record); -1 when it is not there.
  virtual int32_t MeleeMoveIndex(Instance& player, const MeleeAttack* move) = 0;
  /// The match counts her execution of the victim (both players) as a charged kill.
  virtual bool IsChargedKillExecution(Instance& player, Instance& victim) = 0;
  /// Another replicated player is already linked to the victim.
  virtual bool IsBoundToNetPlayer(Instance& victim) = 0;
  /// Someone revives the player (her replicated player's reviver is set).
  virtual bool IsBeingRevived(Instance& player) = 0;
  /// Her replicated player's victim lock, sent to the other stations.
  virtual void SetLinkedVictim(Instance& player, bool lock) = 0;
  /// The weapon data's mode record for the weapon's current mode index; false without one.
  virtual bool CurrentModeRecord(const WeaponComponent& weapon, WeaponModeRecord* out) = 0;
};

class LeastPlayerConditionHooks final : public PlayerConditionHooks {
 public:
  LimbLockState LimbLock(Instance&, uint32_t) override { return {}; }
  int32_t LimbMode(Instance&) override { return 0; }
  bool HasSpawnTransform(Instance&) override { return false; }
  bool IsReviveComplete(Instance&) override { return true; }
  Instance* NetLinkedInstance(Instance&) override { return nullptr; }
  bool IsListedObject(Instance&) override { return false; }
  bool IsEntry676Set(Instance&) override { return false; }
  Instance* FindReviveCandidate(Instance&) override { return nullptr; }
  bool NoTeamZeroPlayerNear(Instance&, const Vector3&) override { return true; }
  void ExecuteLayerCommand(Instance&, uint16_t, float) override {}
  void SetFinisherStruggleValue(Instance&, float) override {}
  void SendNetEvent(Instance&, const char*) override {}
  int32_t ExecutionDamageType(Instance&) override { return 0; }
  bool ProbeBelowAhead(Instance&) override { return false; }
  float AnimHeightDelta(Instance&, uint32_t) override { return 0.0f; }
  void SetLayerWeights(Instance&, uint32_t, float, float, float) override {}
  void RunLayerCommand(Instance&, uint32_t, uint16_t) override {}
  void ClearTargetCandidate(Instance&) override {}
  void UpdateTargetFromAuthority(Instance&) override {}
  void NotifyTarget(Instance&, const Markup*) override {}
  void StopCombatAction(Instance&) override {}
  void PlayCombatTimer(Instance&, int32_t, float) override {}
  int32_t CombatCurrentValue(Instance&) override { return 0; }
  const MeleeAttack* ResolveMeleeMove(StateControl*) override { return nullptr; }
  int32_t MeleeMoveIndex(Instance&, const MeleeAttack*) override { return -1; }
  bool IsChargedKillExecution(Instance&, Instance&) override { return false; }
  bool IsBoundToNetPlayer(Instance&) override { return false; }
  bool IsBeingRevived(Instance&) override { return false; }
  void SetLinkedVictim(Instance&, bool) override {}
  bool CurrentModeRecord(const WeaponComponent&, WeaponModeRecord*) override { return false; }
};

ServiceSlot<PlayerConditionHooks>& PlayerConditionHooksSlot();
/// The hooks in force; never null.
inline PlayerConditionHooks& GetPlayerConditionHooks() { return PlayerConditionHooksSlot().Get(); }

}  // namespace zyn
