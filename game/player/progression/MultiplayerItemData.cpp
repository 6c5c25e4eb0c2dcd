/*
 * Checks a loaded record once, then answers lookups with pointers straight into it. The
 * constructor fills the members only after the last check has passed, so a rejected record leaves
 * all counts at 0 and the lookups return null without testing validity themselves. Nothing of the
 * record is copied, not even by SetCurrent, which stores just the view; the record must therefore
 * outlive the view and every pointer handed out.
 */
#include "game/player/progression/MultiplayerItemData.h"

#include "engine/core/memory/UnalignedWords.h"
#include "engine/instance/units/SectionSpan.h"

namespace zyn {
namespace multiplayer_items {

MultiplayerItemData g_current;  // main thread only

// Reads a 32-bit address word from the record head. The pointer is unchecked until HoldsArray has
// accepted it with its count.
template <class T>
const T* AddressAt(const uint8_t* record, uint32_t offset) {
  return Ptr32<const T>::FromWord(LoadU32(record, offset)).Get();
}

// A category's items, and each item's upgrade list with indices inside the category.
bool HoldsCategory(const SectionSpan& span, const MpItemCategory& category) {
  const MpItemRecord* items = category.items.Get();
  if (!span.HoldsArray(items, category.itemCount, sizeof(MpItemRecord))) return false;
  for (uint32_t i = 0; i < category.itemCount; ++i) {
    const MpItemRecord& item = items[i];
    if (!span.HoldsArray(item.upgrades.Get(), item.upgradeCount, sizeof(uint16_t))) return false;
    // An index must name an item of this same category: with 4 items, 3 passes and 4 rejects the
    // whole record.
    for (uint32_t u = 0; u < item.upgradeCount; ++u)
      if (item.upgrades.Get()[u] >= category.itemCount) return false;
  }
  return true;
}

}  // namespace multiplayer_items

MultiplayerItemData::MultiplayerItemData(const void* record, uint32_t size) {
  using namespace multiplayer_items;
  const auto* bytes = static_cast<const uint8_t*>(record);
  // Must precede the head reads, and keeps size - kMpItemSlots below from wrapping.
  if (bytes == nullptr || size < kMpItemSlots) return;
  const SectionSpan span{bytes, size};
  const uint32_t slots = LoadU32(bytes, kMpItemSlotCount);
  // A size of 100 leaves 72 bytes, room for 6 slots of 12. The product is 64-bit because a count
  // of 357913942 would wrap to 8 in 32 bits and pass.
  if (uint64_t{slots} * sizeof(MpRequirementRecord) > size - kMpItemSlots) return;
  const uint32_t defaults = LoadU32(bytes, kMpItemDefaultCount);
  const auto* defaultTable = AddressAt<MpDefaultLoadout>(bytes, kMpItemDefaults);
  const uint32_t categories = LoadU32(bytes, kMpItemCategoryCount);
  const auto* categoryTable = AddressAt<MpItemCategory>(bytes, kMpItemCategories);
  if (!span.HoldsArray(defaultTable, defaults, sizeof(MpDefaultLoadout)) ||
      !span.HoldsArray(categoryTable, categories, sizeof(MpItemCategory)))
    return;
  uint64_t items = 0;
  for (uint32_t c = 0; c < categories; ++c) {
    // Reads the category entry itself, so the category table has to be accepted first.
    if (!HoldsCategory(span, categoryTable[c])) return;
    items += categoryTable[c].itemCount;
  }
  if (items > UINT32_MAX) return;
  base_ = bytes;
  defaultCount_ = defaults;
  defaults_ = defaultTable;
  categoryCount_ = categories;
  categories_ = categoryTable;
  slotCount_ = slots;
  slots_ = reinterpret_cast<const MpRequirementRecord*>(bytes + kMpItemSlots);
  itemCount_ = static_cast<uint32_t>(items);
}

const MpDefaultLoadout* MultiplayerItemData::GetDefaultLoadout(uint32_t side, uint32_t loadout) const {
  // The loadout needs its own limit: side 0 with loadout 5 would otherwise land on the first
  // loadout of side 1.
  if (side >= kSides || loadout >= kLoadoutsPerSide) return nullptr;
  const uint32_t n = side * kLoadoutsPerSide + loadout;
  return n < defaultCount_ ? &defaults_[n] : nullptr;
}

const MpRequirementRecord* MultiplayerItemData::GetSlotRequirement(uint32_t slot) const {
  return slot < slotCount_ ? &slots_[slot] : nullptr;
}

const MpItemCategory* MultiplayerItemData::GetCategoryAt(uint32_t n) const {
  return n < categoryCount_ ? &categories_[n] : nullptr;
}

const MpItemCategory* MultiplayerItemData::FindCategory(uint32_t number) const {
  // When two categories share a number, the earlier one is found.
  for (uint32_t c = 0; c < categoryCount_; ++c)
    if (categories_[c].number == number) return &categories_[c];
  return nullptr;
}

const MpItemRecord* MultiplayerItemData::FindItem(const MpItemCategory& category, uint16_t id) const {
  for (uint32_t i = 0; i < category.itemCount; ++i)
    if (category.items.Get()[i].id == id) return &category.items.Get()[i];
  return nullptr;
}

// Walks the categories, reducing n by each count passed. With categories of 3 and 4 items, n = 5
// becomes 2 and gives the second category's third item; an empty category is stepped over.
const MpItemRecord* MultiplayerItemData::GetItemAt(uint32_t n) const {
  for (uint32_t c = 0; c < categoryCount_; ++c) {
    if (n < categories_[c].itemCount) return &categories_[c].items.Get()[n];
    n -= categories_[c].itemCount;
  }
  return nullptr;
}

const MultiplayerItemData& MultiplayerItemData::Current() { return multiplayer_items::g_current; }

void MultiplayerItemData::SetCurrent(const MultiplayerItemData& data) { multiplayer_items::g_current = data; }

}  // namespace zyn
