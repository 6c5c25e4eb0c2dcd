// An NPC's initial equipment: the variation ids it draws once, and the weapons of its
// variation set (looked up again each frame while one is still loading).
#include <cstdint>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/senses/NpcWeaponItems.h"

namespace {

// Bits of the definition's flag word that choose the weapons.
constexpr uint32_t kNoPrimaryWeapon = NpcData::kKeepsWeapons;
constexpr uint32_t kAlternativeWeaponSet = NpcData::kSecondaryStandsIn;
constexpr uint32_t kSecondaryWeapon = 0x80;
constexpr const char* kRangedMainSlotVariable = "npc_main_slot_is_ranged_weapon";

uint16_t DrawVariation(const NpcVariationGroup& group) {
  const uint32_t drawn = zyn::RandomIntInRange(0, group.count);
  const uint16_t* ids = group.ids.Get();
  if (drawn == 0 || ids == nullptr) return static_cast<uint16_t>(group.defaultId);
  return ids[drawn - 1];
}

// Equips the set's weapon `which` into `slot` unless the slot already holds it; the new
// instance, or null when nothing new was equipped.
zyn::Instance* EquipSetWeapon(NpcComponent& npc, int32_t setId, uint32_t which, uint32_t slot) {
  NpcWeaponItems& items = GetNpcWeaponItems();
  const zyn::ItemDefinition* definition = items.FindItem(npc, setId, which);
  if (definition == nullptr) {
    if (items.IsLoading(npc, setId, which)) npc.initialWeaponsPending = true;
    return nullptr;
  }
  zyn::Instance* held = npc.GetItemInstance(slot);
  if (held != nullptr && items.IsMadeFrom(*held, *definition)) return nullptr;
  if (held != nullptr) {
    npc.PutAwayItem(*held, false, npc.ItemDropSpeed());
    npc.SetItemSlot(slot, nullptr);
  }
  zyn::Instance* made = items.MakeAndEquip(npc, *definition, slot);
  if (made == nullptr) return nullptr;
  npc.SetItemSlot(slot, made);
  ++GetNpcBodyStats().weaponsEquipped;
  return made;
}

}  // namespace

void NpcComponent::EquipInitialItems() {
  if (initialItemsEquipped || npcData == nullptr) return;
  DrawVariations();
  EquipInitialWeapons();
}

void NpcComponent::DrawVariations() {
  if (initialItemsEquipped || npcData == nullptr) return;
  initialItemsEquipped = true;
  variationIds[0] = DrawVariation(npcData->variations0);
  variationIds[1] = DrawVariation(npcData->variations1);
  variationIds[2] = DrawVariation(npcData->variations2);
}

void NpcComponent::EquipInitialWeapons() {
  initialWeaponsPending = false;
  if (npcData == nullptr || !MastersItems()) return;
  const uint32_t flags = npcData->flags;
  const bool alternative = (flags & kAlternativeWeaponSet) != 0 && attackActionActive;
  const int32_t setId = alternative ? weaponIds[1] : weaponIds[0];
  if ((flags & kNoPrimaryWeapon) == 0) {
    if (zyn::Instance* weapon = EquipSetWeapon(*this, setId, kNpcPrimaryWeapon, kMainSlot))
      zyn::VariableRef(instance->handle, kRangedMainSlotVariable)
          .SetBool(GetNpcWeaponItems().IsRangedWeapon(*weapon) ? 1 : 0);
  }
  if ((flags & kSecondaryWeapon) != 0) EquipSetWeapon(*this, setId, kNpcSecondaryWeapon, kSecondSlot);
}
