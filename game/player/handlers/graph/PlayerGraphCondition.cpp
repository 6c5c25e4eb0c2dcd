/*
 * Answers, through one hook, the graph conditions that need game state. The hook turns its
 * callback data back into controller 0 and passes the rest to the evaluator, which switches on the
 * type and reads the condition's raw bytes in the layout that type uses. Ammunition and timer
 * tests go to the local helpers, controller conditions to the state controls. Null input and
 * unknown types do not hold.
 */
#include "game/player/handlers/graph/PlayerGraphCondition.h"

#include <cstring>

#include "engine/anim/graph/states/AnimTransitionConditions.h"
#include "engine/instance/Instance.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/services/reads/PlayerGraphWorld.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn {

namespace {

// A graph timer's frames are counted at 30 per second, truncated.
constexpr uint32_t kTimerFramesPerSecond = 30;
constexpr uint32_t kTimerMsPerSecond = 1000;
// A timer condition holds its timer key in bytes 0 to 3, the comparison operator in byte 4 and the
// float operand from byte 8; bytes 5 to 7 are not read.
constexpr size_t kTimerOperatorOffset = 4;
constexpr size_t kTimerOperandOffset = 8;

template <typename T>
T Read(const void* data, size_t offset) {
  T value;
  // Copying the bytes avoids any alignment demand on the graph's data.
  std::memcpy(&value, static_cast<const uint8_t*>(data) + offset, sizeof(T));
  return value;
}

bool WeaponUsesAmmo(Instance* owner, uint32_t key) {
  InventoryComponent* inventory = FindInventoryComponent(owner);
  Instance* weapon = inventory != nullptr ? inventory->GetEquippedWeapon() : nullptr;
  const WeaponComponent* component = weapon != nullptr ? FindWeaponComponent(weapon) : nullptr;
  if (component == nullptr) return false;
  // A weapon without selected ammunition reads the default key, which only key 0 asks for.
  const uint32_t defaultKey = kPlainAmmoName.Value();
  const uint32_t selected = component->ammoKey != 0 ? static_cast<uint32_t>(component->ammoKey) : defaultKey;
  // Selecting the default key outright counts as no selection, so that weapon also answers only to
  // key 0.
  return selected != defaultKey ? selected == key : key == 0;
}

bool TimerHolds(Instance* owner, const void* data) {
  PlayerGraphWorld& world = GetPlayerGraphWorld();
  const uint32_t stamp = world.GraphTimerStamp(*owner, Read<uint32_t>(data, 0));
  // Whole frames only: 1050 ms gives 31500 / 1000 = 31 frames.
  const uint32_t frames = (world.PlayTimeMs() - stamp) * kTimerFramesPerSecond / kTimerMsPerSecond;
  return CompareAnimCondition(static_cast<float>(frames), Read<float>(data, kTimerOperandOffset),
                              Read<uint8_t>(data, kTimerOperatorOffset));
}

}  // namespace

namespace PlayerVars {

bool EvaluateGraphCondition(uint32_t type, const void* data, StateControl* controller0) {
  if (controller0 == nullptr || data == nullptr) return false;
  Instance* owner = controller0->owner;
  switch (type) {
    case kGraphConditionTrait:
      return CharacterHasTrait(owner, Read<uint16_t>(data, 0));
    case kGraphConditionAmmo:
      return WeaponUsesAmmo(owner, Read<uint32_t>(data, 0));
    case kGraphConditionTimer:
      // TimerHolds dereferences the owner, so a missing one is ruled out first.
      return owner != nullptr && TimerHolds(owner, data);
    case kGraphConditionController:
      return controller0->EvaluateCondition(static_cast<const StateControlCondition*>(data), 0);
    case kGraphConditionFollower:
      return controller0->follower != nullptr &&
             controller0->follower->EvaluateCondition(static_cast<const StateControlCondition*>(data), 0);
    default:
      return false;
  }
}

}  // namespace PlayerVars

uint8_t PlayerGraphConditionHook(void* data, uint32_t type, const void* condition) {
  return PlayerVars::EvaluateGraphCondition(type, condition, static_cast<StateControl*>(data)) ? 1 : 0;
}

}  // namespace zyn
