#pragma once
// The rig of the player's condition tests: the activity rig's player (controller 0 on the
// state-control rig) with a fake of her status reads, the condition records the tests
// evaluate, check stamps that move on, and the handler each controller's list binds.
//
//   test_conditions::StatusConditionRig rig;
//   rig.reads.hudElement = true;
//   EXPECT_TRUE(rig.Check(zyn::Condition_HudElement19, test_conditions::Cond(186, 1)));

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/player/services/reads/PlayerConditionHooks.h"
#include "game/player/services/reads/PlayerStatusReads.h"
#include "game/player/statecontrol/StateControl.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace test_conditions {

/// A player of two controllers, the second following the first.
inline constexpr const char* kLeaderAndFollower = R"(id 12
record player
control definition default=0
control state
control definition default=0 leader=0
control state
)";

class FakeStatusReads final : public zyn::PlayerStatusReads {
 public:
  bool IsCombatMovement(zyn::Instance&) override { return combatMovement; }
  zyn::Instance* GetFinisherTarget(zyn::Instance&) override { return finisherTarget; }
  bool IsLinkedProjectileLost(zyn::Instance&) override { return projectileLost; }
  bool HasHudElement(zyn::Instance&, int32_t element) override { return hudElement && element == 19; }
  bool IsHudTimerActive(zyn::Instance&) override { return hudTimer; }
  bool IsHealthLinkInjured(zyn::Instance&) override { return injured; }
  bool ProbeAhead(zyn::Instance&) override {
    ++probes;
    return probeAhead;
  }
  int32_t ClassifyContact(zyn::Instance&, bool second, bool third) override {
    return second ? secondClass : third ? thirdClass : firstClass;
  }
  float CombatTimer(zyn::Instance&) override { return combatTimer; }
  float ThrowTimer(zyn::Instance&) override { return throwTimer; }
  uint8_t StatusByte(zyn::Instance&, uint32_t n) override { return n == 1 ? statusByte1 : statusByte2; }
  bool IsStuck(zyn::Instance&) override { return stuck; }
  zyn::PlayerDamageRecord DamageRecord(zyn::Instance&) override { return damage; }
  zyn::InstanceHandle TrackedInstance(zyn::Instance&) override { return tracked; }
  uint32_t LastSlotChangeMs(zyn::Instance&) override { return lastSlotChange; }
  float InAirTimeToTarget(zyn::Instance&) override { return inAirTime; }
  uint8_t MoveInputFlags(zyn::Instance&) override { return moveInput; }

  bool combatMovement = false;
  zyn::Instance* finisherTarget = nullptr;
  bool projectileLost = false;
  bool hudElement = false;
  bool hudTimer = false;
  bool injured = false;
  bool probeAhead = false;
  int probes = 0;
  int32_t firstClass = 0, secondClass = 0, thirdClass = 0;
  float combatTimer = 0.0f;
  float throwTimer = 0.0f;
  uint8_t statusByte1 = 0, statusByte2 = 0;
  bool stuck = false;
  zyn::PlayerDamageRecord damage;
  zyn::InstanceHandle tracked{0, 0};
  uint32_t lastSlotChange = 0;
  float inAirTime = -1.0f;
  uint8_t moveInput = 0;
};

/// A condition on `entry` with a selector operand (kind 0), or the given operand kind.
zyn::StateControlCondition Cond(int16_t entry, uint32_t selector, bool negate = false, uint32_t kind = 0);

/// A row of a binding table: the entries a handler is bound to and the controllers that bind
/// it there.
struct Binding {
  std::vector<int32_t> entries;
  zyn::ConditionHandler handler;
  std::set<uint32_t> controllers;
};
/// Checks that each row's entries bind its handler in exactly the controllers it names.
void ExpectBindings(const std::vector<Binding>& rows);

/// The handler the last record of `entry` in controller `controller`'s condition list binds;
/// null when the list has no record of it.
zyn::ConditionHandler BoundCondition(uint32_t controller, int32_t entry);

class StatusConditionRig : public test_activities::ActivityRig {
 public:
  explicit StatusConditionRig(const test_activities::Tuning& tuning = {});
  /// Evaluates the handler as a transition check of controller 0 would, in the current check.
  bool Check(zyn::ConditionHandler handler, const zyn::StateControlCondition& cond);
  /// The next transition check.
  void NextCheck() { ++sc->checkStamp; }

  FakeStatusReads reads;

 private:
  zyn::ScopedService<zyn::PlayerStatusReads> useReads_;
};

