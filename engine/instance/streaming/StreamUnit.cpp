/*
 * Holds the fixed table of stream-unit slots and answers lookups on it by linear scan. Lookups by
 * id come in two strengths: loaded units alone, or units still loading as well; the section data,
 * region key and kill height getters build on the first. Slots are reused in place, so a kept slot
 * pointer can come to describe another unit, which the data serial reveals. The file also works
 * out a unit's fog and writes the list of units in use, whose size and content must be computed
 * from the same slot test.
 */
#include "engine/instance/streaming/StreamUnit.h"

#include <strings.h>

#include <cstring>

#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitRuntime.h"

namespace zyn {
namespace {
StreamUnit g_units[kStreamUnitSlots];  // main thread only
int32_t g_currentUnitId = -1;
// Carries on through resets instead of restarting, so a serial remembered from before a reset does
// not match a slot's new one.
uint32_t g_lastDataSerial = 0;

// Loading or loaded: a unit on its way in or there, not one on its way out.
bool InUse(const StreamUnit& unit) {
  return unit.GetState() == StreamUnit::kLoading || unit.GetState() == StreamUnit::kLoaded;
}

}  // namespace

StreamUnit* GetStreamUnits() { return g_units; }

StreamUnit* FindStreamUnitInUse(int32_t unitId) {
  for (StreamUnit& unit : g_units) {
    if (InUse(unit) && unit.unitId == unitId) return &unit;
  }
  return nullptr;
}

void ResetStreamUnits() {
  for (StreamUnit& unit : g_units) {
    // The runtime must be deleted before the assignment below, which overwrites the pointer to it.
    // The section data are not freed here; the slot just drops its pointer.
    delete unit.runtime;
    unit = StreamUnit{};
    // Set after the assignment, which has put the serial back to 0.
    unit.dataSerial = ++g_lastDataSerial;
  }
  g_currentUnitId = -1;
}

void SetStreamUnitData(StreamUnit& unit, UnitData* data) {
  unit.unitData = data;
  unit.dataSerial = ++g_lastDataSerial;
}

StreamUnit* FindStreamUnit(int32_t unitId) {
  for (StreamUnit& unit : g_units) {
    // GetState strips the high bit, so a loaded unit awaiting another birth pass (0x82) still
    // matches kLoaded (2).
    if (unit.GetState() == StreamUnit::kLoaded && unit.unitId == unitId) return &unit;
  }
  return nullptr;
}



StreamUnit* FindStreamUnitByName(const char* unitName) {
  if (unitName == nullptr) return nullptr;
  for (StreamUnit& unit : g_units) {
    const uint8_t state = unit.GetState();
    // A unit on its way out is skipped, so the same name can be found in another slot that is
    // loading it anew.
    if (state != StreamUnit::kFree && state != StreamUnit::kUnloading && strcasecmp(unit.name, unitName) == 0) {
      return &unit;
    }
  }
  return nullptr;
}

bool IsStreamUnitInUse(int32_t unitId) { return FindStreamUnitInUse(unitId) != nullptr; }

IntroRecord* FindUnitIntro(const StreamUnit& unit, uint32_t uniqueId) {
  const UnitData* data = unit.unitData;
  const UnitContents* contents = data != nullptr ? data->contents.Get() : nullptr;
  if (contents == nullptr) return nullptr;
  // With a runtime the search is left to its FindIntro, which is given the record lists and the
  // section's bounds. Before one exists, the loop below scans the intro list, passing over null
  // entries.
  if (unit.runtime != nullptr) {
    const UnitRecordLists lists{contents->intros.Get(), contents->introCount, contents->imfs.Get(), contents->imfCount,
                                reinterpret_cast<const uint8_t*>(data), unit.unitDataSize};
    return unit.runtime->FindIntro(lists, uniqueId);
  }
  for (uint32_t i = 0; i < contents->introCount; ++i) {
    IntroRecord* intro = contents->intros.Get()[i].Get();
    if (intro != nullptr && intro->uniqueId == uniqueId) return intro;
  }
  return nullptr;
}

const StoredVector* GetUnitOrigin(const StreamUnit& unit) {
  if (unit.unitData == nullptr || unit.unitData->header == nullptr) return nullptr;
  return unit.unitData->header->origin.Get();
}

UnitData* GetStreamUnitData(int32_t unitId) {
  StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr ? unit->unitData : nullptr;
}

uint32_t GetStreamUnitRegionKey(int32_t unitId) {
  const UnitData* data = GetStreamUnitData(unitId);
  const UnitContents* contents = data != nullptr ? data->contents.Get() : nullptr;
  return contents != nullptr ? contents->regionKey : 0;
}

bool GetStreamUnitKillHeight(int32_t unitId, float* height) {
  const UnitData* data = GetStreamUnitData(unitId);
  const UnitContents* contents = data != nullptr ? data->contents.Get() : nullptr;
  // A separate marker tells whether a height is given, so a kill height of 0 remains a valid
  // value.
  if (contents == nullptr || contents->killHeightGiven == 0) return false;
  *height = contents->killHeight;
  return true;
}

UnitFogSettings GetUnitFogSettings(const StreamUnit& unit) {
  UnitFogSettings fog;
  const UnitSettings* settings = unit.unitData != nullptr ? unit.unitData->settings.Get() : nullptr;
  if (unit.fogOverride != 0) {
    fog = {float(unit.fogColour[0]), float(unit.fogColour[1]), float(unit.fogColour[2]), unit.fogNear, unit.fogFar,
           unit.fogFarAlt};
  } else if (settings != nullptr) {
    // A non-zero alternative far distance wins, while farBase keeps the plain one: fogFar 200 with
    // fogFarAlt 150 gives far 150 and base 200; with fogFarAlt 0 both are 200.
    const float far = settings->fogFarAlt != 0.0f ? settings->fogFarAlt : settings->fogFar;
    fog = {float(settings->fogColour[0]), float(settings->fogColour[1]), float(settings->fogColour[2]),
           settings->fogNear, far, settings->fogFar};
  }
  // Keeps far minus near above zero for ordinary distances: near 60 and far 50 become 49 and 50.
  // Fog left at zeros for want of settings therefore returns near -1 and far 0.
  if (fog.farDistance <= fog.nearDistance) fog.nearDistance = fog.farDistance - 1.0f;
  return fog;
}


uint32_t GetStreamUnitListSize() {
  uint32_t size = kStreamUnitListHeadSize;
  for (const StreamUnit& unit : g_units) {
    // Three units in use need 16 + 3 * 136 = 424 bytes.
    if (InUse(unit)) size += kStreamUnitListEntrySize;
  }
  return size;
}

bool WriteStreamUnitList(uint8_t* record, uint32_t size, uint32_t tag) {
  // The size is checked once for the whole list, so the loop below needs no check per entry; the
  // table must not change in between.
  if (record == nullptr || size < GetStreamUnitListSize()) return false;
  constexpr uint32_t kTagOffset = 8, kCountOffset = 12, kLoadingOffset = 4, kNameOffset = 5;
  uint32_t count = 0;
  for (const StreamUnit& unit : g_units) {
    if (!InUse(unit)) continue;
    // Placed by count, not by slot index, so unused slots leave no gaps: slots 0 and 3 in use give
    // entries at bytes 16 and 152.
    uint8_t* entry = record + kStreamUnitListHeadSize + count * kStreamUnitListEntrySize;
    std::memset(entry, 0, kStreamUnitListEntrySize);
    std::memcpy(entry, &unit.unitId, sizeof unit.unitId);
    entry[kLoadingOffset] = unit.GetState() == StreamUnit::kLoading ? 1 : 0;
    // Leaves room for 136 - 5 - 1 = 130 characters; the entry was zeroed above, so the name stays
    // terminated even when it is cut.
    const size_t length = strnlen(unit.name, kStreamUnitListEntrySize - kNameOffset - 1);
    std::memcpy(entry + kNameOffset, unit.name, length);
    ++count;
  }
  // The head gets its tag and count alone; its first 8 bytes keep whatever the caller had there.
  std::memcpy(record + kTagOffset, &tag, sizeof tag);
  std::memcpy(record + kCountOffset, &count, sizeof count);
  return true;
}

int32_t GetCurrentStreamUnitId() { return g_currentUnitId; }

void SetCurrentStreamUnitId(int32_t unitId) { g_currentUnitId = unitId; }

}  // namespace zyn
