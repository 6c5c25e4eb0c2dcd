/*
 * Keeps a fixed table of unit slots, found by unit id or by name. An overlay request reuses a slot
 * that already has the name, or else claims a free one, marks it loading and passes it to the
 * registered file source. Lookup by id answers only for loaded slots, so a unit just requested is
 * not found that way.
 */
#include "engine/world/StreamUnit.h"

#include <strings.h>

#include <cstring>

namespace zyn {
namespace {
StreamUnit g_units[kStreamUnitSlots];  // main thread only
StreamUnitFiles* g_files = nullptr;
}  // namespace

StreamUnit* GetStreamUnits() { return g_units; }

void ResetStreamUnits() {
  for (StreamUnit& unit : g_units) unit = StreamUnit{};
}

void SetStreamUnitFiles(StreamUnitFiles* files) { g_files = files; }

StreamUnit* FindStreamUnit(int32_t unitId) {
  for (StreamUnit& unit : g_units) {
    if (unit.GetState() == StreamUnit::kLoaded && unit.unitId == unitId) return &unit;
  }
  return nullptr;
}

int RequestOverlayUnitLoad(const char* unitName, int originSlot, uint32_t ownerWord) {
  if (unitName == nullptr) return -1;
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    // A slot still loading counts too, so asking again for the same name in another case returns
    // that slot, with its first origin and owner unchanged.
    if (g_units[slot].GetState() != StreamUnit::kFree && strcasecmp(g_units[slot].name, unitName) == 0) {
      return slot;
    }
  }
  // A name cut to fit would later match the wrong unit: such a name is not streamed.
  const size_t length = std::strlen(unitName);
  if (length >= StreamUnit::kNameCapacity) return -1;
  // Checked before a slot is claimed, so a failed request leaves the table untouched.
  if (g_files == nullptr || !g_files->UnitFileExists(unitName)) return -1;
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    StreamUnit& unit = g_units[slot];
    if (unit.GetState() != StreamUnit::kFree) continue;
    unit = StreamUnit{};
    unit.unitId = -1;
    unit.state = StreamUnit::kLoading;
    unit.requested = 1;
    std::memcpy(unit.name, unitName, length + 1);
    unit.ownerWord = ownerWord;
    unit.originSlot = originSlot;
    // The slot is filled in before the source is called, so the source finds its state and name
    // ready.
    g_files->RequestUnitFile(unit.name, slot);
    return slot;
  }
  return -1;
}

}  // namespace zyn
