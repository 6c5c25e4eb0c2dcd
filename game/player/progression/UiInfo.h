#pragma once
// The collectible catalogue of the global UI information record ("globaluiinfo"): three kinds
// of collectibles, each grouped in categories, in a single-player and a multiplayer set, and
// four keyed lists. Every query takes a set selector (kSinglePlayer, kMultiplayer, kCurrentSet);
// other selectors, or no record, answer 0, null or the empty text. The record's counts and
// tables are checked once, when the view is made: a record whose tables do not lie inside it
// is refused (IsValid false). Collectibles are identified by their name pointer, not by text.
//
//   zyn::UiInfo::SetCurrent(zyn::UiInfo(bank.data, bank.size));   // the shell, at load
//   const zyn::UiInfo& info = zyn::UiInfo::Current();
//   const zyn::UiCollectible* item = info.GetItemByFlatIndex(0, 12, zyn::UiInfo::kCurrentSet);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A collectible (36 bytes). Its identifying word is the collectible id the reward nodes
/// name (Id); the lookups by name compare the same word as a pointer.
struct UiCollectible {
  uint16_t nameId;         ///< localized-string ids of its name, description and extra
  uint16_t descriptionId;  ///< information (0: none)
  uint16_t extraInfoId;
  uint8_t unused0[2];
  int32_t kind;  ///< 0, 1 or 2
  uint8_t unused1[8];
  uint32_t soundId;  ///< its audio (0: none)
  uint8_t unused2[4];
  Ptr32<const char> name;  ///< identifies the collectible
  uint32_t region;         ///< the region key

  uint32_t Id() const { return name.Word(); }
};
static_assert(offsetof(UiCollectible, extraInfoId) == 4 && offsetof(UiCollectible, soundId) == 20);
static_assert(offsetof(UiCollectible, kind) == 8 && offsetof(UiCollectible, name) == 28);
static_assert(offsetof(UiCollectible, region) == 32 && sizeof(UiCollectible) == 36);

/// A category (24 bytes).
struct UiCategory {
  int32_t nameId;  ///< localized name id
  uint32_t word;   ///< its address is handed out
  uint8_t middle[8];
  Ptr32<const UiCollectible> items;
  uint32_t itemCount;
};
static_assert(offsetof(UiCategory, items) == 16 && offsetof(UiCategory, itemCount) == 20);
static_assert(sizeof(UiCategory) == 24);

/// Byte offsets in the record: {address, count} pairs of the category tables by kind and set,
/// and of the keyed lists by list and set.
enum UiInfoOffset : uint32_t {
  kUiInfoKind0 = 112,
  kUiInfoKind1 = 132,
  kUiInfoKind2 = 152,
  kUiInfoSetStride = 8,
  kUiInfoKeyed0 = 196,
  kUiInfoKeyedStride = 16,
  kUiInfoRecordSize = 260,
};

class UiInfo {
 public:
  static constexpr uint32_t kSinglePlayer = 0;
  static constexpr uint32_t kMultiplayer = 1;
  static constexpr uint32_t kCurrentSet = 2;
  static constexpr uint32_t kKinds = 3;
  static constexpr uint32_t kKeyedLists = 4;
  /// A name or key of none.
  static constexpr int32_t kNone = -1;

  /// No record.
  UiInfo() = default;
  /// A view over a loaded record; invalid when a table lies outside it.
  UiInfo(const void* record, uint32_t size);
  bool IsValid() const { return base_ != nullptr; }

  /// The current view (no record until the shell sets one).
  static const UiInfo& Current();
  static void SetCurrent(const UiInfo& info);

  const UiCategory* GetCategories(uint32_t kind, uint32_t set) const;
  uint32_t GetCategoryCount(uint32_t kind, uint32_t set) const;
  /// Null for -1 or an index not below the count.
  const UiCategory* GetCategory(int32_t n, uint32_t kind, uint32_t set) const;
  uint32_t GetCategoryItemCount(uint32_t kind, int32_t n, uint32_t set) const;
  /// The address of the word of kind-0 category n.
  const uint32_t* GetCategoryWord(int32_t n, uint32_t set) const;
  /// The localized text of the category's name id; the empty text without the category.
  const char* GetCategoryName(uint32_t kind, int32_t n, uint32_t set) const;
  /// The region manager's name of the region of the category's first collectible; the empty
  /// text without the category or a collectible.
  const char* GetCategoryRegionName(uint32_t kind, int32_t n, uint32_t set) const;
  /// The item of a category; null at or past the category's count.
  const UiCollectible* GetItem(uint32_t kind, int32_t category, int32_t index, uint32_t set) const;
  /// The i-th item over the categories in order; null past the end.
  const UiCollectible* GetItemByFlatIndex(uint32_t kind, int32_t i, uint32_t set) const;
  uint32_t GetTotalItemCount(uint32_t kind, uint32_t set) const;
  /// The collectible with that name pointer (kinds 0, 2, 1 in that order); null for none.
  const UiCollectible* FindItem(const char* name, uint32_t set) const;
  /// The index within its kind of the category that holds the named collectible; -1 none.
  int32_t FindCategoryIndexOfItem(const char* name, uint32_t set) const;
  const UiCategory* FindCategoryOfItem(const char* name, uint32_t set) const;
  /// The collectible of that id (kinds 0, 2, 1 in that order) and the index of its category
  /// within its kind; null (category -1) for none and for id 0.
  const UiCollectible* FindItemById(uint32_t id, uint32_t set, int32_t* category) const;
  /// The pointer field (null) or the value field (0) of the last entry of list 0-3 with the key.
  const void* FindKeyed(uint32_t list, int32_t key, uint32_t set) const;
  int32_t FindKeyedValue(uint32_t list, int32_t key, uint32_t set) const;

 private:
  struct Table {
    const uint8_t* entries = nullptr;
    uint32_t count = 0;
  };
  // The set a selector names (kCurrentSet: multiplayer unless offline); false for another.
  static bool ResolveSet(uint32_t selector, uint32_t* set);
  const Table* Categories(uint32_t kind, uint32_t selector) const;
  // The category and its index that hold the named collectible.
  const UiCategory* FindHolder(uint32_t word, uint32_t selector, int32_t* index, const UiCollectible** item) const;
  const uint8_t* FindKeyedEntry(uint32_t list, int32_t key, uint32_t selector) const;

  const uint8_t* base_ = nullptr;
  Table categories_[kKinds][2];
  Table keyed_[kKeyedLists][2];
};

}  // namespace zyn
