// A fuzzed "WeaponComponent" definition as an object's section carries it: the input is the
// section, placed in one low block, the weapon record at its start; a word with its top bit
// set becomes an address in (or a little past) the block. The load-time check runs; a record
// it accepts has every list it names read whole, as the weapon component walks them.

#include <cstdint>

#include "fuzz/LowBlock.h"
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
  return 0;
}
