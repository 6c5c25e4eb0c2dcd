/*
 * Checks that an inventory block read in place, and each list it points at, lies inside its loaded
 * section, and registers that check for the component's definitions. InventoryDataFits works from
 * the outside in, because later steps read memory that earlier steps have proved. The first
 * failure stops the walk and hands a reason to RefuseLoaded. No step changes the block.
 */
#include "game/components/inventory/InventoryData.h"

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

bool GrantListFits(const InventoryGrantList& list, const void* section, size_t size) {
  return LoadedListFits(list.entries.Get(), list.count, section, size);
}

bool StartingItemsFit(const StartingItems& items, const void* section, size_t size) {
  return GrantListFits(items.ammoGrants, section, size) &&
         LoadedListFits(items.firstItems.ids.Get(), items.firstItems.count, section, size) &&
         LoadedListFits(items.secondItems.ids.Get(), items.secondItems.count, section, size);
}

bool InventoryDataFits(const InventoryData* data, const void* section, size_t size, const char** why) {
  // This comes first because the later checks read the block's own fields. One element means the
  // whole 56-byte InventoryData, so a block cut short by the section's end is refused before a
  // count is read from it.
  if (data == nullptr || !ElementsInsideSection(data, 1, section, size))
    return RefuseLoaded(why, "inventory data: the block lies outside the section");
  if (!GrantListFits(data->capacityGrants, section, size))
    return RefuseLoaded(why, "inventory data: the capacity grants lie outside the section");
  if (!LoadedListFits(data->defaultCounts.entries.Get(), data->defaultCounts.count, section, size))
    return RefuseLoaded(why, "inventory data: the default counts lie outside the section");
  if (!StartingItemsFit(data->startingItems, section, size))
    return RefuseLoaded(why, "inventory data: a starting-item list lies outside the section");
  if (!LoadedWordFits(data->defaultListener.Get(), section, size))
    return RefuseLoaded(why, "inventory data: the default listener lies outside the section");
  if (!LoadedListFits(data->slotSets.Get(), data->slotSetCount, section, size))
    return RefuseLoaded(why, "inventory data: the slot sets lie outside the section");
  // The set array passed the check above, so its elements can be read; each carries a further
  // pointer and count.
  for (uint32_t i = 0; i < data->slotSetCount; ++i) {
    const InventorySlotSet& set = data->slotSets[i];
    if (!LoadedListFits(set.ammoKeys.Get(), set.ammoKeyCount, section, size))
      return RefuseLoaded(why, "inventory data: a slot set's ammunition keys lie outside the section");
  }
  // With 3 sets, -1 and 0 to 2 pass while -2 and 3 are refused; with no sets only -1 passes.
  if (data->defaultSlotSet != kNoSlotSet &&
      (data->defaultSlotSet < 0 || static_cast<uint32_t>(data->defaultSlotSet) >= data->slotSetCount))
    return RefuseLoaded(why, "inventory data: the default slot set is past the slot sets");
  return true;
}

void InstallInventoryDataHooks() {
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                       const char** why) {
    return InventoryDataFits(static_cast<const InventoryData*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kInventoryDataName), kFits});
}

}  // namespace zyn
