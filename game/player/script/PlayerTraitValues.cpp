// The trait and trait-category values: an item of the progression data read field by field.

#include <cstddef>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/file/LocalizedText.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/ScriptValue.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/script/ProgressionValueTypes.h"

namespace zyn {

namespace trait_values {
namespace {

// Byte offsets in a 144-byte item that the natives read.
constexpr uint32_t kItemNameId = 0;
constexpr uint32_t kItemTextId = 2;
constexpr uint32_t kItemKind = offsetof(ProgressionTrait, category);
// In the order natives 3, 4 and 5 answer them.
constexpr uint32_t kItemWords[] = {offsetof(ProgressionTrait, skillPointCost), offsetof(ProgressionTrait, salvageCost),
                                   offsetof(ProgressionTrait, otherCost)};
// This word is an address, not a number: PointedValue follows it.
constexpr uint32_t kItemValuePointer = offsetof(ProgressionTrait, otherAmmunition);
constexpr uint32_t kItemBytes[] = {28, 29, 30};
constexpr uint32_t kItemTier = offsetof(ProgressionTrait, tier);
constexpr uint32_t kItemCategoryBlock = 48;
constexpr uint32_t kItemWord76 = 76;
// More list entries than any item holds: a larger count is broken data.
constexpr uint32_t kMostListEntries = 256;

// Turns the value's first word back into an item pointer. The whole item must lie inside the
// current data, so callers may read any offset within a ProgressionTrait once this returns
// non-null.
const uint8_t* ItemOf(const void* value) {
  if (value == nullptr) return nullptr;
  const auto* item = Ptr32<const uint8_t>::FromWord(LoadWord(static_cast<const uint8_t*>(value))).Get();
  // A value made before the data was reloaded names nothing it can still read.
  return ProgressionData::Current().Holds(item, sizeof(ProgressionTrait)) ? item : nullptr;
}

uint32_t Word(const uint8_t* item, uint32_t offset) { return LoadWord(item + offset); }

// Copied instead of read through a cast pointer, because a byte address promises no uint16_t
// alignment.
uint16_t Half(const uint8_t* item, uint32_t offset) {
  uint16_t half = 0;
  memcpy(&half, item + offset, sizeof half);
  return half;
}

// The item's list of item numbers, copied out when it lies inside the data; its count.
uint32_t ItemList(const uint8_t* item, uint16_t (&list)[kMostListEntries]) {
  // FurtherPrerequisitesOf takes a typed trait, so the raw bytes are copied into one first; ItemOf
  // has already checked that this many bytes can be read.
  ProgressionTrait trait;
  memcpy(&trait, item, sizeof trait);
  const uint16_t* entries = ProgressionData::Current().FurtherPrerequisitesOf(trait);
  // The count must be checked before the copy, as the caller's array has room for 256 entries. A
  // count of 257 gives an empty list, not a shortened one, and the array then stays unwritten, so
  // callers must go by the returned count.
  if (entries == nullptr || trait.furtherCount > kMostListEntries) return 0;
  memcpy(list, entries, trait.furtherCount * sizeof(uint16_t));
  return trait.furtherCount;
}

// Reads the number beside the record word without going through ItemOf, so it still answers when
// the value names no readable item: a value stored for number 500 gives 500 even if there is no
// such item.
void Number(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) StoreIntResult(result, static_cast<int32_t>(LoadWord(static_cast<const uint8_t*>(self) + sizeof(uint32_t))));
}

template <uint32_t kOffset>
void Text(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* item = ItemOf(self);
  StoreTextResult(result, item != nullptr ? GetLocalizedString(Half(item, kOffset)) : "");
}

template <uint32_t kOffset>
void ItemWord(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* item = ItemOf(self);
  StoreIntResult(result, item != nullptr ? static_cast<int32_t>(Word(item, kOffset)) : 0);
}

// Follows a second address, which needs its own check: the item being inside the data says nothing
// about where its pointer leads. Unless four readable bytes of the data lie there, the answer is
// 0.
void PointedValue(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* item = ItemOf(self);
  const auto* pointed = item != nullptr ? Ptr32<const uint8_t>::FromWord(Word(item, kItemValuePointer)).Get() : nullptr;
  StoreIntResult(result, ProgressionData::Current().Holds(pointed, sizeof(uint32_t)) ? static_cast<int32_t>(LoadWord(pointed)) : 0);
}

template <uint32_t kOffset>
void ItemByte(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* item = ItemOf(self);
  StoreByteResult(result, item != nullptr ? item[kOffset] : 0);
}

// Answers the address of the block inside the item, not its content: an item at 0x1000 gives
// 0x1030. The address is only good while that data stays loaded.
void Category(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* item = ItemOf(self);
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), item != nullptr ? Ptr32<const uint8_t>(item + kItemCategoryBlock).Word() : 0);
}

