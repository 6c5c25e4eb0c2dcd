/*
 * Checks that what a loaded loot block points to lies inside its section, and registers that check
 * with the component definitions. LootBlockFits works from the outside in and stops at the first
 * failure with a reason. It tests placement only, not values such as weights or kinds.
 */
#include "game/components/interact/LootData.h"

#include "engine/instance/componentcore/ComponentDefinitionHooks.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "game/components/inventory/LoadedDataChecks.h"

namespace zyn {

bool LootBlockFits(const LootBlock* block, const void* section, size_t size, const char** why) {
  if (block == nullptr || !ElementsInsideSection(block, 1, section, size))
    return RefuseLoaded(why, "loot data: the block lies outside the section");
  if (!LoadedListFits(block->tables.Get(), block->tableCount, section, size))
    return RefuseLoaded(why, "loot data: the tables lie outside the section");
  // The table array is known to fit by now, so its counts and pointers can be read; each entry
  // list is tested in turn before its trait pointers are followed.
  for (uint32_t t = 0; t < block->tableCount; ++t) {
    const LootTable& table = block->tables[t];
    if (!LoadedListFits(table.entries.Get(), table.count, section, size))
      return RefuseLoaded(why, "loot data: a table's entries lie outside the section");
    for (uint32_t e = 0; e < table.count; ++e) {
      const LootTraitCondition* trait = table.entries[e].trait;
      if (trait != nullptr && !ElementsInsideSection(trait, 1, section, size))
        return RefuseLoaded(why, "loot data: an entry's trait condition lies outside the section");
    }
  }
  if (!LoadedListFits(block->fullParts.Get(), block->fullPartCount, section, size) ||
      !LoadedListFits(block->emptyParts.Get(), block->emptyPartCount, section, size))
    return RefuseLoaded(why, "loot data: a part list lies outside the section");
  if (!LoadedListFits(block->multipliers.Get(), block->multiplierCount, section, size))
    return RefuseLoaded(why, "loot data: the multipliers lie outside the section");
  return true;
}

void InstallLootDataHooks() {
  // The lambda captures nothing, so it can convert to a plain function pointer.
  constexpr ComponentDefinitionHooks::FitsFn kFits = [](const void* definition, const void* section, uint32_t size,
                                                       const char** why) {
    return LootBlockFits(static_cast<const LootBlock*>(definition), section, size, why);
  };
  RegisterComponentDefinitionHooks({ComponentKey(kLootDataName), kFits});
}

}  // namespace zyn