/// Limb locks, what her replicated player answers and commands as the test sets them.
class FakeConditionHooks final : public zyn::PlayerConditionHooks {
 public:
  zyn::LimbLockState LimbLock(zyn::Instance&, uint32_t limb) override { return limbs[limb - 1]; }
  int32_t LimbMode(zyn::Instance&) override { return mode; }
  bool HasSpawnTransform(zyn::Instance&) override { return spawnTransform; }
  bool IsReviveComplete(zyn::Instance&) override { return reviveComplete; }
  zyn::Instance* NetLinkedInstance(zyn::Instance&) override { return linked; }
  bool IsListedObject(zyn::Instance&) override { return false; }
  bool IsEntry676Set(zyn::Instance&) override { return false; }
  zyn::Instance* FindReviveCandidate(zyn::Instance&) override { return nullptr; }
  bool NoTeamZeroPlayerNear(zyn::Instance&, const zyn::Vector3&) override { return true; }
  void ExecuteLayerCommand(zyn::Instance&, uint16_t packed, float) override { commands.push_back(packed); }
  void SetFinisherStruggleValue(zyn::Instance&, float value) override { struggleValues.push_back(value); }
  void SendNetEvent(zyn::Instance&, const char* name) override { netEvents.push_back(name); }
  int32_t ExecutionDamageType(zyn::Instance&) override { return damageType; }
  bool ProbeBelowAhead(zyn::Instance&) override {
    ++probesBelow;
    return probeBelow;
  }
  float AnimHeightDelta(zyn::Instance&, uint32_t layer) override {
    heightLayer = layer;
    return heightDelta;
  }
  void SetLayerWeights(zyn::Instance&, uint32_t layer, float a, float b, float c) override {
    weights.push_back({static_cast<float>(layer), a, b, c});
  }
  void RunLayerCommand(zyn::Instance&, uint32_t layer, uint16_t packed) override {
    layerCommands.push_back({layer, packed});
  }
  void ClearTargetCandidate(zyn::Instance&) override { targetSteps.push_back("clear"); }
  void UpdateTargetFromAuthority(zyn::Instance&) override { targetSteps.push_back("authority"); }
  void NotifyTarget(zyn::Instance&, const zyn::Markup* target) override {
    targetSteps.push_back("notify");
    notified = target;
  }
  void StopCombatAction(zyn::Instance&) override { ++combatActionStops; }
  void PlayCombatTimer(zyn::Instance&, int32_t channel, float duration) override {
    combatTimers.push_back({static_cast<float>(channel), duration});
  }
  int32_t CombatCurrentValue(zyn::Instance&) override { return combatValue; }
  const zyn::MeleeAttack* ResolveMeleeMove(zyn::StateControl*) override { return resolvedMove; }
  int32_t MeleeMoveIndex(zyn::Instance&, const zyn::MeleeAttack*) override { return moveIndex; }
  bool IsChargedKillExecution(zyn::Instance&, zyn::Instance&) override { return chargedKill; }
  bool IsBoundToNetPlayer(zyn::Instance&) override { return victimBound; }
  bool IsBeingRevived(zyn::Instance&) override { return false; }
  void SetLinkedVictim(zyn::Instance&, bool lock) override { locks.push_back(lock); }
  bool CurrentModeRecord(const zyn::WeaponComponent&, zyn::WeaponModeRecord* out) override {
    ++modeReads;
    *out = weaponMode;
    return true;
  }

  zyn::LimbLockState limbs[4];
  int32_t mode = 0;
  bool spawnTransform = false;
  bool reviveComplete = false;
  std::vector<uint16_t> commands;
  std::vector<float> struggleValues;
  std::vector<std::string> netEvents;
  int32_t damageType = 0;
  bool probeBelow = false;
  int probesBelow = 0;
  float heightDelta = 0.0f;
  uint32_t heightLayer = 0;
  std::vector<std::vector<float>> weights;  ///< {layer, three weights} per call
  std::vector<std::pair<uint32_t, uint16_t>> layerCommands;
  std::vector<std::string> targetSteps;
  const zyn::Markup* notified = nullptr;
  int combatActionStops = 0;
  int32_t combatValue = 0;
  std::vector<std::pair<float, float>> combatTimers;  ///< channel, duration
  const zyn::MeleeAttack* resolvedMove = nullptr;
  int32_t moveIndex = -1;
  bool chargedKill = false;
  bool victimBound = false;
  std::vector<bool> locks;
  zyn::WeaponModeRecord weaponMode;
  int modeReads = 0;
  zyn::Instance* linked = nullptr;  ///< her replicated player's linked instance
};

/// The condition rig with the hooks of the multiplayer, limb-lock and action conditions.
class HookRig : public StatusConditionRig {
 public:
  explicit HookRig(const test_activities::Tuning& tuning = {})
      : StatusConditionRig(tuning), useHooks_(zyn::PlayerConditionHooksSlot(), hooks) {}
  FakeConditionHooks hooks;

 private:
  zyn::ScopedService<zyn::PlayerConditionHooks> useHooks_;
};

}  // namespace test_conditions
