#pragma once
// The script values of the player's progression: a trait (an item of the progression data
// by number), a trait category (one word), a crafting recipe (by number, with the crafting
// test and the crafting) and a collectible (a catalogue record with the sound it plays).
// Record addresses are kept as 32-bit data words; a collectible's sound as its handle word.
//
//   zyn::InstallNativeDescriptor("NtCraftRecipe", &zyn::NewHeapDescriptor<zyn::CraftRecipeNativeType>);
//   zyn::InstallBuiltNatives("NtCraftRecipe", zyn::CraftRecipeNatives());
//   zyn::StoreCraftRecipe(result, 3);   // a native handing a recipe to the script
//
// Game thread only.

#include <cstdint>
#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

struct CollectibleRecord;

/// The number that names no recipe when a player native builds one.
inline constexpr uint32_t kNoRecipeNumber = 0xFFFF;

/// Values of a trait and of a recipe: {record address word, number}.
struct NumberedRecordValue {
  uint32_t record;
  uint32_t number;
};

/// A collectible value: {record address word, sound handle word, playing flag}.
struct CollectibleValue {
  uint32_t record;
  uint32_t sound;
  uint32_t playing;
};

/// Writes a trait value for item n (no item when n is out of range or nothing is loaded).
void StorePlayerTrait(void* value, uint32_t n);
/// Writes a recipe value for recipe n; kNoRecipeNumber, like a number past the recipe
/// count, gives no recipe.
void StoreCraftRecipe(void* value, uint32_t n);
/// Writes a collectible value holding the record (null: none) and no sound, letting go of a
/// sound the value held.
void StorePlayerCollectible(void* value, const CollectibleRecord* record);

/// The record of a collectible value, or null.
const CollectibleRecord* CollectibleOf(const void* value);

class PlayerTraitNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The initial value's first 16-bit word is the item number.
  void Construct(uint8_t* value, const void* initialValue) override;
};

class PlayerTraitCategoryNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// Copies the initial value's first word.
  void Construct(uint8_t* value, const void* initialValue) override;
};

class CraftRecipeNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The initial value's first 16-bit word is the recipe number.
  void Construct(uint8_t* value, const void* initialValue) override;
};

class PlayerCollectibleNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  /// The initial value's first word is the id of a collectible of the value kind.
  void Construct(uint8_t* value, const void* initialValue) override;
  /// Stops a held sound and lets go of it.
  void Destroy(uint8_t* value) override;
  /// Copies the record and flag and shares the source's sound.
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

/// Writes a byte result (nothing for a null result).
inline void StoreByteResult(void* result, uint8_t value) {
  if (result != nullptr) *static_cast<uint8_t*>(result) = value;
}

/// The natives of each type, by position.
std::span<const BuiltNative> PlayerTraitNatives();
std::span<const BuiltNative> PlayerTraitCategoryNatives();
std::span<const BuiltNative> CraftRecipeNatives();
std::span<const BuiltNative> PlayerCollectibleNatives();

}  // namespace zyn
