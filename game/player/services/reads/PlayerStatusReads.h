#pragma once
// What the player's status conditions read that the player does not keep yet or that other
// subsystems own: her combat movement, timers and damage record, her finisher target, her HUD,
// her probe ahead and contact classes, her inventory's slot-change time. The least reads answer as a
// player who has none of these (false, zero, no instance), except the probe ahead, which is the
// ledge-top probe of her controller 0, and the contact class, which is her wall-crawl attach
// sweep.
//
//   if (zyn::GetPlayerStatusReads().HasHudElement(*owner, 19)) ...

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The combat object's damage record.
struct PlayerDamageRecord {
  bool hasSource = false;  ///< it names a source instance
  uint8_t flagByte = 0;
  float staggerTime = 0.0f;  ///< seconds
  float damageAge = 0.0f;    ///< frames since the damage
};

class PlayerStatusReads {
 public:
  virtual ~PlayerStatusReads() = default;
  /// She moves in combat mode.
  virtual bool IsCombatMovement(Instance& player) = 0;
  /// The instance she could finish now; null for none.
  virtual Instance* GetFinisherTarget(Instance& player) = 0;
  /// Her element is active and its linked instance is gone or has no projectile component.
  virtual bool IsLinkedProjectileLost(Instance& player) = 0;
  /// Her HUD shows the element / runs its timer.
  virtual bool HasHudElement(Instance& player, int32_t element) = 0;
  virtual bool IsHudTimerActive(Instance& player) = 0;
  /// The instance of her health link record is injured; false without the record.
  virtual bool IsHealthLinkInjured(Instance& player) = 0;
  /// The ray-cast test in front of her.
  virtual bool ProbeAhead(Instance& player) = 0;
  /// 3 when the contact classification of her owner finds the contact the flags ask for: the
  /// wall crawl's attach sweep, swept along her motion with `second`, either surface pair
  /// sufficing with `third`.
  virtual int32_t ClassifyContact(Instance& player, bool second, bool third) = 0;
  /// The combat and throw timers (frames; done at 0 or less).
  virtual float CombatTimer(Instance& player) = 0;
  virtual float ThrowTimer(Instance& player) = 0;
  /// Her status bytes 1 and 2 and her stuck byte.
  virtual uint8_t StatusByte(Instance& player, uint32_t n) = 0;
  virtual bool IsStuck(Instance& player) = 0;
  virtual PlayerDamageRecord DamageRecord(Instance& player) = 0;
  /// Her tracked instance: set flag and handle ({0, 0} none).
  virtual InstanceHandle TrackedInstance(Instance& player) = 0;
  /// Play ms of her inventory's last slot change; 0: never.
  virtual uint32_t LastSlotChangeMs(Instance& player) = 0;
  /// The in-air time to her target that the animation graph's timing node writes; negative: none.
  virtual float InAirTimeToTarget(Instance& player) = 0;
  /// Her movement-input flag byte.
  virtual uint8_t MoveInputFlags(Instance& player) = 0;
};

class LeastPlayerStatusReads final : public PlayerStatusReads {
 public:
  bool IsCombatMovement(Instance&) override { return false; }
  Instance* GetFinisherTarget(Instance&) override { return nullptr; }
  bool IsLinkedProjectileLost(Instance&) override { return false; }
  bool HasHudElement(Instance&, int32_t) override { return false; }
  bool IsHudTimerActive(Instance&) override { return false; }
  bool IsHealthLinkInjured(Instance&) override { return false; }
  /// The ledge-top probe of her controller 0 (false without one).
  bool ProbeAhead(Instance& player) override;
  /// Her wall-crawl attach sweep (0 for an instance that is not a player).
  int32_t ClassifyContact(Instance& player, bool second, bool third) override;
  float CombatTimer(Instance&) override { return 0.0f; }
  float ThrowTimer(Instance&) override { return 0.0f; }
  uint8_t StatusByte(Instance&, uint32_t) override { return 0; }
  bool IsStuck(Instance&) override { return false; }
  PlayerDamageRecord DamageRecord(Instance&) override { return {}; }
  InstanceHandle TrackedInstance(Instance&) override { return {0, 0}; }
  uint32_t LastSlotChangeMs(Instance&) override { return 0; }
  float InAirTimeToTarget(Instance&) override { return -1.0f; }
  uint8_t MoveInputFlags(Instance&) override { return 0; }
};

ServiceSlot<PlayerStatusReads>& PlayerStatusReadsSlot();
/// The reads in force; never null.
inline PlayerStatusReads& GetPlayerStatusReads() { return PlayerStatusReadsSlot().Get(); }

}  // namespace zyn
