// The weapons an NPC is given, as its definition's variation groups name them: a weapon id
// names one of the three groups, and the id drawn for that group at birth is the object of
// the weapon (an object whose data carries an item definition); a set's secondary weapon is
// the next group's. Items are born on the NPC from the resident object, held in its hand;
// an item put away is removed or dropped into the world. The objects are the unit's to load
// (its placements name what its NPCs carry); the NPC waits for one on its way.
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryGrants.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/senses/NpcWeaponItems.h"

namespace {

constexpr uint32_t kVariationGroups = 3;
constexpr uint32_t kItemDefinitionKey = zyn::ComponentKey("InventoryMemberComponent");
// The attach kind of an item in the hand.
constexpr uint32_t kAttachInHand = 1;
// The bone a weapon of any id hangs from: none of the NPC's, so that its item definition
// places it (a weapon taken with no loadout word goes to its member's hand bone).
constexpr int32_t kDefinitionPlacesItem = zyn::kNoLoadout;

const zyn::ItemDefinition* ItemDefinitionOfObject(const zyn::ObjectData& object) {
  const zyn::ComponentDefinitionEntry* entries = object.componentEntries;
  for (uint32_t i = 0; entries != nullptr && i < object.componentEntryCount; ++i)
    if (entries[i].key == kItemDefinitionKey) return static_cast<const zyn::ItemDefinition*>(entries[i].data.Get());
  return nullptr;
}

// The object id a variation group drew (0: none), and its resident object, or null.
uint32_t GroupObjectId(const NpcComponent& npc, uint32_t group) {
  return group < kVariationGroups ? npc.variationIds[group] : 0;
}
const zyn::ObjectData* GroupObject(const NpcComponent& npc, uint32_t group) {
  const uint32_t id = GroupObjectId(npc, group);
  return id != 0 ? zyn::GetInventoryGrantObjects().LoadedObject(id) : nullptr;
}

class ObjectWeaponItems final : public NpcWeaponItems {
 public:
  const zyn::ItemDefinition* FindItem(NpcComponent& npc, int32_t setId, uint32_t which) override {
    if (setId < 0) return nullptr;
    const zyn::ObjectData* object = GroupObject(npc, static_cast<uint32_t>(setId) + which);
    return object != nullptr ? ItemDefinitionOfObject(*object) : nullptr;
  }
  bool IsMadeFrom(const zyn::Instance& item, const zyn::ItemDefinition& definition) override {
    return zyn::ItemDefinitionOf(&item) == &definition;
  }
  void PutAway(NpcComponent& npc, zyn::Instance& item, bool remove, float dropSpeed) override {
    if (!remove) {
      npc.ReleaseItems(&item, false, dropSpeed, dropSpeed);
      return;
    }
    if (zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(&item)) member->SetHolder(nullptr, false);
    if (!item.IsDying()) zyn::KillInstance(item);
    ++GetNpcBodyStats().itemsReleased;
  }
  zyn::Instance* MakeAndEquip(NpcComponent& npc, const zyn::ItemDefinition& definition, uint32_t) override {
    for (uint32_t group = 0; group < kVariationGroups; ++group) {
      const zyn::ObjectData* object = GroupObject(npc, group);
      if (object == nullptr || ItemDefinitionOfObject(*object) != &definition) continue;
      zyn::Instance* item = zyn::GetInventoryGrantObjects().BirthAttached(*npc.instance, *object);
      if (item == nullptr) return nullptr;
      // A part its NPC makes: a save leaves it out, and the NPC's birth makes it again.
      if (zyn::ObjectComponent* state = zyn::GetObjectComponent(item)) state->stateFlags |= zyn::ObjectComponent::kKeepsState;
      npc.AttachItem(*item, kDefinitionPlacesItem, false);
      if (zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(item))
        member->AttachToHolder(kAttachInHand);
      return item;
    }
    return nullptr;
  }
  // A weapon that fires ammunition is ranged; one without (a club, a blade) is not.
  bool IsRangedWeapon(const zyn::Instance& item) override {
    const zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(&item);
    const zyn::WeaponLoadout* loadout = weapon != nullptr ? weapon->GetSelectedLoadout() : nullptr;
    return loadout != nullptr && loadout->ammoSlotCount != 0;
  }
  bool AttachPointFor(NpcComponent& npc, int32_t weaponId, int32_t* bone) override {
    if (FindItem(npc, weaponId, kNpcPrimaryWeapon) == nullptr) return false;
    *bone = kDefinitionPlacesItem;
    return true;
  }
  // A unit's NPCs may be born before the objects their groups name are resident: such an
  // object is on its way while the unit's load has asked for it and it is not built yet.
  bool IsLoading(NpcComponent& npc, int32_t setId, uint32_t which) override {
    if (setId < 0) return false;
    const uint32_t id = GroupObjectId(npc, static_cast<uint32_t>(setId) + which);
    return id != 0 && zyn::IsObjectResident(id) != nullptr && zyn::GetLoadedObjectData(id) == nullptr;
  }
};

}  // namespace

zyn::ServiceSlot<NpcWeaponItems>& NpcWeaponItemsSlot() {
  static ObjectWeaponItems items;
  static zyn::ServiceSlot<NpcWeaponItems> slot(items, zyn::ServiceDefault::kReal);
  return slot;
}
