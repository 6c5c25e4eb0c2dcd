// The weapon slots an NPC's animations and states equip: the main weapon (slot 0), the
// secondary one (slot 1) and, for an NPC that holsters, the main weapon put on its body
// (slot 2). Only the station that masters the NPC changes them.
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/senses/NpcWeaponItems.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

constexpr int16_t kItemDropSpeedProperty = 296;
// Items replaced within two periods of the release base are dropped; later ones are removed.
constexpr uint32_t kItemReleasePeriodMs = 1000;
// A speed no drop reaches: the item keeps what it has.
constexpr float kUnlimitedDropSpeed = 1.0e8f;
constexpr const char* kRangedMainSlotVariable = "npc_main_slot_is_ranged_weapon";

uint32_t WhichWeaponOf(uint32_t slot) { return slot == NpcComponent::kSecondSlot ? kNpcSecondaryWeapon : kNpcPrimaryWeapon; }

}  // namespace

bool NpcComponent::MastersItems() const {
  if (instance == nullptr) return false;
  NpcNetwork& network = GetNpcNetwork();
  return network.Role() == NpcNetRole::kOffline || network.MastersObjectOf(*instance);
}

float NpcComponent::ItemDropSpeed() const {
  const zyn::StateControl* control = stateControl != nullptr ? stateControl->Controller(0) : nullptr;
  float speed = kReleasedWhereItIs;
  if (control == nullptr || !control->GetPropertyFloat(kItemDropSpeedProperty, &speed)) return kReleasedWhereItIs;
  return speed;
}

zyn::Instance* NpcComponent::ItemOfSlotId(int32_t slotId) const {
  // Weapon ids that name a slot come from animation data: one outside the slots holds nothing.
  if (slotId < 0 || static_cast<uint32_t>(slotId) >= kItemSlots) return nullptr;
  return GetItemInstance(static_cast<uint32_t>(slotId));
}

void NpcComponent::PutAwayItem(zyn::Instance& item, bool remove, float dropSpeed) {
  GetNpcWeaponItems().PutAway(*this, item, remove, dropSpeed);
}

bool NpcComponent::EquipWeapon(uint32_t slot, int32_t weaponId, bool keep) {
  if (slot >= kItemSlots || npcData == nullptr || !MastersItems()) return false;
  const uint32_t flags = npcData->flags;
  if (weaponId < 0) {
    const bool standsIn = (flags & NpcData::kSecondaryStandsIn) != 0;
    if (standsIn && slot == kSecondSlot) return false;
    weaponId = standsIn && slot == kMainSlot && attackActionActive ? weaponIds[kSecondSlot] : weaponIds[slot];
  }
  if ((flags & NpcData::kKeepsWeapons) != 0 && keep) return false;
  NpcWeaponItems& items = GetNpcWeaponItems();
  const zyn::ItemDefinition* definition = items.FindItem(*this, weaponId, WhichWeaponOf(slot));
  if (definition == nullptr) return false;
  if (zyn::Instance* held = GetItemInstance(slot)) {
    if (items.IsMadeFrom(*held, *definition)) return true;
    if ((flags & NpcData::kHolstersMainWeapon) != 0) {
      SetItemSlot(kHolsterSlot, held);
    } else {
      const bool remove = NpcNow() >= itemReleaseBase + 2 * kItemReleasePeriodMs;
      PutAwayItem(*held, remove, ItemDropSpeed());
      SetItemSlot(slot, nullptr);
    }
  }
  zyn::Instance* made = items.MakeAndEquip(*this, *definition, slot);
  if (made == nullptr) return false;
  SetItemSlot(slot, made);
  ++GetNpcBodyStats().weaponsEquipped;
  if (slot == kMainSlot)
    zyn::VariableRef(instance->handle, kRangedMainSlotVariable).SetBool(items.IsRangedWeapon(*made) ? 1 : 0);
  return true;
}

namespace {

// The holstering of a main-weapon change: a new weapon puts the held main weapon on the body
// (what hung there before is removed); none takes the holstered one back into the hand.
void HolsterMainWeapon(NpcComponent& npc, int32_t weaponId) {
  zyn::Instance* holstered = npc.GetItemInstance(NpcComponent::kHolsterSlot);
  zyn::Instance* main = npc.GetItemInstance(NpcComponent::kMainSlot);
  if (weaponId != 0) {
    if (main == nullptr) return;
    if (holstered == main) {
      npc.SetItemSlot(NpcComponent::kHolsterSlot, nullptr);
      return;
    }
    if (holstered != nullptr) npc.PutAwayItem(*holstered, true, kUnlimitedDropSpeed);
    npc.SetItemSlot(NpcComponent::kHolsterSlot, main);
    return;
  }
  if (holstered == nullptr) return;
  NpcWeaponItems& items = GetNpcWeaponItems();
  const zyn::ItemDefinition* weaponZero = items.FindItem(npc, 0, kNpcPrimaryWeapon);
  if (main != nullptr && (weaponZero == nullptr || !items.IsMadeFrom(*main, *weaponZero)))
    npc.PutAwayItem(*main, false, kUnlimitedDropSpeed);
  npc.SetItemSlot(NpcComponent::kMainSlot, holstered);
  npc.SetItemSlot(NpcComponent::kHolsterSlot, nullptr);
}

}  // namespace

void NpcComponent::SetSlotWeapon(uint32_t slot, int32_t weaponId, bool equipNow, bool keep) {
  if (slot >= kItemSlots || npcData == nullptr || !MastersItems()) return;
  const uint32_t flags = npcData->flags;
  if ((flags & NpcData::kKeepsWeapons) != 0 && keep) {
    weaponIds[slot] = weaponId;
    return;
  }
  if (slot == kMainSlot && (flags & NpcData::kHolstersMainWeapon) != 0) HolsterMainWeapon(*this, weaponId);
  weaponIds[slot] = weaponId;
  if (equipNow) EquipWeapon(slot, -1, true);
}

void NpcComponent::SwapMainWeapon() {
  if (npcData == nullptr || !MastersItems()) return;
  if ((npcData->flags & NpcData::kHolstersMainWeapon) != 0) HolsterMainWeapon(*this, kSwappedWeaponId);
  weaponIds[kMainSlot] = kSwappedWeaponId;
  EquipWeapon(kMainSlot, -1, false);
}
