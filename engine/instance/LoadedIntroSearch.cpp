/*
 * Walks the stream unit slots in order and asks the runtime of each usable unit for the record,
 * stopping at the first hit.
 */
#include "engine/instance/LoadedIntroSearch.h"

#include "engine/instance/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"

namespace zyn {

const IntroRecord* FindIntroInLoadedUnits(uint32_t uniqueId, int32_t* unitId) {
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    const StreamUnit& unit = units[slot];
    // The contents are read through unitData and the search runs on the runtime, so a loaded slot
    // lacking either is passed over.
    if (unit.GetState() != StreamUnit::kLoaded || unit.unitData == nullptr || unit.runtime == nullptr) continue;
    const UnitContents* contents = unit.unitData->contents;
    if (contents == nullptr) continue;
    // Built afresh for each unit from its own intros, with null and 0 for the second list.
    const UnitRecordLists lists{contents->intros.Get(), contents->introCount, nullptr, 0,
                                reinterpret_cast<const uint8_t*>(unit.unitData), unit.unitDataSize};
    if (const IntroRecord* record = unit.runtime->FindIntro(lists, uniqueId)) {
      if (unitId != nullptr) *unitId = unit.unitId;
      return record;
    }
  }
  return nullptr;
}

}  // namespace zyn
