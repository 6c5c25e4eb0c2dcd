#include "game/shell/scripts/values/MissionObjectiveNatives.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/core/log/Log.h"
#include "engine/file/LocalizedText.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptValue.h"
#include "game/ui/map/MissionObjective.h"
#include "game/ui/map/MissionObjectiveManager.h"

using zyn::BuiltNative;
using zyn::MissionObjective;

namespace mission_objective_natives {
namespace {

/// The key of no objective.
constexpr uint32_t kNoObjective = 0;

/// The objective the value's key names, or null.
MissionObjective* ObjectiveOf(const void* self) {
  if (self == nullptr) return nullptr;
  const uint32_t key = zyn::LoadWord(static_cast<const uint8_t*>(self));
  return key != kNoObjective ? zyn::GetMissionObjectiveManager().FindObjective(key) : nullptr;
}

/// An objective value of the objective, or of none.
void StoreObjective(void* result, const MissionObjective* objective) {
  if (result != nullptr) zyn::StoreWord(static_cast<uint8_t*>(result), objective != nullptr ? objective->Id() : kNoObjective);
}

// 0: the state, told to the objective (not quietly: its sub-objectives follow).
void SetState(void* self, uint32_t n, const uint32_t* a, void*) {
  if (MissionObjective* objective = ObjectiveOf(self)) objective->SetState(zyn::IntArgument(n, a, 0), false);
}

// 1: the objective whose sub-objective it is; none for a top one.
void Parent(void* self, uint32_t, const uint32_t*, void* result) {
  const MissionObjective* objective = ObjectiveOf(self);
  const MissionObjective* parent = objective != nullptr ? objective->Parent() : nullptr;
  // The parent is read through the manager, so a released one is no objective.
  StoreObjective(result, parent != nullptr ? zyn::GetMissionObjectiveManager().FindObjective(parent->Id()) : nullptr);
}

/// A string index as scripts hold it: signed 16-bit, so 0xFFFF is -1.
int32_t StringIndex(uint16_t text) { return static_cast<int16_t>(text); }

// 2 and 3: its title and description; "" without an objective.
template <uint16_t (zyn::ObjectiveData::*text)() const>
void Text(void* self, uint32_t, const uint32_t*, void* result) {
  const MissionObjective* objective = ObjectiveOf(self);
  zyn::StoreTextResult(result, objective != nullptr ? zyn::GetLocalizedString(StringIndex((objective->Data().*text)())) : "");
}

/// The objective's integers the natives read.
int32_t State(const MissionObjective& objective) { return objective.State(); }
int32_t Count(const MissionObjective& objective) { return objective.count; }
int32_t SubObjectives(const MissionObjective& objective) { return static_cast<int32_t>(objective.SubObjectiveCount()); }
int32_t Kind(const MissionObjective& objective) { return static_cast<int32_t>(objective.Type()); }
int32_t Total(const MissionObjective& objective) { return static_cast<int32_t>(objective.Data().TotalCount()); }

// 4, 5, 7, 8 and 9: 0 without an objective.
template <int32_t (*read)(const MissionObjective&)>
void Integer(void* self, uint32_t, const uint32_t*, void* result) {
  const MissionObjective* objective = ObjectiveOf(self);
  zyn::StoreIntResult(result, objective != nullptr ? read(*objective) : 0);
}

// 6: its n-th sub-objective; none when it has none, refused outside them.
void SubObjective(void* self, uint32_t n, const uint32_t* a, void* result) {
  const MissionObjective* objective = ObjectiveOf(self);
  const int32_t index = zyn::IntArgument(n, a, 0);
  const uint32_t count = objective != nullptr ? objective->SubObjectiveCount() : 0;
  if (count != 0 && (index < 0 || static_cast<uint32_t>(index) >= count)) {
    zyn::Log("[Script] sub-objective %d of objective %u refused: it has %u", index, objective->Id(), count);
    StoreObjective(result, nullptr);
    return;
  }
  StoreObjective(result, count != 0 ? objective->GetSubObjective(static_cast<uint32_t>(index)) : nullptr);
}

// 10: 0 for no objective, else its key, which no other objective has.
void Identity(void* self, uint32_t, const uint32_t*, void* result) {
  const MissionObjective* objective = ObjectiveOf(self);
  zyn::StoreIntResult(result, objective != nullptr ? static_cast<int32_t>(objective->Id()) : 0);
}

constexpr BuiltNative kMissionObjectiveNatives[] = {
    {0, &SetState},
    {1, &Parent},
    {2, &Text<&zyn::ObjectiveData::TitleId>},
    {3, &Text<&zyn::ObjectiveData::DescriptionId>},
    {4, &Integer<&State>},
    {5, &Integer<&SubObjectives>},
    {6, &SubObjective},
    {7, &Integer<&Kind>},
    {8, &Integer<&Count>},
    {9, &Integer<&Total>},
    {10, &Identity},
};
static_assert(std::size(kMissionObjectiveNatives) == 11);

}  // namespace
}  // namespace mission_objective_natives

std::span<const BuiltNative> MissionObjectiveNatives() { return mission_objective_natives::kMissionObjectiveNatives; }
