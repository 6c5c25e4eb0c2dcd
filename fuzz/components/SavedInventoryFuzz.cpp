// A fuzzed saved inventory record, as a save hands it to the inventory's restore: read and
// checked; a record the check accepts has its slots and ammunition entries walked as the
// restore walks them (by its own counts), so a count outside the record shows.

#include <cstdint>

#include "game/components/inventory/SavedInventoryData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zyn::SavedInventoryRecord record;
  if (!zyn::ReadSavedInventory(data, size, 0, &record)) return 0;
  uint32_t sum = record.selectedKey;
  for (int32_t i = 0; i < record.slotCount; ++i)
    sum += record.objectIds[i] + static_cast<uint32_t>(record.weaponValues[i]);
  for (int32_t i = 0; i < record.ammoCount; ++i) sum += record.ammo[i].key + record.ammo[i].count;
  volatile uint32_t sink = sum;
  (void)sink;
  return 0;
}
