// A fuzzed "WeaponComponent" definition as an object's section carries it: the input is the
// section, placed in one low block, the weapon record at its start; a word with its top bit
// set becomes an address in (or a little past) the block. The load-time check runs; a record
// it accepts has every list it names read whole, then becomes a weapon component (Init) that
// answers its queries per loadout and link, steps through its loadouts, its hands, a stow and
// a frame before it is removed.

#include <cstdint>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "fuzz/LowBlock.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponData.h"

namespace {

constexpr size_t kMaxSection = 1 << 16;

uint32_t ReadLoadout(const zyn::WeaponData& data, const zyn::WeaponLoadout& loadout) {
  uint32_t sum = loadout.usable;
  for (uint32_t i = 0; i < loadout.ammoSlotCount; ++i) {
    const zyn::WeaponAmmoSlot& slot = loadout.ammoSlots[i];
    sum += slot.ammoObjectId;
    for (uint32_t k = 0; k < slot.soundChoiceCount; ++k) sum += slot.soundChoices[k].sound;
  }
  for (uint32_t i = 0; i < loadout.animSetCount; ++i) sum += static_cast<uint32_t>(loadout.animSet[i].value);
  for (uint32_t i = 0; i < loadout.modifierCount; ++i) sum += loadout.modifiers[i].a;
  // The partner and second-hand indices are followed as the loadout selection does.
  if (loadout.partnerLoadout >= 0) sum += data.loadouts[loadout.partnerLoadout].usable;
  if (loadout.secondHandLoadout >= 0) sum += data.loadouts[loadout.secondHandLoadout].usable;
  if (data.ammoTypes != nullptr) {
    const uint32_t type = loadout.ammoTypeIndex == zyn::kDefaultAmmoTypeIndex ? 0 : loadout.ammoTypeIndex;
    sum += data.ammoTypes[type].typeByte;
  }
  return sum;
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  zyn::InitEventSystem();
  zyn::InitInstanceArray();
  zyn::WeaponComponentArray().Construct("WeaponComponentArray");
}

// What the weapon answers and shows about every loadout and link: slot counts and names,
// icon and reticule names, keys by slot, the event animations and a received key.
void ExerciseQueries(zyn::WeaponComponent& weapon) {
  const zyn::WeaponData& data = *weapon.data;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < data.loadoutCount && i < 64; ++i) {
    const zyn::WeaponLoadout& loadout = data.loadouts[i];
    const auto index = static_cast<int32_t>(i);
    weapon.SetSlotLoadout(index & 1, index);
    sum += static_cast<uint32_t>(weapon.GetSlotDisplayCount(index & 1)) + weapon.GetSlotAmmoName(index & 1);
    for (uint32_t k = 0; k <= loadout.ammoSlotCount && k < 8; ++k) {
      const auto selector = static_cast<int32_t>(k);
      const int32_t key = k < loadout.ammoSlotCount ? loadout.ammoSlots[k].ammoKey : -1;
      sum += static_cast<uint32_t>(weapon.GetSlotCount(index, selector)) + weapon.IsSlotAmmoKey(index, selector, key) +
             weapon.SlotHasInventoryAmmo(index, selector) + static_cast<uint32_t>(weapon.GetAmmoSlotMode(key)) +
             weapon.GetAmmoName(key) + weapon.IsKeyWithoutInventory(key) + weapon.IsKeySharedInventory(key) +
             weapon.HasAmmoKeyForTraits(key, true) + static_cast<uint32_t>(weapon.GetSlotAmmoCount(key));
      zyn::Instance* section = nullptr;
      sum += static_cast<uint32_t>(weapon.FindSharedSlotSection(&section, index, key));
      weapon.ApplyNetAmmoKey(key);
      weapon.NotifyAmmoName(k < loadout.ammoSlotCount ? loadout.ammoSlots[k].inventoryName : 0);
    }
    weapon.SelectLoadoutEntry(index, true);
    const char* icon = weapon.GetAmmoIconName();
    const char* reticule = weapon.GetReticuleName();
    sum += (icon != nullptr ? icon[0] : 0u) + (reticule != nullptr ? reticule[0] : 0u) + weapon.GetAmmoTypeByte() +
           weapon.UsesInventoryAmmo() + weapon.GetCurrentInventoryAmmoObject() + weapon.GetSelectedSlotCount() +
           weapon.IsAmmoObjectFlagged();
    weapon.RefreshAmmoCount();
    weapon.RefillSecondary(i % 2 == 0);
  }
  for (uint32_t entry = 0; entry <= zyn::kWeaponAnimationEntries; ++entry) weapon.PlayEventAnimation(entry);
  weapon.SendHolsterMessage(true, true);
  weapon.NotifyReloadFinished();
  sum += static_cast<uint32_t>(zyn::GetWeaponDamageFactor(weapon.instance) > 1.0f);
  volatile uint32_t sink = sum;
  (void)sink;
}

// The weapon's own walks over the record: every loadout selected, both hands stepped both
// ways, the linked chains, a stow, a frame.
void Exercise(const zyn::WeaponData& data) {
  SetUpOnce();
  zyn::Instance* instance = zyn::AllocateInstance();
  zyn::WeaponComponent* weapon =
      zyn::CreateWeaponComponent(instance->handle.slotIndex, instance->handle.uniqueId, &data);
  if (weapon != nullptr) {
    const int32_t count = static_cast<int32_t>(data.loadoutCount);
    for (int32_t i = -1; i <= count && i < 64; ++i) {
      weapon->SelectLoadout(i, false);
      weapon->SelectLoadoutEntry(i, true);
      weapon->SetHandLoadout(i & 1, i);
    }
    for (int32_t hand = 0; hand < zyn::kWeaponHands; ++hand) {
      weapon->FindNextUsableForHand(hand, true);
      weapon->FindPreviousUsableForHand(hand, false);
      weapon->SelectHandLoadout(hand, false);
    }
    ExerciseQueries(*weapon);
    const zyn::WeaponAmmoSlot* slot = nullptr;
    weapon->FindAmmoSlot(weapon->ammoKey, &slot, true);
    weapon->SelectAmmoKey(weapon->ammoKey, true);
    weapon->Reload(true);
    weapon->Stow(true);
    weapon->Update();
    weapon->CheckJam();
    zyn::RemoveWeaponComponent(instance->handle.slotIndex, instance->handle.uniqueId);
  }
  zyn::FreeInstanceSlot(instance->handle.slotIndex);
  zyn::UpdateEventSystem(0.0f, 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(zyn::WeaponData) || size > kMaxSection) return 0;
  const size_t sectionSize = size & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& weapon = *reinterpret_cast<const zyn::WeaponData*>(block.get());
  const char* why = nullptr;
  if (!zyn::WeaponDataFits(&weapon, block.get(), sectionSize, &why)) return 0;
  uint32_t sum = 0;
  for (uint32_t i = 0; i < weapon.bloomPointCount; ++i) sum += weapon.bloomPoints[i].y > 0.0f ? 1u : 0u;
  for (uint32_t i = 0; i < weapon.loadoutCount; ++i) sum += ReadLoadout(weapon, weapon.loadouts[i]);
  for (uint32_t i = 0; i < weapon.traitModifierCount; ++i) {
    const zyn::TraitModifierList& list = weapon.traitModifiers[i];
    for (uint32_t k = 0; k < list.modifierCount; ++k) sum += list.modifiers[k].b;
  }
  volatile uint32_t sink = sum;
  (void)sink;
  Exercise(weapon);
  return 0;
}
