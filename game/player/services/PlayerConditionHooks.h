#pragma once
// What the player's multiplayer, limb-lock and action conditions and her multiplayer finisher
// ask of subsystems that are not built yet: her four limb locks and limb mode, her replicated
// player and the match's rules, and her layer commands. The least hooks answer as a player offline, without a
// replicated player, whose limbs hold no locks, and run no command.
//
//   const zyn::LimbLockState lock = zyn::GetPlayerConditionHooks().LimbLock(*owner, 1);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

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
  /// Her replicated player: whether she has one, and what it answers.
  virtual bool HasNetPlayer(Instance& player) = 0;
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
};

class LeastPlayerConditionHooks final : public PlayerConditionHooks {
 public:
  LimbLockState LimbLock(Instance&, uint32_t) override { return {}; }
  int32_t LimbMode(Instance&) override { return 0; }
  bool HasNetPlayer(Instance&) override { return false; }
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
};

ServiceSlot<PlayerConditionHooks>& PlayerConditionHooksSlot();
/// The hooks in force; never null.
inline PlayerConditionHooks& GetPlayerConditionHooks() { return PlayerConditionHooksSlot().Get(); }

}  // namespace zyn
