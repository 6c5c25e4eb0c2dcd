#pragma once
// The read-only queries over the resident progression record: the two award-level tables
// (with what each award shows and unlocks), the achievement table, the traits with their
// categories, tiers, prices and prerequisites, the 56-byte records, the upgrade lists of the
// weapon kinds and the special trait ids. The record's address words are checked once, when
// the view is made: a table that does not lie inside the record makes the view refuse it
// (IsValid false, every query then answers as for no data).
//
//   zyn::ProgressionData data(resident.data, resident.size);
//   if (!data.IsValid()) ...                  // broken record: report it
//   zyn::ProgressionData::SetCurrent(data);   // the shell hands the loaded record down
//   const zyn::ProgressionTrait* trait = zyn::ProgressionData::Current().FindItem(category, tier, &index);
//
// The current view is main-thread state, like the resident record it reads.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class Instance;

/// An award-level entry (76 bytes). Its first bytes carry what the profile shows and unlocks
/// when the award is earned; its award record (what progress earns) starts at byte 32.
struct ProgressionLevel {
  uint16_t nameText;         ///< localized-string index of the award's name
  uint16_t descriptionText;  ///< localized-string index of its description
  uint16_t unlockItem;       ///< unlocked-content index; kNone: none
  uint16_t reserved;
  uint32_t achievementId;  ///< ProgressionData::kNoAchievement: no store achievement, no bit
  int32_t rewardId;  ///< the reward the award names; -1: none
  int32_t kind;  ///< kEmptyKind marks an empty entry
  int32_t values[3];
  uint8_t middle[20];
  uint32_t awardKey;  ///< chained no-case hash of "achievement", ":", the award name
  uint8_t tail[20];
};
static_assert(offsetof(ProgressionLevel, descriptionText) == 2 && offsetof(ProgressionLevel, unlockItem) == 4);
static_assert(offsetof(ProgressionLevel, achievementId) == 8 && offsetof(ProgressionLevel, rewardId) == 12);
static_assert(offsetof(ProgressionLevel, kind) == 16);
static_assert(offsetof(ProgressionLevel, values) == 20);
static_assert(offsetof(ProgressionLevel, awardKey) == 52);
static_assert(sizeof(ProgressionLevel) == 76);

/// A picture of a trait's presentation: the 8-byte image record the menus' image requests
/// read (its kind, then the image resource's name).
struct ProgressionPicture {
  int32_t kind;
  Ptr32<const char> image;  ///< checked to end inside the record
};
static_assert(sizeof(ProgressionPicture) == 8);

/// A trait entry (144 bytes).
/// A named float of a weapon model that an upgrade sets (8 bytes): the variable's symbol id
/// and its value.
struct ProgressionModelPart {
  uint16_t symbol;
  uint8_t unused[2];
  float value;
};
static_assert(offsetof(ProgressionModelPart, value) == 4 && sizeof(ProgressionModelPart) == 8);

