/*
 * Lets a script switch one obstacle of its holder's unit on or off in the navigation planner.
 * Construct copies the index out of the initial value, and Attach adds the holder's unit id and
 * checks the index against that unit's obstacle table. The native looks up the unit and its table
 * again on each call and keeps no pointer between calls, so a value can outlive the loaded unit.
 */
#include "game/shell/scripts/ai/PlannerObstacleNatives.h"

#include <cstring>
#include <iterator>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitNavigationData.h"
#include "engine/navigation/UnitNavigation.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/ui/utilities/ScriptObjectUnits.h"

using zyn::BuiltNative;
using zyn::ObstacleMarkupRecord;

namespace planner_obstacle_natives {
namespace {

PlannerObstacleValue Read(const void* value) {
  PlannerObstacleValue fields;
  std::memcpy(&fields, value, sizeof fields);
  return fields;
}

/// The obstacle table of the loaded unit, or null.
const zyn::UnitNavigationData* NavigationOf(int32_t unitId) {
  // A negative id marks a value that was not attached, and is not looked up.
  const zyn::StreamUnit* unit = unitId >= 0 ? zyn::FindStreamUnit(unitId) : nullptr;
  return unit != nullptr ? zyn::GetUnitNavigationData(*unit) : nullptr;
}

/// The obstacle a value names, or null (not attached, or its unit not loaded).
const ObstacleMarkupRecord* ObstacleOf(const void* self) {
  if (self == nullptr) return nullptr;
  const PlannerObstacleValue fields = Read(self);
  const zyn::UnitNavigationData* navigation = NavigationOf(fields.unitId);
  // Attach checked the entry too, but the table is fetched anew here, so the range is tested again
  // before the pointer is formed. With 4 obstacles, entries 0 to 3 pass.
  if (navigation == nullptr || fields.entry < 0 || static_cast<uint32_t>(fields.entry) >= navigation->obstacleCount)
    return nullptr;
  return navigation->obstacles.Get() + fields.entry;
}

// 0: switches the obstacle in the planner (one the planner does not list is ignored).
void SetActive(void* self, uint32_t n, const uint32_t* a, void*) {
  if (const ObstacleMarkupRecord* obstacle = ObstacleOf(self))
    zyn::SetMarkupObstacleEnabled(obstacle, zyn::BoolArgument(n, a, 0));
}

constexpr BuiltNative kPlannerObstacleList[] = {{0, &SetActive}};
static_assert(std::size(kPlannerObstacleList) == 1);

}  // namespace
}  // namespace planner_obstacle_natives

void PlannerObstacleNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  PlannerObstacleValue fields;
  // The index itself is copied, so the initial value is not needed again at Attach. Without one it
  // stays -1, which Attach turns into no entry.
  if (initialValue != nullptr) std::memcpy(&fields.initialIndex, initialValue, sizeof fields.initialIndex);
  std::memcpy(value, &fields, sizeof fields);
}

void PlannerObstacleNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr) std::memmove(destination, source, sizeof(PlannerObstacleValue));
}

void PlannerObstacleNativeType::Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord*) {
  if (value == nullptr || owner == nullptr) return;
  PlannerObstacleValue fields = planner_obstacle_natives::Read(value);
  const zyn::StreamUnit* unit = zyn::GetScriptObjectStreamUnit(owner);
  // Leaves the value unwritten, so an earlier unit and entry would remain.
  if (unit == nullptr) return;
  fields.unitId = unit->unitId;
  const zyn::UnitNavigationData* navigation = zyn::GetUnitNavigationData(*unit);
  // The unit id is kept even when the index does not fit. Index 6 in a table of 4 gives entry -1,
  // and ObstacleOf then returns null.
  fields.entry = navigation != nullptr && fields.initialIndex >= 0 &&
                         static_cast<uint32_t>(fields.initialIndex) < navigation->obstacleCount
                     ? fields.initialIndex
                     : -1;
  std::memcpy(value, &fields, sizeof fields);
}

std::span<const BuiltNative> PlannerObstacleNatives() { return planner_obstacle_natives::kPlannerObstacleList; }
