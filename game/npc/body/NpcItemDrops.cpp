// What an NPC lets go of: the item of one slot or of every slot, dropped or destroyed, and
// the throw that ended.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"

namespace {

// Destroying releases at speeds far beyond any throw's.
constexpr float kDestroySpeed = 100000000.0f;

}  // namespace

void NpcComponent::DropItem(uint32_t slot, float speedX, float speedY) {
  if (!MastersItems()) return;
  zyn::Instance* item = GetItemInstance(slot);
  if (item == nullptr) return;
  ReleaseItems(item, false, speedX, speedY);
  SetItemSlot(slot, nullptr);
}

void NpcComponent::DropAllItems() {
  if (!MastersItems()) return;
  for (uint32_t slot = 0; slot < kItemSlots; ++slot) DropItem(slot, kReleasedWhereItIs, kReleasedWhereItIs);
}

void NpcComponent::DestroyAllItems() {
  if (!MastersItems()) return;
  for (uint32_t slot = 0; slot < kItemSlots; ++slot) {
    zyn::Instance* item = GetItemInstance(slot);
    if (item == nullptr) continue;
    ReleaseItems(item, true, kDestroySpeed, kDestroySpeed);
    SetItemSlot(slot, nullptr);
  }
}

void OnThrowFinished(const zyn::InstanceHandle& thrower) {
  if (NpcComponent* npc = GetInstanceNpcComponent(zyn::GetInstance(thrower))) npc->throwInFlight = false;
}
