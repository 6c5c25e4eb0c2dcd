// A fuzzed saved inventory record, as a save hands it to the inventory's restore: read and
// checked; a record the check accepts has its slots and ammunition entries walked as the
// restore walks them (by its own counts), so a count outside the record shows. The whole
// record (unchecked, when the bytes hold one) then goes to a character's LoadState, which
// checks it itself, and the inventory writes its snapshot back.

#include <cstdint>
#include <cstring>

#include "fuzz/components/InventoryFuzzWorld.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/SavedInventoryData.h"

namespace {

const zyn::InventoryData kEmptyInventory = {};

void Restore(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::SavedInventoryRecord)) return;
  zyn::SavedInventoryRecord record;
  std::memcpy(&record, data, sizeof record);
  fuzz::InventoryFuzzWorld world;
  zyn::InventoryComponent* inventory = world.Character(&kEmptyInventory);
  if (inventory == nullptr) return;
  const bool loaded = inventory->LoadState(record);
  if (loaded != zyn::CheckSavedInventory(record, 0)) __builtin_trap();  // the restore refuses what the check refuses
  zyn::SavedInventoryRecord written;
  inventory->WriteSnapshot(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Restore(data, size);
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
