// The item-release entries: a state lets go of the NPC's items once it has run long enough.
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/statecontrol/NpcServiceHandlers.h"
#include "game/npc/statecontrol/NpcStateEntries.h"
#include "game/player/statecontrol/StateControl.h"

namespace npc_handlers {

namespace {

// The release time without one in the state: any state time has reached it.
constexpr float kReleaseAtOnce = -1e10f;

// True once the state has run for the release time (in the state control's ticks).
bool ReleaseTimeReached(const zyn::StateControl* ctx) {
  float releaseTime = kReleaseAtOnce;
  ctx->GetPropertyFloat(npc_entries::kItemReleaseTime, &releaseTime);
  return releaseTime <= ctx->timeInState;
}

// Whether the item's definition marks it as one an NPC drops (its flag byte).
bool DroppedByNpcs(const zyn::Instance* item) {
  const zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(item);
  return member != nullptr && member->definition != nullptr && member->definition->flagByte != 0;
}

void DropRowOnceDue(zyn::StateControl* ctx, uint32_t row) {
  if (ReleaseTimeReached(ctx)) DropItemByProperty(ctx, row);
}

}  // namespace

void DropItemByProperty(zyn::StateControl* ctx, uint32_t row) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->GetItemInstance(row) == nullptr) return;
  float value = NpcComponent::kReleasedWhereItIs;
  ctx->GetPropertyFloat(npc_entries::kItemReleaseValue, &value);
  npc->DropItem(row, value, NpcComponent::kReleasedWhereItIs);
}

void DropWeaponBelowThreshold(zyn::StateControl* ctx) { DropRowOnceDue(ctx, NpcComponent::kMainSlot); }

void DropSecondBelowThreshold(zyn::StateControl* ctx) { DropRowOnceDue(ctx, NpcComponent::kSecondSlot); }

void DropFlaggedItemsBelowThreshold(zyn::StateControl* ctx) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || !ReleaseTimeReached(ctx)) return;
  for (uint32_t row = 0; row < NpcComponent::kItemSlots; ++row) {
    if (DroppedByNpcs(npc->GetItemInstance(row))) DropItemByProperty(ctx, row);
  }
}

}  // namespace npc_handlers
