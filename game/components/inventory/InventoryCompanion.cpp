/*
 * Switches the game's single companion on or off for an inventory that holds an item of the
 * companion category. The item's definition names the object to birth, and the global handle
 * remembers the result between calls and across inventories. Whether the companion is alive is
 * asked of that handle each time, so a stale one counts as no companion. Attaching and detaching
 * go by messages to the companion itself.
 */
#include "game/components/inventory/InventoryCompanion.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryGrants.h"
#include "game/components/inventory/ItemDefinitionData.h"

namespace zyn {

namespace {

// A newborn composite hands over its first section.
Instance* CompanionPart(Instance* newborn) {
  // A newborn that is no composite, or whose first section is missing, stands for itself; null
  // stays null.
  const UberObjectComposite* composite = newborn != nullptr ? UberObjectComposite::FromInstance(newborn) : nullptr;
  Instance* section = composite != nullptr ? composite->GetSectionInstance(0) : nullptr;
  return section != nullptr ? section : newborn;
}

}  // namespace

InstanceHandle& CompanionHandle() {
  static InstanceHandle handle{0, 0};
  return handle;
}

void SetCategory15Companion(InventoryComponent& inventory, uint32_t mode) {
  const ItemDefinition* definition = ItemDefinitionOf(inventory.FindItemInstanceOfType(kCompanionCategory));
  if (definition == nullptr) return;
  Instance* live = GetInstance(CompanionHandle());
  // Toggle is turned into a plain on or off first, so the code below handles just those two.
  if (mode == kCompanionToggle) mode = live != nullptr ? kCompanionOff : kCompanionOn;
  if (mode == kCompanionOff) {
    // The handle is kept, so a dropped companion that stays alive still counts as live: the next
    // toggle means off again, and switching on births no second one.
    if (live != nullptr) Instance::SendMessage(live, kMsgDetachFromHolder, nullptr);
    return;
  }
  if (mode != kCompanionOn || live != nullptr) return;
  const ObjectData* object = GetInventoryGrantObjects().LoadedObject(definition->companionObject);
  if (object == nullptr || inventory.owner == nullptr) return;
  Instance* companion = CompanionPart(GetInventoryGrantObjects().BirthAttached(*inventory.owner, *object));
  if (companion == nullptr) return;
  // Stored before the message goes out, so a handler that asks for the companion already finds it.
  CompanionHandle() = companion->handle;
  HolderAttachData taken;
  taken.holder = inventory.owner;
  Instance::SendMessage(companion, kMsgAttachToHolder, &taken);
}

}  // namespace zyn
