/*
 * Holds the fixed table of stream units and the current unit's id. Lookups scan the table and
 * return pointers into it, which stay valid but change meaning when a slot is reset.
 */
#include "engine/instance/StreamUnit.h"

#include <strings.h>

#include "engine/instance/units/UnitRuntime.h"

namespace zyn {
namespace {
StreamUnit g_units[kStreamUnitSlots];  // main thread only
int32_t g_currentUnitId = -1;
}  // namespace

StreamUnit* GetStreamUnits() { return g_units; }

void ResetStreamUnits() {
  for (StreamUnit& unit : g_units) {
    // The slot owns its runtime, and the assignment below would lose the pointer.
    delete unit.runtime;
    unit = StreamUnit{};
  }
  g_currentUnitId = -1;
}

StreamUnit* FindStreamUnit(int32_t unitId) {
  for (StreamUnit& unit : g_units) {
    if (unit.GetState() == StreamUnit::kLoaded && unit.unitId == unitId) return &unit;
  }
  return nullptr;
}

// Also finds units that are in use but not yet loaded, which FindStreamUnit passes over.
StreamUnit* FindStreamUnitInUse(int32_t unitId) {
  for (StreamUnit& unit : g_units) {
    if (unit.GetState() != StreamUnit::kFree && unit.unitId == unitId) return &unit;
  }
  return nullptr;
}

StreamUnit* FindStreamUnitByName(const char* unitName) {
  if (unitName == nullptr) return nullptr;
  for (StreamUnit& unit : g_units) {
    if (unit.GetState() != StreamUnit::kFree && strcasecmp(unit.name, unitName) == 0) return &unit;
  }
  return nullptr;
}

int32_t GetCurrentStreamUnitId() { return g_currentUnitId; }

void SetCurrentStreamUnitId(int32_t unitId) { g_currentUnitId = unitId; }

}  // namespace zyn
