// A fuzzed "LootComponent" definition (an object's loot block) as an object's section carries
// it: the input is the section, placed in one low block, the block at its start; a word with
// its top bit set becomes an address in (or a little past) the block. The load-time check
// runs; a block it accepts makes a chest's loot (generated at birth, offline), whose items a
// character with an inventory takes (a test-only call first), then the loot is drawn again for
// that character as the receiver and given once more.

#include <cstdint>

#include "fuzz/LowBlock.h"
#include "fuzz/components/InventoryFuzzWorld.h"
#include "game/components/interact/LootComponent.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryData.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::LootBlock) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& loot = *reinterpret_cast<const zyn::LootBlock*>(block.get());
  const char* why = nullptr;
  if (!zyn::LootBlockFits(&loot, block.get(), sectionSize, &why)) return 0;

  fuzz::InventoryFuzzWorld world;
  zyn::LootComponentArray().Construct("LootComponentArray");
  const zyn::InventoryData empty = {};
  uint32_t sum = 0;
  zyn::InventoryComponent* character = world.Character(&empty);
  zyn::Instance& chest = world.Item(20, 28, nullptr);
  if (zyn::LootComponent* component = zyn::CreateLootComponent(chest, &loot); component != nullptr && character) {
    zyn::Instance* player = character->owner;
    sum += component->items.Count();
    sum += component->GiveTo(player, true, false, false) ? 1 : 0;
    sum += component->GiveTo(player, false, false, true) ? 1 : 0;
    component->Generate(player);
    sum += component->items.Count();
    sum += component->GiveTo(player, false, false, false) ? 1 : 0;
    for (uint32_t t = 0; t < loot.tableCount; ++t) sum += component->DrawFromTable(player, loot.tables[t]) != nullptr;
  }
  zyn::LootComponentArray().Reset();
  volatile uint32_t sink = sum;
  (void)sink;
  return 0;
}
