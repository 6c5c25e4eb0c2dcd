// Where a carried item hangs on its holder: its side, its attach values and the carried-object
// indices it may hold.
#include "game/components/inventory/InventoryMemberComponent.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/hierarchy/MarkerReference.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"

namespace zyn {

namespace member_attachment {

// A marker reference kind that is neither bone nor key: the hierarchy reads the index's sign.
constexpr uint8_t kSignedMarker = 0;

}  // namespace member_attachment

void InventoryMemberComponent::SetSide(uint8_t newSide) {
  side = newSide;
  const uint8_t mode = definition != nullptr ? definition->sideMode : kSideAlways;
  hasSide = mode == kSideAlways ? 1 : mode == kSideNever ? 0 : newSide;
}

const ItemGripRecord* InventoryMemberComponent::GetGripRecord(const ItemGripOverrideSet* overrides) const {
  if (overrides == nullptr || hasSide == 0) return nullptr;
  const uint32_t at = side != 0 ? 1 : 0;
  return overrides->hasGrip[at] != 0 ? &overrides->grips[at] : nullptr;
}

int16_t InventoryMemberComponent::GetAttachValue(uint32_t kind, const ItemGripOverrideSet* overrides) const {
  if (definition == nullptr) return 0;
  const bool holstered = kind == kAttachHolstered;
  if (definition->ownAttachment == 0) return holstered ? definition->attachHolstered : definition->attachOther;
  if (const ItemGripRecord* grip = GetGripRecord(overrides)) return grip->attachValue;
  const uint32_t at = side != 0 ? 1 : 0;
  return holstered ? definition->attachHolsteredBySide[at] : definition->attachOtherBySide[at];
}

Instance* InventoryMemberComponent::GetAttachTarget() const {
  if (definition != nullptr && definition->ownAttachment == 0 && owner != nullptr) {
    if (const UberObjectComposite* composite = UberObjectComposite::FromInstance(owner->parent)) {
      const uint32_t index = definition->sectionIndex;
      return index < composite->sections.size() ? GetInstance(composite->sections[index]) : nullptr;
    }
  }
  return GetHolderInstance();
}

void InventoryMemberComponent::AttachToHolder(uint32_t kind, const ItemGripOverrideSet* overrides) {
  if (owner == nullptr || definition == nullptr || definition->attachesToHolder == 0) return;
  if (FindPortableComponent(owner) != nullptr || (owner->flags & Instance::kInCinematic) != 0) return;
  HierarchyComponent* links = HierarchyComponent::Of(owner);
  if (links == nullptr) return;
  if (links->parent != nullptr) links->Detach();
  if (kind == kAttachNone) return;
  const ItemAttachmentRecord& record = definition->attachment;
  const int16_t value = GetAttachValue(kind, overrides);
  NamedAttachRequest request;
  request.parent = GetAttachTarget();
  request.boneAllowed = record.bonesAllowed != 0;
  if (value < 0) {
    // A grip: the item's own marker goes onto the grip's segment of the holder.
    const ItemGripRecord* grip = GetGripRecord(overrides);
    request.parentMarker = {member_attachment::kSignedMarker, grip != nullptr ? grip->segment : int16_t{0}};
    request.ownMarker = {record.ownKind, record.ownIndex};
    request.hasOwnMarker = true;
  } else {
    // Negated, a value names the holder's model segment of that number (0 the root bone where
    // bones are allowed); the item hangs there by its root.
    request.parentMarker = {member_attachment::kSignedMarker, static_cast<int16_t>(-value)};
  }
  links->AttachToNamed(request);
}

void InventoryMemberComponent::ClearCarriedSlots(InventoryComponent& inventory) const {
  if (definition == nullptr || owner == nullptr) return;
  inventory.ReleaseCarriedList(definition->carriedSlots.Get(), definition->carriedSlotCount, owner->handle);
}

}  // namespace zyn
