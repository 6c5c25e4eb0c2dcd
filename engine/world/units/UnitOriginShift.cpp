/*
 * Carries a change of world origin through the scene, the units and the systems that store
 * positions. A request waits in one shared state record until ProcessOriginShiftRequest turns the
 * unit's origin into an offset and hands it first to the scene and navigation, then to the units,
 * then to the remaining systems and hooks. The same record keeps the last offset for later
 * queries.
 */
#include "engine/world/units/UnitOriginShift.h"

#include "engine/instance/lifecycle/BirthQueues.h"

#include "engine/instance/events/GameNotifier.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/world/markup/MarkupManager.h"
#include "engine/world/units/MovableSubParts.h"
#include "engine/world/OriginShiftHooks.h"
#include "engine/world/units/UnitRelocation.h"
#include "engine/world/lights/DynamicLights.h"
#include "engine/world/units/UnitScene.h"

namespace zyn {

namespace {

constexpr uint32_t kCollisionItemPosition = 64;  // each collision item's position vector

struct OriginShiftState {
  bool requested = false;
  int32_t unitId = 0;
  Vector3 lastShift = {0.0f, 0.0f, 0.0f, 0.0f};
};

OriginShiftState& ShiftState() {
  static OriginShiftState state;
  return state;
}

void Add(StoredVector& stored, const Vector3& offset) {
  stored.x += offset.x;
  stored.y += offset.y;
  stored.z += offset.z;
}

// The unit's cells and their collision items (the data's own positions).
void MoveUnitData(UnitData& data, const Vector3& offset) {
  // A height of exactly plus or minus kUnitDefaultHeight means the unit has none and must stay
  // unchanged to be recognised next time; a real height of 120 with an offset z of -20 becomes
  // 100.
  if (data.height != kUnitDefaultHeight && data.height != -kUnitDefaultHeight) data.height += offset.z;
  const UnitHeader& header = *data.header;
  for (uint32_t c = 0; c < header.cellCount; ++c) MoveUnitCell(*header.cells.Get()[c], offset);
}

}  // namespace

void MoveUnitCell(UnitCell& cell, const Vector3& offset) {
  Add(cell.position, offset);
  for (uint32_t i = 0; i < cell.collisionItemCount; ++i) {
    Add(*reinterpret_cast<StoredVector*>(cell.collisionItems.Get()[i].Get() + kCollisionItemPosition), offset);
  }
}

bool IsZeroShift(const Vector3& offset) {
  // Both comparisons are strict: 1/16384 is about 0.000061, so 0.00005 on each axis counts as
  // zero, while exactly 1/16384 on one axis is a shift.
  auto near = [](float value) { return value > -kZeroShift && value < kZeroShift; };
  return near(offset.x) && near(offset.y) && near(offset.z);
}

// One request is held at a time, so a second call before processing replaces the first unit id.
void RequestOriginShift(int32_t unitId) {
  ShiftState().requested = true;
  ShiftState().unitId = unitId;
}

void ProcessOriginShiftRequest() {
  OriginShiftState& state = ShiftState();
  if (!state.requested) return;
  // Cleared before the checks below, so a request whose unit or origin is missing is dropped and
  // not retried.
  state.requested = false;
  const int32_t target = state.unitId != 0 ? state.unitId : GetCurrentStreamUnitId();
  state.unitId = 0;
  StreamUnit* unit = FindStreamUnit(target);
  if (unit == nullptr || unit->unitData == nullptr) return;
  const StoredVector* origin = unit->unitData->header->origin;
  if (origin == nullptr) return;
  // The negated origin: a record at (100, -20, 5) gives (-100, 20, -5).
  const Vector3 offset = {-origin->x, -origin->y, -origin->z, 0.0f};

  ShiftWorldOrigin(*unit, offset);
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    if (units[i].GetState() == StreamUnit::kLoaded) MoveUnit(units[i], offset);
  }
  ShiftWorldSystems(offset);
  OriginShiftHooks& hooks = OriginShiftHooksSlot().Get();
  hooks.ShiftCollisionWorld(offset);
  if (MarkupManager* markups = GetMarkupManager()) markups->ShiftOrigin(offset);
  hooks.ShiftGameplayPositions(offset);
}

void ShiftWorldOrigin(StreamUnit& centre, const Vector3& offset) {
  OriginShiftHooks& hooks = OriginShiftHooksSlot().Get();
  hooks.ShiftSceneOrigin(offset);
  hooks.ShiftNavigation(offset);
  GetGameNotifier().OnWorldRecentred(centre);
  // Stored last, so a listener that asks for the last shift during OnWorldRecentred still gets the
  // previous one.
  ShiftState().lastShift = offset;
}

void MoveUnit(StreamUnit& unit, const Vector3& offset) {
  OriginShiftHooks& hooks = OriginShiftHooksSlot().Get();
  // Comes ahead of the zero test, so the camera hook is told of zero offsets too.
  hooks.RecordCameraUnitOffset(unit, offset);
  if (IsZeroShift(offset)) return;
  hooks.MoveUnitContents(unit, offset);
  OffsetUnitLights(unit, offset);
  StreamUnit* units = GetStreamUnits();
  for (int i = 0; i < kStreamUnitSlots; ++i) {
    if (units[i].parent == &unit && units[i].GetState() == StreamUnit::kLoaded) MoveUnit(units[i], offset);
  }
  if (unit.unitData != nullptr) MoveUnitData(*unit.unitData, offset);
  ShiftMovableSubParts(unit, offset);
  GetGameNotifier().OnUnitMoved(unit, offset);
}

void ShiftWorldSystems(const Vector3& offset) {
  if (IsZeroShift(offset)) return;
  ShiftDistanceBirths(offset);
  ShiftDynamicLights(offset);
  OriginShiftHooksSlot().Get().ShiftWorldSystems(offset);
  GetGameNotifier().OnWorldShifted(offset);
}

Vector3 GetLastWorldShift() { return ShiftState().lastShift; }

void ResetOriginShift() { ShiftState() = OriginShiftState{}; }

}  // namespace zyn
