#include "game/shell/scripts/values/MissionObjectiveManagerNatives.h"

#include <cstdint>
#include <iterator>

#include "engine/instance/GameInstanceUtilities.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/values/ScriptValue.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/ui/map/MissionObjectiveManager.h"

using zyn::BuiltNative;
using zyn::GetMissionObjectiveManager;

namespace mission_objective_manager_natives {
namespace {

/// The key an objective value (by address) holds; false for a missing value.
bool KeyArgument(uint32_t n, const uint32_t* a, uint32_t at, uint32_t& key) {
  return zyn::ReadFirstWord(zyn::WordArgument(n, a, at), key);
}

/// An objective value naming the filed objective of that key, or none (0).
void StoreObjective(void* result, uint32_t key) {
  const bool filed = GetMissionObjectiveManager().IsObjectiveKnown(key);
  if (result != nullptr) zyn::StoreWord(static_cast<uint8_t*>(result), filed ? key : 0);
}

// 0: the objective filed under the argument's key.
void FindObjective(void*, uint32_t n, const uint32_t* a, void* result) {
  uint32_t key = 0;
  if (KeyArgument(n, a, 0, key)) StoreObjective(result, key);
}

// 1: makes the argument's key current, filed or not.
void SetCurrent(void*, uint32_t n, const uint32_t* a, void*) {
  uint32_t key = 0;
  if (KeyArgument(n, a, 0, key)) GetMissionObjectiveManager().SetCurrentObjective(key);
}

// 2: the current objective.
void Current(void*, uint32_t, const uint32_t*, void* result) {
  StoreObjective(result, GetMissionObjectiveManager().CurrentObjectiveKey());
}

// 3: an objective key is current.
void HasCurrent(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreBoolResult(result, GetMissionObjectiveManager().CurrentObjectiveKey() !=
                                   zyn::MissionObjectiveManager::kNoObjectiveKey);
}

// 4, 5: the active counted objectives and the n-th of them (0 past the end).
void ActiveCount(void*, uint32_t, const uint32_t*, void* result) {
  zyn::StoreIntResult(result, static_cast<int32_t>(GetMissionObjectiveManager().ActiveSecondaryCount()));
}
void ActiveAt(void*, uint32_t n, const uint32_t* a, void* result) {
  const int32_t index = zyn::IntArgument(n, a, 0);
  zyn::MissionObjectiveManager& manager = GetMissionObjectiveManager();
  const bool inside = index >= 0 && static_cast<uint32_t>(index) < manager.ActiveSecondaryCount();
  if (result != nullptr)
    zyn::StoreWord(static_cast<uint8_t*>(result), inside ? manager.ActiveSecondaryKey(static_cast<uint32_t>(index)) : 0);
}

// 6: marks the object's instance as a target of the objective.
void AddTarget(void*, uint32_t n, const uint32_t* a, void*) {
  const uint32_t object = zyn::WordArgument(n, a, 0);
  zyn::ObjectiveTarget target;
  if (object == 0 || !KeyArgument(n, a, 1, target.key)) return;
  zyn::StoreInstanceHandle(target.instance, zyn::InstanceOfObjectWord(object));
  GetMissionObjectiveManager().AddObjectiveTarget(target);
}

constexpr BuiltNative kObjectiveManagerList[] = {{0, &FindObjective}, {1, &SetCurrent}, {2, &Current},
                                                 {3, &HasCurrent},    {4, &ActiveCount}, {5, &ActiveAt},
                                                 {6, &AddTarget}};
static_assert(std::size(kObjectiveManagerList) == 7);

}  // namespace
}  // namespace mission_objective_manager_natives

std::span<const BuiltNative> MissionObjectiveManagerNatives() {
  return mission_objective_manager_natives::kObjectiveManagerList;
}
