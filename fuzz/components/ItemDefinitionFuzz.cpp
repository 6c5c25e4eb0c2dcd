// A fuzzed "InventoryMemberComponent" definition (an item definition) as an object's section
// carries it: the input is the section, placed in one low block, the definition at its start;
// a word with its top bit set becomes an address in (or a little past) the block. The
// load-time check runs; a definition it accepts has every list and its name read whole, and
// then serves two items of one object that a character takes, finds by id and name, sides,
// hangs on the character and attaches (by its grip override set and attachment record), reads the member data of, stows, equips, holsters,
// animates and drops.

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "fuzz/LowBlock.h"
#include "fuzz/components/InventoryFuzzWorld.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;

uint32_t ReadKeys(const zyn::SlotKeyList& list) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i < list.count; ++i) sum += list.keys[i];
  return sum;
}

// The character's inventory block: nothing granted, no slot sets.
const zyn::InventoryData kEmptyInventory = {};

volatile uint32_t sink = 0;

void UseAsCarriedItem(const zyn::ItemDefinition& item) {
  constexpr uint32_t kItemObject = 300;
  fuzz::InventoryFuzzWorld world;
  zyn::InventoryComponent* inventory = world.Character(&kEmptyInventory);
  if (inventory == nullptr) return;
  zyn::Instance& first = world.Item(2, kItemObject, &item);
  zyn::Instance& second = world.Item(3, kItemObject, &item);
  second.flags |= zyn::Instance::kAttached;  // a flagged one: admitted only when the definition says so
  inventory->AddItem(&first, true);
  inventory->AddItem(&second, false);
  zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(&first);
  if (member == nullptr) return;
  for (uint32_t i = 0; i < item.animEventCount; ++i) member->OnAnimEvent(inventory, item.animEvents[i].listener.Get());
  member->SetSide(1);
  // Hung on the character by its attach values, grip override set and attachment record.
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  zyn::HierarchyComponent::Create(*inventory->owner);
  zyn::HierarchyComponent::Create(first);
  for (const uint32_t kind : {1u, zyn::kAttachHolstered, zyn::kAttachNone, 1u})
    member->AttachToHolder(kind, item.gripOverrides.Get());
  uint32_t seen = static_cast<uint16_t>(member->GetAttachValue(zyn::kAttachHolstered, item.gripOverrides.Get()));
  seen += member->GetDataWord();
  seen += member->GetAttachTarget() != nullptr ? 1 : 0;
  seen += static_cast<uint32_t>(*zyn::InventoryComponent::GetItemDefinitionValue(&first, item.itemId));
  seen += static_cast<uint32_t>(strlen(inventory->GetItemNameById(item.itemId)));
  seen += inventory->GetSlotOfTypeFlag(item.itemKind);
  const uint32_t name = item.nameCount != 0 ? item.names[0] : 0;
  seen += inventory->IsWeaponItemUsable(&first, &name) ? 1 : 0;
  sink = seen;
  inventory->PlayItemAnimation(&first, true);
  inventory->slotReferences[0] = first.handle;
  member->ClearCarriedSlots(*inventory);
  member->Stow(inventory, true);
  member->Equip(inventory, nullptr, 0);
  member->Holster(inventory, nullptr, 0);
  inventory->ApplyKind8Mode(2);
  if (zyn::InventorySlotItems* slot = inventory->FindSlot(kItemObject)) {
    slot->StowAll(*inventory, true, true);
    slot->Activate(*inventory, nullptr, true, true);
  }
  zyn::UpdateAllInventoryMembers();
  zyn::SavedInventoryRecord record;
  inventory->WriteSnapshot(record);
  inventory->RemoveSlot(kItemObject);
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::ItemDefinition) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& item = *reinterpret_cast<const zyn::ItemDefinition*>(block.get());
  const char* why = nullptr;
  if (!zyn::ItemDefinitionFits(&item, block.get(), sectionSize, &why)) return 0;
  uint32_t sum = ReadKeys(item.slotKeys) + ReadKeys(item.stowed.alternateKeys) +
                 ReadKeys(item.stowed.secondAlternateKeys);
  for (uint32_t i = 0; i < item.animSetCount; ++i) sum += item.animSet[i].variable;
  for (uint32_t i = 0; i < item.animEventCount; ++i) sum += item.animEvents[i].enterEvent;
  for (const zyn::MemberStateRecord* record : {&item.stowed, &item.equipped, &item.holstered})
    if (record->listener != nullptr) sum += *static_cast<const uint32_t*>(record->listener.Get());
  for (uint32_t i = 0; i < item.stowTraitCount; ++i) sum += item.stowTraits[i];
  for (uint32_t i = 0; i < item.capacityBonusCount; ++i) sum += item.capacityBonuses[i].count;
  for (uint32_t i = 0; i < item.capabilityCount; ++i) sum += item.capabilities[i];
  for (uint32_t i = 0; i < item.nameCount; ++i) sum += item.names[i];
  for (uint32_t i = 0; i < item.carriedSlotCount; ++i) sum += item.carriedSlots[i];
  if (item.name != nullptr) sum += static_cast<uint32_t>(strlen(item.name.Get()));
  sink = sum;
  UseAsCarriedItem(item);
  return 0;
}
