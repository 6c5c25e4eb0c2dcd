// What the weapon shows: the ammunition on the weapon (a nocked arrow), the counts and names
// of the loadout slots, and the icon and reticule names of the selected loadout.
#include "engine/core/text/EnumDescriptor.h"
#include "engine/file/LocalizedText.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/weapons/WeaponChain.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"

namespace zyn {

namespace weapon_display {

/// Every name of the two tables starts with its enumeration's name and an underscore.
constexpr int32_t kEnumPrefixLength = 13;

// The values are those of WeaponLoadout::ammoIcon and don't match the indices of
// kWeaponHudAmmoNames: 2 is the rope arrow here but "arrow_fire" there, so the two can't be
// swapped.
constexpr EnumPair kAmmoIcons[] = {
    {0, "EnumAmmoIcon_"},
    {1, "EnumAmmoIcon_arrow_normal"},
    {2, "EnumAmmoIcon_arrow_rope"},
    {3, "EnumAmmoIcon_arrow_fire"},
    {4, "EnumAmmoIcon_arrow_explosive"},
    {5, "EnumAmmoIcon_arrow_napalm"},
    {6, "EnumAmmoIcon_handgun"},
    {7, "EnumAmmoIcon_handgun_burst"},
    {8, "EnumAmmoIcon_handgun_silenced"},
    {9, "EnumAmmoIcon_machinegun"},
    {10, "EnumAmmoIcon_machinegun_grenade"},
    {11, "EnumAmmoIcon_machinegun_flashbang"},
    {12, "EnumAmmoIcon_machinegun_silenced"},
    {13, "EnumAmmoIcon_shotgun"},
    {14, "EnumAmmoIcon_shotgun_choke"},
    {15, "EnumAmmoIcon_shotgun_incendiary"},
    {16, "EnumAmmoIcon_grenade_frag"},
    {17, "EnumAmmoIcon_grenade_flash"},
    {18, "EnumAmmoIcon_grenade_smoke"},
    {19, "EnumAmmoIcon_grenade_fire"},
    {20, "EnumAmmoIcon_fake_ammo"},
    {21, "EnumAmmoIcon_landmine"},
    {22, "EnumAmmoIcon_dynamite"},
    {23, "EnumAmmoIcon_flare"},
    {-1, nullptr},
};
// Both descriptors are read with the one kEnumPrefixLength, which works because "EnumAmmoIcon_"
// and "EnumReticule_" are both 13 characters long. A name with another prefix length would need
// its own constant.
constexpr EnumDescriptor kAmmoIcon = {"EnumAmmoIcon", kAmmoIcons};

constexpr EnumPair kReticules[] = {
    {0, "EnumReticule_"},
    {1, "EnumReticule_bow"},
    {2, "EnumReticule_bow_fire_arrow"},
    {3, "EnumReticule_bow_napalm_arrow"},
    {4, "EnumReticule_bow_explosive_arrow"},
    {5, "EnumReticule_bow_rope_arrow"},
    {6, "EnumReticule_shotgun"},
    {7, "EnumReticule_shotgun_choke"},
    {8, "EnumReticule_shotgun_incendiary"},
    {9, "EnumReticule_handgun"},
    {10, "EnumReticule_handgun_burst"},
    {11, "EnumReticule_handgun_silenced"},
    {12, "EnumReticule_machinegun"},
    {13, "EnumReticule_grenade_launcher"},
    {14, "EnumReticule_flashbang"},
    {15, "EnumReticule_machinegun_silenced"},
    {16, "EnumReticule_turret"},
    {-1, nullptr},
};
constexpr EnumDescriptor kReticule = {"EnumReticule", kReticules};

/// SlotChainEnd's slot that starts the chain at the selected loadout.
constexpr int32_t kSelectedLoadoutChain = -1;

}  // namespace weapon_display

using namespace weapon_display;

// Drops the ammunition instance on the weapon unless kShownAmmoKept holds it. Removal is queued,
// and the handle is cleared even when its instance no longer exists, so no stale handle stays
// behind.
void WeaponComponent::RemoveShownAmmo() {
  if ((shownFlags & kShownAmmoKept) != 0) return;
  if (Instance* shown = shownAmmo.IsSet() ? GetInstance(shownAmmo) : nullptr) QueueInstanceRemoval(*shown);
  shownAmmo = InstanceHandle{0, 0};
}

// Only sets a mark, and only while kCarryShowLoadedAmmo is on; the shown instance isn't touched
// here.
void WeaponComponent::RequestShownAmmoRefresh() {
  if ((carryFlags & kCarryShowLoadedAmmo) != 0) shownFlags |= kShownAmmoRefresh;
}

// Turning the display on requests a refresh in the same step, while turning it off removes the
// shown instance at once, unless RemoveShownAmmo finds it marked as kept.
void WeaponComponent::SetLoadedAmmoShown(bool shown) {
  if (shown) {
    carryFlags |= kCarryShowLoadedAmmo;
    shownFlags |= kShownAmmoRefresh;
    return;
  }
  carryFlags &= static_cast<uint16_t>(~kCarryShowLoadedAmmo);
  RemoveShownAmmo();
}

// Walks from this weapon through shared slots to the section weapon that really holds the
// ammunition. Slots 0 and 1 start at that hand's loadout, any other value at the selected one. For
// example, if loadout 2 here links to a section weapon with loadout 1, and that one links no
// further, the result is the section weapon and `loadout` is 1.
const WeaponComponent* WeaponComponent::SlotChainEnd(int32_t slot, int32_t* loadout) const {
  *loadout = slot >= 0 && slot < kWeaponHands ? handLoadouts[slot] : selectedLoadout;
  WeaponChain chain(this);
  const WeaponComponent* weapon = this;
  for (;;) {
    Instance* section = nullptr;
    // Each step searches with the current weapon's own ammoKey, not the key of the weapon the walk
    // began at.
    const int32_t sectionLoadout = weapon->FindSharedSlotSection(&section, *loadout, weapon->ammoKey);
    const WeaponComponent* next = FindWeaponComponent(section);
    // Returning before `loadout` is overwritten keeps it paired with the returned weapon. A
    // refusal by the chain also ends the walk here, so the last weapon accepted is the answer.
    if (next == nullptr || !chain.Enter(next)) return weapon;
    weapon = next;
    *loadout = sectionLoadout;
  }
}

// True when firing doesn't drain the clip, through infinite ammunition or a current slot in free
// mode. The display then shows the capacity: with 2 shots loaded of 6, GetSlotDisplayCount gives
// 6.
bool WeaponComponent::CountsAsFull() const {
  const bool free = currentSlot != nullptr && currentSlot->ammoMode == kAmmoModeFree;
  return HasInfiniteAmmo() || free;
}

int32_t WeaponComponent::GetSlotDisplayCount(int32_t slot) const {
  int32_t loadout = kNoLoadout;
  const WeaponComponent* last = SlotChainEnd(slot, &loadout);
  return last->CountsAsFull() ? last->GetCapacity() : last->loadedShots;
}

// Counts what the inventory still holds for the slot, apart from the loaded shots. The order
// matters: a missing loadout gives 0 even for infinite ammunition, and a full weapon answers with
// its capacity before any link or owner is looked up.
int32_t WeaponComponent::GetSlotStock(int32_t slot) const {
  int32_t loadout = kNoLoadout;
  const WeaponComponent* last = SlotChainEnd(slot, &loadout);
  const WeaponLoadout* entry = last->GetLoadoutClamped(loadout);
  if (entry == nullptr) return 0;
  if (last->CountsAsFull()) return last->GetCapacity();
  const WeaponAmmoSlot* link = last->FindAmmoLink(entry, last->ammoKey);
  if (link == nullptr || link->usesInventory == 0) return 0;  // ammunition without an inventory key
  WeaponParts& parts = GetWeaponParts();
  Instance* owner = parts.FindInventoryOwner(*last);
  return owner != nullptr ? parts.InventoryAmmoCount(*owner, last->ammoKey) : 0;
}

// Gives a name hash, not text. Without an inventory link the answer is kPlainAmmoName, so a caller
// gets a name either way.
uint32_t WeaponComponent::GetSlotAmmoName(int32_t slot) const {
  int32_t loadout = kNoLoadout;
  const WeaponComponent* last = SlotChainEnd(slot, &loadout);
  const WeaponAmmoSlot* link = last->FindAmmoLink(last->GetLoadoutClamped(loadout), last->ammoKey);
  return link != nullptr && link->usesInventory != 0 ? link->inventoryName : kPlainAmmoName.Value();
}

// Uses this weapon's own selected loadout and doesn't follow shared slots, unlike
// GetLoadoutDisplayName; GetReticuleName does the same.
const char* WeaponComponent::GetAmmoIconName() const {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  return loadout != nullptr ? kAmmoIcon.NameOf(loadout->ammoIcon, kEnumPrefixLength) : nullptr;
}

const char* WeaponComponent::GetReticuleName() const {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  return loadout != nullptr ? kReticule.NameOf(loadout->reticule, kEnumPrefixLength) : nullptr;
}

// The -1 passed as slot fails the hand range test in SlotChainEnd, so the walk starts at the
// selected loadout. The name is that of the last weapon in the chain, or null if its loadout has
// no text key.
const char* WeaponComponent::GetLoadoutDisplayName() const {
  int32_t loadout = kNoLoadout;
  const WeaponComponent* last = SlotChainEnd(kSelectedLoadoutChain, &loadout);
  const WeaponLoadout* entry = last->GetLoadoutClamped(loadout);
  return entry != nullptr && entry->displayName != kNoLoadoutName ? GetLocalizedStringByKey(entry->displayName) : nullptr;
}

}  // namespace zyn
