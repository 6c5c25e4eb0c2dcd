/*
 * Turns a marker name into a placement record in two steps: a linear, case-insensitive scan of the
 * unit's marker table gives an intro id, then FindIntroInUnit resolves that id.
 */
#include "engine/instance/lifecycle/PlacementMarkers.h"

#include <strings.h>

#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

const IntroRecord* FindPlacementMarkerInUnit(const StreamUnit* unit, const char* name) {
  if (unit == nullptr || unit->unitData == nullptr || name == nullptr) return nullptr;
  const UnitContents* contents = unit->unitData->contents;
  if (contents == nullptr) return nullptr;
  const UnitPlacementMarker* markers = contents->placementMarkers.Get();
  // The first matching name settles the unit: if its id has no record the result is null, and
  // FindPlacementMarker goes on to the next loaded unit.
  for (uint32_t i = 0; i < contents->placementMarkerCount; ++i)
    if (strcasecmp(markers[i].name.Get(), name) == 0) return FindIntroInUnit(unit, markers[i].introId);
  return nullptr;
}

const IntroRecord* FindPlacementMarker(const char* name, int32_t* unitId) {
  // Cleared first, so every failing return leaves 0.
  if (unitId != nullptr) *unitId = 0;
  if (name == nullptr || name[0] == '\0') return nullptr;
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    if (units[slot].GetState() != StreamUnit::kLoaded) continue;
    if (const IntroRecord* record = FindPlacementMarkerInUnit(&units[slot], name)) {
      if (unitId != nullptr) *unitId = units[slot].unitId;
      return record;
    }
  }
  return nullptr;
}

}  // namespace zyn
