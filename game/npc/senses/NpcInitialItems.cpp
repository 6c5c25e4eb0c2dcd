// An NPC's initial equipment: the variation ids it draws once, and the weapons of its
// variation set.
#include <cstdint>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/senses/NpcWeaponItems.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

// Bits of the definition's flag word that choose the weapons.
constexpr uint32_t kNoPrimaryWeapon = 0x8;
constexpr uint32_t kAlternativeWeaponSet = 0x40;
constexpr uint32_t kSecondaryWeapon = 0x80;
// The state control's float property that gives a replaced item's drop speed.
constexpr int16_t kItemDropSpeedProperty = 296;
constexpr float kNoDropSpeed = -1.0f;
constexpr uint32_t kWeaponSlot = 0;
constexpr uint32_t kSecondarySlot = 1;
constexpr const char* kRangedMainSlotVariable = "npc_main_slot_is_ranged_weapon";

uint16_t DrawVariation(const NpcVariationGroup& group) {
  const uint32_t drawn = zyn::RandomIntInRange(0, group.count);
  const uint16_t* ids = group.ids.Get();
  if (drawn == 0 || ids == nullptr) return static_cast<uint16_t>(group.defaultId);
  return ids[drawn - 1];
}

float ItemDropSpeed(const NpcComponent& npc) {
  const zyn::StateControl* control = npc.stateControl != nullptr ? npc.stateControl->Controller(0) : nullptr;
  float speed = kNoDropSpeed;
  if (control == nullptr || !control->GetPropertyFloat(kItemDropSpeedProperty, &speed)) return kNoDropSpeed;
  return speed;
}

// Equips the set's weapon `which` into `slot` unless the slot already holds it; the new
// instance, or null when nothing new was equipped.
zyn::Instance* EquipWeapon(NpcComponent& npc, int32_t setId, uint32_t which, uint32_t slot) {
  NpcWeaponItems& items = GetNpcWeaponItems();
  const zyn::ItemDefinition* definition = items.FindItem(npc, setId, which);
  if (definition == nullptr) return nullptr;
  zyn::Instance* held = npc.GetItemInstance(slot);
  if (held != nullptr && items.IsMadeFrom(*held, *definition)) return nullptr;
  if (held != nullptr) items.PutAway(npc, *held, ItemDropSpeed(npc));
  npc.itemHandles[slot] = {0, 0};
  zyn::Instance* made = items.MakeAndEquip(npc, *definition, slot);
  if (made != nullptr) npc.itemHandles[slot] = made->handle;
  return made;
}

}  // namespace

zyn::ServiceSlot<NpcWeaponItems>& NpcWeaponItemsSlot() {
  static LeastNpcWeaponItems least;
  static zyn::ServiceSlot<NpcWeaponItems> slot(least);
  return slot;
}

void NpcComponent::EquipInitialItems() {
  if (initialItemsEquipped || npcData == nullptr) return;
  initialItemsEquipped = true;
  variationIds[0] = DrawVariation(npcData->variations0);
  variationIds[1] = DrawVariation(npcData->variations1);
  variationIds[2] = DrawVariation(npcData->variations2);

  if (instance == nullptr) return;
  NpcNetwork& network = GetNpcNetwork();
  if (network.Role() != NpcNetRole::kOffline && !network.MastersObjectOf(*instance)) return;
  const uint32_t flags = npcData->flags;
  const bool alternative = (flags & kAlternativeWeaponSet) != 0 && attackActionActive;
  const int32_t setId = alternative ? weaponIds[1] : weaponIds[0];
  if ((flags & kNoPrimaryWeapon) == 0) {
    if (zyn::Instance* weapon = EquipWeapon(*this, setId, kNpcPrimaryWeapon, kWeaponSlot))
      zyn::VariableRef(instance->handle, kRangedMainSlotVariable)
          .SetBool(GetNpcWeaponItems().IsRangedWeapon(*weapon) ? 1 : 0);
  }
  if ((flags & kSecondaryWeapon) != 0) EquipWeapon(*this, setId, kNpcSecondaryWeapon, kSecondarySlot);
}
