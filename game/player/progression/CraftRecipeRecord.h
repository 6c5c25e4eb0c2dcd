#pragma once
// A crafting recipe as the progression record holds it: 56 bytes, its address words fixed
// up by the loader. The tail after the required variable's name holds the two requirement
// lists: their counts first, then their arrays.
//
//   const zyn::CraftRecipeRecord* recipe = zyn::ProgressionData::Current().GetRecipe(n);
//   if (recipe != nullptr && recipe->usesAmmunition != 0) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct CraftRecipeRecord {
  uint16_t nameId;
  uint16_t descriptionId;
  int32_t salvageCost;
  uint8_t noRequirements;  ///< non-zero: craftable whatever the player holds
  uint8_t usesAmmunition;  ///< non-zero: crafting turns one ammunition into another
  uint8_t pad0[2];
  Ptr32<const uint32_t> producedAmmoKey;
  int32_t producedAmount;
  Ptr32<const uint32_t> consumedAmmoKey;
  int32_t consumedAmount;
  uint8_t craftEvent;  ///< non-zero: crafting broadcasts the craft event
  uint8_t pad1[3];
  Ptr32<const uint32_t> craftEventId;  ///< points at the event key; key 0 is the default event key
  float craftEventValue;
  Ptr32<const char> requiredVariable;  ///< a global persistent variable's name (null: none)
  uint16_t requiredTraitCount;
  uint16_t requiredItemCount;
  Ptr32<const uint16_t> requiredTraits;  ///< item numbers the character must have
  Ptr32<const int32_t> requiredItems;    ///< item types the inventory must hold
};
static_assert(offsetof(CraftRecipeRecord, salvageCost) == 4);
static_assert(offsetof(CraftRecipeRecord, noRequirements) == 8);
static_assert(offsetof(CraftRecipeRecord, usesAmmunition) == 9);
static_assert(offsetof(CraftRecipeRecord, producedAmmoKey) == 12);
static_assert(offsetof(CraftRecipeRecord, producedAmount) == 16);
static_assert(offsetof(CraftRecipeRecord, consumedAmmoKey) == 20);
static_assert(offsetof(CraftRecipeRecord, consumedAmount) == 24);
static_assert(offsetof(CraftRecipeRecord, craftEvent) == 28);
static_assert(offsetof(CraftRecipeRecord, craftEventId) == 32);
static_assert(offsetof(CraftRecipeRecord, craftEventValue) == 36);
static_assert(offsetof(CraftRecipeRecord, requiredVariable) == 40);
static_assert(sizeof(CraftRecipeRecord) == 56);

}  // namespace zyn
