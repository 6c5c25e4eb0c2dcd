#pragma once
// The loaded units' AI blocks: listed when a unit arrives (its markers moved into world space,
// its use records bound to it), moved with the world origin, unlisted when it goes, and their
// runtime words (occupants, timers, free flags) cleared when the level resets.
//
//   zyn::RegisterUnitAiData({unit.unitId, ai, &unit, unit.unitData->originOffset});
//   zyn::ShiftUnitAiData(unit.unitId, {dx, dy, dz, 0.0f});

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/instance/units/UnitAiData.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

struct LoadedUnitAiData {
  int32_t unitId = -1;
  UnitAiData* ai = nullptr;
  StreamUnit* unit = nullptr;
  StoredVector origin = {};
};

/// Moves the block's markers by minus the origin, binds its use records and lists it.
void RegisterUnitAiData(const LoadedUnitAiData& record);
/// Unlists the unit's block (later entries move down); nothing when it is not listed.
void UnregisterUnitAiData(int32_t unitId);
/// Moves the positions of the unit's usable objects, waypoint sets, squad markers and cover points.
void ShiftUnitAiData(int32_t unitId, const Vector3& offset);
/// The level reset: the battle conductor, then every listed block's runtime words.
void ResetAiRuntimeState();
void ClearLoadedAiData();

uint32_t LoadedAiDataCount();
const LoadedUnitAiData* LoadedAiDataAt(uint32_t i);

}  // namespace zyn
