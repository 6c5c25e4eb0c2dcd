/*
 * Streams a scenario's overlay units in over loaded base units and tracks its progress in two
 * flags. Prepare issues the requests, Start drops the requested mark on slots carrying this
 * scenario's ownerWord, and Stop or Reset only clears the flags, leaving the slots alone.
 */
#include "game/shell/scenario/ScenarioRecord.h"

#include "engine/world/streaming/UnitStreaming.h"
#include "game/shell/scenario/ScenarioManagerRecord.h"

namespace zyn {

ScenarioManagerRecord& GetScenarioManagerRecord() {
  static ScenarioManagerRecord record;  // main thread only
  return record;
}

void ScenarioRecord::Prepare() {
  if (started) return;
  prepared = 1;
  const int32_t skippedUnit = GetScenarioManagerRecord().unitId;
  StreamUnit* slots = GetStreamUnits();
  for (uint32_t ref = 0; ref < unitCount; ++ref) {
    for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
      const StreamUnit& unit = slots[slot];
      // Only loaded slots without an origin of their own can serve as a base.
      if (unit.GetState() != StreamUnit::kLoaded || unit.originSlot != StreamUnit::kNoOrigin) continue;
      // The default skipped id of -1 excludes no base unit, since baseUnitId is 0 to 65535.
      if (unit.unitId == skippedUnit || unit.unitId != units[ref].baseUnitId) continue;
      // A missing unit file takes no slot and is skipped without a message.
      RequestOverlayUnitLoad(units[ref].unitName, slot, ownerWord);
    }
  }
}

bool ScenarioRecord::Start() {
  if (started) return false;
  if (!prepared) Prepare();
  StreamUnit* slots = GetStreamUnits();
  for (int slot = 0; slot < kStreamUnitSlots; ++slot) {
    StreamUnit& unit = slots[slot];
    const uint8_t state = unit.GetState();
    // Units still loading count too, as a request made just before may not have finished.
    if (unit.ownerWord == ownerWord && (state == StreamUnit::kLoading || state == StreamUnit::kLoaded)) {
      unit.requested = 0;
    }
  }
  started = 1;
  return true;
}

bool ScenarioRecord::Stop(int /*flag*/) {
  if (!started) return false;
  Reset();
  return true;
}

void ScenarioRecord::Reset() {
  started = 0;
  prepared = 0;
}

}  // namespace zyn
