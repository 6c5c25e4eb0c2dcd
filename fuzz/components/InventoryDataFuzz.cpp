// A fuzzed "InventoryComponent" definition (a character's inventory block) as an object's
// section carries it: the input is the section, placed in one low block, the block at its
// start; a word with its top bit set becomes an address in (or a little past) the block. The
// load-time check runs; a block it accepts has every list it names read whole, the default
// slot set looked up as the inventory does; then a character's inventory is made of it and
// asked for the place of every slot set's keys.

#include <cstdint>

#include "fuzz/LowBlock.h"
#include "fuzz/components/InventoryFuzzWorld.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryData.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;

uint32_t ReadGrants(const zyn::InventoryGrantList& list) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < list.count; ++i) sum += list.entries[i].count;
  return sum;
}

uint32_t ReadIds(const zyn::ItemIdList& list) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < list.count; ++i) sum += list.ids[i];
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::InventoryData) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& inventory = *reinterpret_cast<const zyn::InventoryData*>(block.get());
  const char* why = nullptr;
  if (!zyn::InventoryDataFits(&inventory, block.get(), sectionSize, &why)) return 0;
  uint32_t sum = ReadGrants(inventory.capacityGrants) + ReadGrants(inventory.startingItems.ammoGrants) +
                 ReadIds(inventory.startingItems.firstItems) + ReadIds(inventory.startingItems.secondItems);
  for (uint32_t i = 0; i < inventory.defaultCounts.count; ++i)
    sum += static_cast<uint32_t>(inventory.defaultCounts.entries[i].count);
  if (inventory.defaultListener != nullptr) sum += *static_cast<const uint32_t*>(inventory.defaultListener.Get());
  for (uint32_t i = 0; i < inventory.slotSetCount; ++i) {
    const zyn::InventorySlotSet& set = inventory.slotSets[i];
    for (uint32_t k = 0; k < set.ammoKeyCount; ++k) sum += set.ammoKeys[k];
  }
  if (inventory.defaultSlotSet != zyn::kNoSlotSet) sum += inventory.slotSets[inventory.defaultSlotSet].key;
  fuzz::InventoryFuzzWorld world;
  if (zyn::InventoryComponent* character = world.Character(&inventory)) {
    for (uint32_t i = 0; i < inventory.slotSetCount; ++i) {
      const zyn::InventorySlotSet& set = inventory.slotSets[i];
      for (uint32_t k = 0; k < set.ammoKeyCount; ++k) sum += static_cast<uint32_t>(character->GetCurrentAmmoKeyIndex(set.ammoKeys[k]));
    }
    sum += static_cast<uint32_t>(character->GetCurrentAmmoKeyIndex(0));
  }
  volatile uint32_t sink = sum;
  (void)sink;
  return 0;
}