// The argument is the address of another trait value, which goes through the same ItemOf check as
// this one. Without an address the result is left unwritten; with an unreadable item on either
// side it is false, so two values without items do not count as equal.
void SameCategoryAndTier(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  const uint8_t* mine = ItemOf(self);
  const uint8_t* theirs = ItemOf(other);
  StoreBoolResult(result, mine != nullptr && theirs != nullptr && Word(mine, kItemKind) == Word(theirs, kItemKind) &&
                              Word(mine, kItemTier) == Word(theirs, kItemTier));
}

// Without an item the list is passed on unset with a count of 0, so the count alone tells how much
// of it may be read.
void Relation(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* item = ItemOf(self);
  uint16_t list[kMostListEntries];
  const uint32_t count = item != nullptr ? ItemList(item, list) : 0;
  StoreByteResult(result, static_cast<uint8_t>(ProgressionData::Current().RequiresSpecialTrait(list, count)));
}

// The item's category word goes along with its list; a value without an item asks with category 0
// and an empty list instead of skipping the question.
void UpgradePosition(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* item = ItemOf(self);
  uint16_t list[kMostListEntries];
  const uint32_t count = item != nullptr ? ItemList(item, list) : 0;
  const uint32_t kind = item != nullptr ? Word(item, kItemKind) : 0;
  StoreByteResult(result, static_cast<uint8_t>(ProgressionData::Current().HighestUpgradeLevel(kind, list, count)));
}

// A category value is the word itself, so no item is looked up and the progression data plays no
// part.
void CategoryWord(void* self, uint32_t, const uint32_t*, void* result) {
  if (self != nullptr) StoreIntResult(result, static_cast<int32_t>(LoadWord(static_cast<const uint8_t*>(self))));
}

// The offsets are template arguments, so the constants and arrays that supply them must stay
// constexpr.
constexpr BuiltNative kTraitNatives[] = {
    {0, &Number},
    {1, &Text<kItemNameId>},
    {2, &Text<kItemTextId>},
    {3, &ItemWord<kItemWords[0]>},
    {4, &ItemWord<kItemWords[1]>},
    {5, &ItemWord<kItemWords[2]>},
    {6, &PointedValue},
    {7, &ItemByte<kItemBytes[0]>},
    {8, &ItemByte<kItemBytes[1]>},
    {9, &ItemByte<kItemBytes[2]>},
    {10, &Category},
    {11, &ItemWord<kItemWord76>},
    {12, &SameCategoryAndTier},
    {13, &Relation},
    {14, &UpgradePosition},
};

constexpr BuiltNative kCategoryNatives[] = {{0, &CategoryWord}};

}  // namespace
}  // namespace trait_values

using trait_values::kCategoryNatives;
using trait_values::kTraitNatives;

// The value needs room for two words, eight bytes. The number is stored even when no item is
// found, which is what lets Number answer independently of the record.
void StorePlayerTrait(void* value, uint32_t n) {
  if (value == nullptr) return;
  auto* bytes = static_cast<uint8_t*>(value);
  StoreWord(bytes, Ptr32<const ProgressionTrait>(ProgressionData::Current().GetItem(static_cast<int32_t>(n))).Word());
  StoreWord(bytes + sizeof(uint32_t), n);
}

void PlayerTraitNativeType::Construct(uint8_t* value, const void* initialValue) {
  // The base construction comes first, so that the trait written below is not overwritten by it;
  // without an initial value its outcome stands.
  TableNativeType::Construct(value, initialValue);
  uint16_t n = 0;
  if (initialValue == nullptr) return;
  // Only two bytes are read, so a script can name items 0 to 65535 this way. A null value is left
  // to StorePlayerTrait to turn away.
  memcpy(&n, initialValue, sizeof n);
  StorePlayerTrait(value, n);
}

void PlayerTraitCategoryNativeType::Construct(uint8_t* value, const void* initialValue) {
  TableNativeType::Construct(value, initialValue);
  // Both pointers are checked here because the word is stored directly, not through a helper that
  // tests for null.
  if (value != nullptr && initialValue != nullptr) StoreWord(value, LoadWord(static_cast<const uint8_t*>(initialValue)));
}

std::span<const BuiltNative> PlayerTraitNatives() { return kTraitNatives; }
std::span<const BuiltNative> PlayerTraitCategoryNatives() { return kCategoryNatives; }

}  // namespace zyn
