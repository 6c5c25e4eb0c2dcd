/*
 * Resolves intro unique ids to placement records through each unit's runtime index.
 * FindIntroInUnit does the lookup for one unit, and the other two functions choose which units to
 * hand it. Missing units, data, contents or index give null rather than an error.
 */
#include "engine/instance/lifecycle/IntroRecordLookups.h"

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"

namespace zyn {

IntroRecord* FindIntroInUnit(const StreamUnit* unit, uint32_t uniqueId) {
  // The unit's load state is not tested here; FindIntroInLoadedUnits does that before it calls.
  if (unit == nullptr || unit->unitData == nullptr || unit->runtime == nullptr) return nullptr;
  const UnitData& data = *unit->unitData;
  const UnitContents* contents = data.contents;
  if (contents == nullptr) return nullptr;
  const UnitRecordLists lists = {contents->intros.Get(), contents->introCount, contents->imfs.Get(),
                                 contents->imfCount,    reinterpret_cast<const uint8_t*>(&data), unit->unitDataSize};
  // The records live in the unit's own (writable) section: births mark them born.
  return const_cast<IntroRecord*>(unit->runtime->FindIntro(lists, uniqueId));
}

IntroRecord* FindUnitIntro(int32_t unitId, uint32_t uniqueId) {
  return FindIntroInUnit(FindStreamUnit(unitId), uniqueId);
}

IntroRecord* FindIntroInLoadedUnits(uint32_t uniqueId, int32_t* unitId) {
  StreamUnit* units = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    if (units[slot].GetState() != StreamUnit::kLoaded) continue;
    // With the same id in two loaded units, the lower slot wins, and unitId names that slot's
    // unit.
    if (IntroRecord* record = FindIntroInUnit(&units[slot], uniqueId)) {
      if (unitId != nullptr) *unitId = units[slot].unitId;
      return record;
    }
  }
  if (unitId != nullptr) *unitId = 0;
  return nullptr;
}

}  // namespace zyn