struct ProgressionTrait {
  uint16_t nameId;
  int16_t challengeAngle;  ///< +2 degrees the salvage panel's challenge label turns by; this project's place
  int32_t category;  ///< the chain (group) the item belongs to
  int32_t type;      ///< its class
  int32_t skillPointCost;
  int32_t salvageCost;
  int32_t otherCost;  ///< of the other ammunition
  Ptr32<const uint32_t> otherAmmunition;  ///< that ammunition's key (null: the default key)
  uint8_t gap0[4];
  int32_t tier;
  uint32_t furtherCount;  ///< further prerequisites
  int32_t prerequisite;   ///< index of the prerequisite trait; 0xFFFF in its low 16 bits: none
  Ptr32<const uint16_t> furtherPrerequisites;  ///< furtherCount item indices, all to be gained first
  /// An outfit item's outfit (kNoOutfit: it applies none).
  static constexpr uint16_t kNoOutfit = 0xFFFF;
  uint16_t outfitId;
  uint8_t pad50[2];
  /// Two part masks of an upgrade (the campsite's models show the parts its owner has).
  uint32_t skillMasks[2];
  /// The named floats an upgrade sets on the campsite's weapon model (checked to lie inside
  /// the record).
  Ptr32<const ProgressionModelPart> modelParts;
  uint32_t modelPartCount;
  uint8_t gap1[36];
  Ptr32<const char> nameText;  ///< the name text (null: none), checked to end inside the record
  /// How the tutorial skills screen presents it: title and description (localized-string
  /// keys), the seconds each picture shows, and the pictures (checked to lie inside the record).
  uint16_t titleText;
  uint16_t descriptionText;
  float pictureInterval;
  Ptr32<const ProgressionPicture> pictures;
  uint32_t pictureCount;
  uint8_t gap2[12];
  uint8_t doNotRecord;  ///< non-zero: a gain is not recorded in the profile
  uint8_t tail[7];
};
static_assert(offsetof(ProgressionTrait, challengeAngle) == 2 && offsetof(ProgressionTrait, category) == 4);
static_assert(offsetof(ProgressionTrait, type) == 8);
static_assert(offsetof(ProgressionTrait, skillPointCost) == 12);
static_assert(offsetof(ProgressionTrait, otherAmmunition) == 24);
static_assert(offsetof(ProgressionTrait, tier) == 32);
static_assert(offsetof(ProgressionTrait, furtherCount) == 36);
static_assert(offsetof(ProgressionTrait, furtherPrerequisites) == 44);
static_assert(offsetof(ProgressionTrait, prerequisite) == 40);
static_assert(offsetof(ProgressionTrait, outfitId) == 48);
static_assert(offsetof(ProgressionTrait, skillMasks) == 52);
static_assert(offsetof(ProgressionTrait, modelParts) == 60 && offsetof(ProgressionTrait, modelPartCount) == 64);
static_assert(offsetof(ProgressionTrait, nameText) == 104);
static_assert(offsetof(ProgressionTrait, titleText) == 108 && offsetof(ProgressionTrait, descriptionText) == 110);
static_assert(offsetof(ProgressionTrait, pictureInterval) == 112 && offsetof(ProgressionTrait, pictures) == 116);
static_assert(offsetof(ProgressionTrait, pictureCount) == 120);
static_assert(offsetof(ProgressionTrait, doNotRecord) == 136);
static_assert(sizeof(ProgressionTrait) == 144);

/// An achievement record (12 bytes): the bit of the award list's achievement word an
/// achievement id sets, and the text a social post carries (null: none).
struct ProgressionAchievement {
  uint32_t id;
  uint32_t bitIndex;  ///< 0 to 63 set a bit; the profile ignores others
  Ptr32<const char> text;
};
static_assert(sizeof(ProgressionAchievement) == 12);

/// Byte offsets of the progression record's fields: {count, address} pairs for the tables,
/// {address, length byte} for the upgrade lists (kinds 14, 2, 0, 1, 3, 8 bytes apart) and
/// their localized name ids (16-bit, in the same order).
enum ProgressionRecordOffset : uint32_t {
  kProgressionLevelTable0 = 0,
  kProgressionLevelTable1 = 8,
  kProgressionTraitTable = 16,
  kProgressionRecord56Table = 24,
  kProgressionMpDataId = 32,
  kProgressionInstinctTrait = 44,  ///< u16, the trait an instinct entry tests (0xFFFF: none)
  kProgressionSpecialTrait1 = 46,
  kProgressionSetting48 = 48,
  kProgressionTraitValue50 = 50,
  kProgressionSpecialTrait2 = 52,
  kProgressionSetting54 = 54,
  kProgressionDefaultOutfit = 56,
  kProgressionUpgradeLists = 60,
  kProgressionUpgradeStride = 8,
  kProgressionUpgradeLength = 4,
  kProgressionTableAddress = 4,  ///< of a table's {count, address} pair
  kProgressionUpgradeNameIds = 100,
  kProgressionAchievementTable = 112,
  kProgressionAchievementTrait = 146,
};

static_assert(kProgressionInstinctTrait + sizeof(uint16_t) <= kProgressionSpecialTrait1,
              "the instinct trait sits in the halfword before the first special trait");

