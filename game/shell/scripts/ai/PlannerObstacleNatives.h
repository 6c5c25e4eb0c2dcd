#pragma once
// Planner obstacles as scripts see them ("plannerobstacle"): an obstacle markup of the
// holder's unit, by the initial value's index, switched on and off in the navigation planner.
// The unit is resolved on every use, so an unloaded unit makes the native do nothing.
//
//   zyn::InstallNativeDescriptor("NtPlannerObstacle", &zyn::NewHeapDescriptor<PlannerObstacleNativeType>);
//   zyn::InstallBuiltNatives("NtPlannerObstacle", PlannerObstacleNatives());
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

/// The value: {initial index, the holder's unit id, the obstacle's entry in the unit's table},
/// the last two -1 until attached.
struct PlannerObstacleValue {
  int32_t initialIndex = -1;
  int32_t unitId = -1;
  int32_t entry = -1;
};
static_assert(sizeof(PlannerObstacleValue) == 12, "a planner-obstacle value");

class PlannerObstacleNativeType final : public zyn::TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// Takes the initial value's index; names no obstacle yet.
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;
  /// Names the obstacle of the holder's unit at the index, when the unit's table holds it.
  void Attach(uint8_t* value, zyn::ScriptObject* owner, const zyn::MethodRecord* method) override;
};

/// Native 0.
std::span<const zyn::BuiltNative> PlannerObstacleNatives();
