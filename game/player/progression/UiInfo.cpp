/*
 * Gives checked access to the categories of collectibles and the keyed lists inside a loaded
 * interface record. The constructor verifies every table and item array against the record's
 * bounds, so later lookups follow the stored addresses without checking them again. Lookups first
 * turn a set selector into one of two sets, then index or scan that set's table. The view points
 * into the record and owns nothing, so the record must outlive it and any pointer it hands out.
 */
#include "game/player/progression/UiInfo.h"

#include <cstring>

#include "engine/file/LocalizedText.h"
#include "game/player/regions/RegionManager.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

namespace {
// Where each kind's pair of tables starts in the record, indexed by kind.
constexpr uint32_t kUiCategoryTables[UiInfo::kKinds] = {kUiInfoKind0, kUiInfoKind1, kUiInfoKind2};
// One set for single player, one for multiplayer; the second table lies kUiInfoSetStride after the
// first.
constexpr uint32_t kUiSets = 2;
constexpr uint32_t kUiTableCountWord = 4;  // after the address word
// Keyed lists 0 to 2 and list 3: entry sizes and the offsets of key, pointer and value.
struct UiKeyedLayout {
  uint32_t size, key, pointer, value;
};
// List 3 has 24-byte entries with its fields 4 bytes further in, so one scan serves all four lists
// only by reading the offsets from here.
constexpr UiKeyedLayout kUiKeyedLayouts[UiInfo::kKeyedLists] = {
    {20, 4, 12, 16}, {20, 4, 12, 16}, {20, 4, 12, 16}, {24, 8, 16, 20}};
constexpr uint32_t kUiAlignment = 4;

// Search order of the kinds for a name.
constexpr uint32_t kUiFindOrder[UiInfo::kKinds] = {0, 2, 1};

// Holds no data until SetCurrent() is called.
UiInfo g_currentUiInfo;  // main thread only

uint32_t UiWordAt(const uint8_t* at) {
  uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The table at the {address, count} pair, checked to lie aligned inside the record; false
// when it does not. An empty table is accepted whatever its address.
bool UiTableAt(const uint8_t* record, uint32_t size, uint32_t pair, uint32_t entrySize, const uint8_t** entries,
             uint32_t* count) {
  // Read as signed so that a count with the top bit set is refused as negative.
  const int32_t n = static_cast<int32_t>(UiWordAt(record + pair + kUiTableCountWord));
  *entries = nullptr;
  *count = 0;
  if (n < 0) return false;
  if (n == 0) return true;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(record);
  const uintptr_t at = UiWordAt(record + pair);
  // Compares against the room left after the address, in 64 bits so the product cannot wrap. With
  // a 1000-byte record and a table at byte 900, 10 entries of 20 bytes need 200 but only 100
  // remain, so it is refused.
  if (at < begin || at > begin + size || static_cast<uint64_t>(n) * entrySize > begin + size - at || at % kUiAlignment != 0)
    return false;
  *entries = reinterpret_cast<const uint8_t*>(at);
  *count = static_cast<uint32_t>(n);
  return true;
}

// Applies the bounds and alignment test of the tables to one category's item array. An empty
// category passes whatever its address, as its items are never read.
bool UiItemsInside(const UiCategory& category, const uint8_t* record, uint32_t size) {
  if (category.itemCount == 0) return true;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(record);
  const uintptr_t at = category.items.Word();
  return at >= begin && at <= begin + size && static_cast<uint64_t>(category.itemCount) * sizeof(UiCollectible) <= begin + size - at &&
         at % kUiAlignment == 0;
}
}  // namespace

// Stops at the first table that fails. Tables read before that stay filled, but base_ remains null
// and the view gives no data.
UiInfo::UiInfo(const void* record, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  if (bytes == nullptr || size < kUiInfoRecordSize) return;
  for (uint32_t kind = 0; kind < kKinds; ++kind)
    for (uint32_t set = 0; set < kUiSets; ++set) {
      Table& table = categories_[kind][set];
      if (!UiTableAt(bytes, size, kUiCategoryTables[kind] + set * kUiInfoSetStride, sizeof(UiCategory), &table.entries,
                   &table.count))
        return;
      // Item arrays are checked only after their table passed, because the categories themselves
      // are read from it.
      const auto* categories = reinterpret_cast<const UiCategory*>(table.entries);
      for (uint32_t c = 0; c < table.count; ++c)
        if (!UiItemsInside(categories[c], bytes, size)) return;
    }
  for (uint32_t list = 0; list < kKeyedLists; ++list)
    for (uint32_t set = 0; set < kUiSets; ++set) {
      Table& table = keyed_[list][set];
      if (!UiTableAt(bytes, size, kUiInfoKeyed0 + list * kUiInfoKeyedStride + set * kUiInfoSetStride,
                   kUiKeyedLayouts[list].size, &table.entries, &table.count))
        return;
    }
  // Set only when everything passed; moving it up would expose unchecked addresses.
  base_ = bytes;
}

const UiInfo& UiInfo::Current() { return g_currentUiInfo; }

// Copies the view, not the record behind it.
void UiInfo::SetCurrent(const UiInfo& info) { g_currentUiInfo = info; }

// The current set follows the network state at the time of the call, so the same selector can give
// another set later. Any other selector is written out even when it is out of range, so callers
// must test the result before using it.
bool UiInfo::ResolveSet(uint32_t selector, uint32_t* set) {
  if (selector == kCurrentSet) {
    *set = GetPlayerNetwork().IsOffline() ? kSinglePlayer : kMultiplayer;
    return true;
  }
  *set = selector;
  return selector < kUiSets;
}

// The shared gate of the category lookups: null for an invalid view, an unknown kind or a bad
// selector.
const UiInfo::Table* UiInfo::Categories(uint32_t kind, uint32_t selector) const {
  uint32_t set = 0;
  if (!IsValid() || kind >= kKinds || !ResolveSet(selector, &set)) return nullptr;
  return &categories_[kind][set];
}

// Null also for an empty table, whose entries pointer is never set.
const UiCategory* UiInfo::GetCategories(uint32_t kind, uint32_t set) const {
  const Table* table = Categories(kind, set);
  return table != nullptr ? reinterpret_cast<const UiCategory*>(table->entries) : nullptr;
}

uint32_t UiInfo::GetCategoryCount(uint32_t kind, uint32_t set) const {
  const Table* table = Categories(kind, set);
  return table != nullptr ? table->count : 0;
}

// The sign is tested before the cast, so -1 is refused as negative and not compared as a huge
// index.
const UiCategory* UiInfo::GetCategory(int32_t n, uint32_t kind, uint32_t set) const {
  const Table* table = Categories(kind, set);
  if (table == nullptr || n < 0 || static_cast<uint32_t>(n) >= table->count) return nullptr;
  return &reinterpret_cast<const UiCategory*>(table->entries)[n];
}

uint32_t UiInfo::GetCategoryItemCount(uint32_t kind, int32_t n, uint32_t set) const {
  const UiCategory* category = GetCategory(n, kind, set);
  return category != nullptr ? category->itemCount : 0;
}

// Looks in kind 0 only. The pointer leads into the record itself.
const uint32_t* UiInfo::GetCategoryWord(int32_t n, uint32_t set) const {
  const UiCategory* category = GetCategory(n, 0, set);
  return category != nullptr ? &category->word : nullptr;
}

const char* UiInfo::GetCategoryName(uint32_t kind, int32_t n, uint32_t set) const {
  const UiCategory* category = GetCategory(n, kind, set);
  return category != nullptr ? GetLocalizedString(category->nameId) : "";
}

// Takes the region of the category's first item to stand for the whole category; an empty category
// gives "".
const char* UiInfo::GetCategoryRegionName(uint32_t kind, int32_t n, uint32_t set) const {
  const UiCollectible* first = GetItem(kind, n, 0, set);
  return first != nullptr ? RegionManager::GetInstance().GetRegionName(first->region) : "";
}

const UiCollectible* UiInfo::GetItem(uint32_t kind, int32_t category, int32_t index, uint32_t set) const {
  const UiCategory* holder = GetCategory(category, kind, set);
  // The index is checked against the category's count: past it lies another category's data.
  if (holder == nullptr || index < 0 || static_cast<uint32_t>(index) >= holder->itemCount) return nullptr;
  return &holder->items.Get()[index];
}

// Numbers the items of a kind through all categories in table order. With item counts 3, 0 and 5,
// index 4 leaves 1 after the first category, skips the empty one and gives item 1 of the third.
const UiCollectible* UiInfo::GetItemByFlatIndex(uint32_t kind, int32_t i, uint32_t set) const {
  const Table* table = Categories(kind, set);
  if (table == nullptr || i < 0) return nullptr;
  uint32_t left = static_cast<uint32_t>(i);
  const auto* categories = reinterpret_cast<const UiCategory*>(table->entries);
  for (uint32_t c = 0; c < table->count; ++c) {
    if (left < categories[c].itemCount) return &categories[c].items.Get()[left];
    // Cannot go below zero, since the line above returns whenever the count exceeds what is left.
    left -= categories[c].itemCount;
  }
  return nullptr;
}

// One more than the last index GetItemByFlatIndex() accepts for the same kind and set.
uint32_t UiInfo::GetTotalItemCount(uint32_t kind, uint32_t set) const {
  const Table* table = Categories(kind, set);
  if (table == nullptr) return 0;
  uint32_t total = 0;
  const auto* categories = reinterpret_cast<const UiCategory*>(table->entries);
  for (uint32_t c = 0; c < table->count; ++c) total += categories[c].itemCount;
  return total;
}

namespace {
// A name pointer as the word the records hold; 0 (no collectible) for null or -1.
uint32_t NameWord(const char* name) {
  if (name == nullptr || name == reinterpret_cast<const char*>(static_cast<intptr_t>(UiInfo::kNone))) return 0;
  // Keeps the low 32 bits, the width of the name words in the record.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
}
}  // namespace

// Compares name words, not characters, so an equal text at another address is not found. Kinds are
// searched in the order 0, 2, 1 and the first match wins. The index counts within the kind where
// the item was found, and that kind is not reported.
const UiCategory* UiInfo::FindHolder(uint32_t word, uint32_t selector, int32_t* index,
                                     const UiCollectible** item) const {
  *index = kNone;
  *item = nullptr;
  if (word == 0) return nullptr;
  for (const uint32_t kind : kUiFindOrder) {
    const Table* table = Categories(kind, selector);
    // View and selector are the same for each kind, so if one table is refused the others would be
    // too.
    if (table == nullptr) return nullptr;
    const auto* categories = reinterpret_cast<const UiCategory*>(table->entries);
    for (uint32_t c = 0; c < table->count; ++c)
      for (uint32_t i = 0; i < categories[c].itemCount; ++i)
        if (categories[c].items.Get()[i].name.Word() == word) {
          *index = static_cast<int32_t>(c);
          *item = &categories[c].items.Get()[i];
          return &categories[c];
        }
  }
  return nullptr;
}

const UiCollectible* UiInfo::FindItem(const char* name, uint32_t set) const {
  int32_t index = kNone;
  const UiCollectible* item = nullptr;
  FindHolder(NameWord(name), set, &index, &item);
  return item;
}

// Gives kNone when nothing matches, as FindHolder() resets the index before searching.
int32_t UiInfo::FindCategoryIndexOfItem(const char* name, uint32_t set) const {
  int32_t index = kNone;
  const UiCollectible* item = nullptr;
  FindHolder(NameWord(name), set, &index, &item);
  return index;
}

const UiCategory* UiInfo::FindCategoryOfItem(const char* name, uint32_t set) const {
  int32_t index = kNone;
  const UiCollectible* item = nullptr;
  return FindHolder(NameWord(name), set, &index, &item);
}

// Takes the name word directly, with 0 finding nothing. The category pointer is written on every
// call, match or not, so it must not be null.
const UiCollectible* UiInfo::FindItemById(uint32_t id, uint32_t set, int32_t* category) const {
  const UiCollectible* item = nullptr;
  FindHolder(id, set, category, &item);
  return item;
}

// Scans the whole table, so among entries with the same key the last one wins. kNone is refused as
// a key even if an entry holds it.
const uint8_t* UiInfo::FindKeyedEntry(uint32_t list, int32_t key, uint32_t selector) const {
  uint32_t set = 0;
  if (!IsValid() || list >= kKeyedLists || key == kNone || !ResolveSet(selector, &set)) return nullptr;
  const Table& table = keyed_[list][set];
  const UiKeyedLayout& layout = kUiKeyedLayouts[list];
  const uint8_t* last = nullptr;
  for (uint32_t i = 0; i < table.count; ++i) {
    // Entry size comes from the layout because the lists differ: entry 2 starts at byte 40 in list
    // 0 and at byte 48 in list 3.
    const uint8_t* entry = table.entries + i * layout.size;
    if (static_cast<int32_t>(UiWordAt(entry + layout.key)) == key) last = entry;
  }
  return last;
}

// The list number indexes the layouts only once an entry was found, which proves it is in range.
const void* UiInfo::FindKeyed(uint32_t list, int32_t key, uint32_t set) const {
  const uint8_t* entry = FindKeyedEntry(list, key, set);
  return entry != nullptr ? Ptr32<const void>::FromWord(UiWordAt(entry + kUiKeyedLayouts[list].pointer)).Get() : nullptr;
}

// A result of 0 can mean either no entry or a stored 0.
int32_t UiInfo::FindKeyedValue(uint32_t list, int32_t key, uint32_t set) const {
  const uint8_t* entry = FindKeyedEntry(list, key, set);
  return entry != nullptr ? static_cast<int32_t>(UiWordAt(entry + kUiKeyedLayouts[list].value)) : 0;
}

}  // namespace zyn