class ProgressionData {
 public:
  static constexpr int32_t kEmptyKind = 131;
  /// The achievement id of an award without a store achievement or achievement bit.
  static constexpr uint32_t kNoAchievement = 131;
  static constexpr uint16_t kNone = 0xffff;
  static constexpr uint32_t kRecordSize = 56;
  /// The upgrade-list kinds, in the record's order.
  static constexpr uint32_t kUpgradeKinds[] = {14, 2, 0, 1, 3};

  /// The text of an upgrade name that cannot be found.
  static constexpr const char* kNoUpgradeName = "Error finding upgrade name";
  /// The scope of the award keys: NameHash(kAwardScope, award name).
  static constexpr const char* kAwardScope = "achievement";

  /// No data: every query answers 0, null or none.
  ProgressionData() = default;
  /// A view over a loaded record of size bytes; invalid when a table, or a trait's name text,
  /// lies outside it.
  ProgressionData(const void* record, uint32_t size);

  bool IsValid() const { return base_ != nullptr; }
  /// Whether `bytes` bytes at `at` lie inside the record (false without data).
  bool Holds(const void* at, uint64_t bytes) const;
  /// Whether the text starts inside the record and ends there (false without data).
  bool HoldsText(const char* text) const;
  /// The item's further prerequisites (its `furtherCount` item numbers), or null when the
  /// list is empty or does not lie inside the record.
  const uint16_t* FurtherPrerequisitesOf(const ProgressionTrait& item) const;

  /// The view over the loaded record (no data until the shell sets one).
  static const ProgressionData& Current();
  /// Makes the view current (an empty view when the record is unloaded); the multiplayer
  /// record it names is resolved again on its next use.
  static void SetCurrent(const ProgressionData& data);

  /// Entries of award-level table 0 or 1 (0 for another table).
  uint32_t GetLevelCount(uint32_t table) const;
  /// Entries of both tables whose kind is not the empty kind.
  uint32_t CountActiveLevels() const;
  /// The n-th entry of a table; null out of range.
  const ProgressionLevel* GetLevelEntry(int32_t n, uint32_t table) const;
  /// Whether the entry exists and its kind is not empty or any of its values is not 0.
  bool IsLevelEntrySet(int32_t n, uint32_t table) const;
  /// The index of the entry whose award key is that of the name; 0 when none matches.
  uint32_t FindLevelEntryByAward(const char* award, uint32_t table) const;
  /// The same lookup for the profile's awards: -1 when none matches (or no data is loaded).
  int32_t FindAwardByName(const char* award, uint32_t table) const;

  uint32_t GetItemCount() const { return IsValid() ? traitCount_ : 0; }
  /// The n-th trait; null out of range.
  const ProgressionTrait* GetItem(int32_t n) const;
  /// The first trait of the category and tier and its index; null (index untouched) when none.
  const ProgressionTrait* FindItem(int32_t category, int32_t tier, uint32_t* index) const;
  /// The index of the trait of the same category and tier as the given one; kNone when none.
  uint16_t FindItemIndex(const ProgressionTrait& trait) const;
  uint32_t CountItemsInCategory(int32_t category) const;
  uint32_t CountItemsOfType(int32_t type) const;
  bool ItemHasType(int32_t n, int32_t type) const;
  /// 1, plus one per next tier of the trait's category whose prerequisite is the previous one.
  uint32_t CountTiersFrom(int32_t n) const;

  uint32_t GetRecord56Count() const { return IsValid() ? recordCount_ : 0; }
  /// The n-th 56-byte record; null out of range.
  const uint8_t* GetRecord56(int32_t n) const;
  /// The crafting recipe n (its 56 bytes, read through CraftRecipeRecord); null without data
  /// and, so a stray number reads as no recipe, at or past the recipe count.
  const uint8_t* GetRecipe(int32_t n) const { return GetRecord56(n); }

