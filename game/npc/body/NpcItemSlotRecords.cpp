// What an NPC holds in its three item slots, as the replicated object sends it.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"

namespace {

// The host sends the slots of a replicated object marked for an update; only its master
// marks it, and not while an operation on it is pending.
void MarkItemsChanged(zyn::Instance* instance) {
  if (instance == nullptr) return;
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(*instance)) network.MarkFullUpdate(*instance);
}

}  // namespace

void NpcComponent::SetItemSlot(uint32_t slot, zyn::Instance* item) {
  if (slot >= kItemSlots) return;
  itemHandles[slot] = zyn::HandleOf(item);
  MarkItemsChanged(instance);
}

void NpcComponent::ClearItemSlot(const zyn::Instance& item) {
  for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
    if (zyn::GetInstance(itemHandles[slot]) != &item) continue;
    itemHandles[slot] = {0, 0};
    MarkItemsChanged(instance);
  }
}

uint32_t NpcComponent::ItemNetHandle(uint32_t slot) const {
  const zyn::Instance* item = GetItemInstance(slot);
  return item != nullptr ? item->netHandle : 0;
}

uint8_t NpcComponent::ItemFlag(uint32_t slot) const {
  const zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(GetItemInstance(slot));
  return member != nullptr && member->definition != nullptr ? member->definition->flagByte : 0;
}

void NpcComponent::PutAwayAllItems(bool silent) {
  // Silently the items go with the NPC; otherwise they fall where they are.
  constexpr float kSilentDropSpeed = 100000000.0f;
  for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
    zyn::Instance* item = GetItemInstance(slot);
    if (item == nullptr) {
      itemHandles[slot] = {0, 0};
      continue;
    }
    ClearItemSlot(*item);  // every slot that holds it: an item goes once
    PutAwayItem(*item, silent, silent ? kSilentDropSpeed : kReleasedWhereItIs);
  }
}