  /// The special values (0 without data). The counter unlocks read them as the first unlock
  /// (special trait 1) with its companion (value 50) and threshold (setting 48), and the
  /// second unlock (special trait 2) with its threshold (setting 54).
  uint16_t GetSpecialTrait1() const { return Half(kProgressionSpecialTrait1); }
  uint16_t GetSpecialTrait2() const { return Half(kProgressionSpecialTrait2); }
  uint16_t GetTraitValue50() const { return Half(kProgressionTraitValue50); }
  uint8_t GetSetting48() const { return Byte(kProgressionSetting48); }
  uint8_t GetSetting54() const { return Byte(kProgressionSetting54); }
  uint16_t GetAchievementTrait() const { return Half(kProgressionAchievementTrait); }
  /// The trait a character entering the instinct vision is tested for; kNone without data.
  uint16_t GetInstinctTrait() const { return IsValid() ? Half(kProgressionInstinctTrait) : kNone; }
  /// The outfit the player wears from the start: its gain is no unlock.
  uint16_t GetDefaultOutfit() const { return Half(kProgressionDefaultOutfit); }
  /// The object id of the multiplayer data record (ProgressionMpData).
  uint32_t GetMpDataId() const;
  /// 2 when a listed trait is the second special trait, 1 when the first (list order); else 0.
  uint32_t RequiresSpecialTrait(const uint16_t* traits, uint32_t count) const;

  /// Whether the player instance may gain the item: with `checkCost`, her skill points reach
  /// its skill-point cost and her salvage or its other ammunition reaches that cost; then she
  /// holds its prerequisite and every further one. False without a player or an item.
  bool MeetsRequirements(const Instance* player, bool checkCost, const ProgressionTrait* item) const;

  /// The achievement record of an id; null when the table has none (or no data is loaded).
  const ProgressionAchievement* FindAchievement(uint32_t id) const;

  /// The list length of an upgrade kind (0 for another kind).
  uint32_t GetUpgradeCount(uint32_t kind) const;
  /// An upgrade kind's list (its length in `count`); null and 0 for another kind or no data.
  const uint16_t* GetUpgradeList(uint32_t kind, uint32_t* count) const;
  /// The n-th trait id of an upgrade kind's list; kNone out of range or for another kind.
  uint16_t GetUpgradeId(uint32_t kind, int32_t n) const;
  /// The localized name id of an upgrade kind's list; 0 for another kind.
  uint16_t GetUpgradeNameId(uint32_t kind) const;
  /// n 0: the kind's own name; n from 1: the name of list entry n-1's trait; anything else
  /// (or no data) kNoUpgradeName.
  const char* GetUpgradeName(uint32_t kind, int32_t n) const;
  /// The highest 1-based position, in the list of an object kind (4 to 8: the lists of kinds
  /// 14, 0, 1, 2, 3), of any of the object's traits; 0 when none is listed.
  uint32_t HighestUpgradeLevel(uint32_t objectKind, const uint16_t* traits, uint32_t count) const;

  /// Bytes the record must hold for its fixed fields.
  static constexpr uint32_t kMinimumSize = 148;

 private:
  static constexpr uint32_t kUpgradeKindCount = sizeof(kUpgradeKinds) / sizeof(kUpgradeKinds[0]);

  uint16_t Half(uint32_t offset) const;
  uint8_t Byte(uint32_t offset) const { return IsValid() ? base_[offset] : 0; }
  // The position of a kind in the record's upgrade lists; kUpgradeKindCount when none.
  static uint32_t UpgradeSlot(uint32_t kind);

  const uint8_t* base_ = nullptr;
  uint32_t size_ = 0;
  const ProgressionLevel* levels_[2] = {};
  uint32_t levelCounts_[2] = {};
  const ProgressionTrait* traits_ = nullptr;
  uint32_t traitCount_ = 0;
  const uint8_t* records_ = nullptr;
  uint32_t recordCount_ = 0;
  const uint16_t* upgrades_[kUpgradeKindCount] = {};
  uint32_t upgradeCounts_[kUpgradeKindCount] = {};
  const ProgressionAchievement* achievements_ = nullptr;
  uint32_t achievementCount_ = 0;
};

}  // namespace zyn
