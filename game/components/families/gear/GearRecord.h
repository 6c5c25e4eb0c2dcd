#pragma once
// The gear words of a gear item's tagged object record (family 35): its kind, use rules,
// counts, cooldown, the kinds' own words and the two animation sets the item answers with.
// Read once from the object's data with every offset checked against the record's size.
//
//   zyn::GearRecord gear;
//   if (zyn::ReadGearRecord(bytes, &gear, &why)) ... gear.kind ...
//
// Offsets are those of the tagged record, from its head.

#include <cstddef>
#include <cstdint>
#include <span>

namespace zyn {

class Instance;

/// One animation entry of an animation set: a value and an animation id (0xFFFF: none).
struct GearAnimEntry {
  static constexpr uint16_t kNone = 0xFFFF;
  uint16_t value = 0;
  uint16_t animation = kNone;
};

/// The queries an item answers with its animation set: the normal one, and the one for where
/// it is (under water or not).
inline constexpr uint32_t kGearQueryNormalAnimSet = 49;
inline constexpr uint32_t kGearQueryAnimSet = 50;

/// The record an item answers to queries 49 and 50: entries at bytes 0 (idle), 16 (detached)
/// and 20 (use).
struct GearAnimSet {
  GearAnimEntry idle;
  uint8_t unused[12] = {};
  GearAnimEntry detached;
  GearAnimEntry use;
};
static_assert(sizeof(GearAnimSet) == 24);
static_assert(offsetof(GearAnimSet, detached) == 16);
static_assert(offsetof(GearAnimSet, use) == 20);

struct GearRecordLayout {
  static constexpr size_t kRequiredItem = 292;   ///< Torch, Beartrap: item a player must carry to throw
  static constexpr size_t kKind = 536;
  static constexpr size_t kUseFlags = 540;
  static constexpr size_t kCountDifficulty2 = 542;
  static constexpr size_t kCountDifficulty1 = 544;  ///< also the refill maximum
  static constexpr size_t kCountDifficulty0 = 546;
  static constexpr size_t kFixedCount = 548;
  static constexpr size_t kCountLimit = 550;        ///< also the refill and detach count
  static constexpr size_t kCooldown = 552;
  static constexpr size_t kDataWord = 556;          ///< Healthpack heal word; thrown kinds' mount
  static constexpr size_t kThrownObject = 560;
  static constexpr size_t kLightEntries = 564;      ///< three entries, light states 0 to 2
  static constexpr size_t kThrowDistance = 584;     ///< minimum, maximum
  static constexpr size_t kAimThrowDistance = 600;  ///< minimum, maximum while the holder aims
  static constexpr size_t kThrowDelay = 616;
  static constexpr size_t kThrowValues = 620;       ///< two floats
  static constexpr size_t kAnimSet = 628;           ///< the normal set
  static constexpr size_t kWaterAnimSet = 652;      ///< the set used under water
  static constexpr size_t kInventoryItemType = 676;
  static constexpr size_t kItemFlags = 680;
  static constexpr size_t kSize = 684;
};

struct GearRecord {
  /// Bits of useFlags.
  static constexpr uint16_t kLamp = 0x100;        ///< the lamp switches on use
  static constexpr uint16_t kMarkUsed = 0x200;
  static constexpr uint16_t kThrowOnUse = 0x1000;
  static constexpr uint16_t kPlaceOnUse = 0x2000;
  static constexpr uint16_t kToggleOnUse = 0x4000;
  /// Bit of itemFlags: the item answers query 330.
  static constexpr uint32_t kAnswersQuery330 = 0x4000;
  static constexpr uint32_t kLightStates = 3;

  uint32_t requiredItem = 0;
  uint32_t kind = 0;
  uint16_t useFlags = 0;
  int16_t countDifficulty2 = 0;
  int16_t countDifficulty1 = 0;
  int16_t countDifficulty0 = 0;
  int16_t fixedCount = -1;
  int16_t countLimit = 0;
  uint16_t cooldown = 0;
  uint32_t dataWord = 0;
  uint32_t thrownObject = 0;
  GearAnimEntry lightEntries[kLightStates] = {};
  float throwDistance[2] = {};
  float aimThrowDistance[2] = {};
  float throwDelay = 0.0f;
  float throwValues[2] = {};
  GearAnimSet animSet = {};
  GearAnimSet waterAnimSet = {};
  int32_t inventoryItemType = -1;
  uint32_t itemFlags = 0;
};

/// Reads the gear words of a tagged record; false with a reason (and `out` untouched) when the
/// bytes are too short for them or carry no family tag.
bool ReadGearRecord(std::span<const std::byte> record, GearRecord* out, const char** why);

/// The instance's gear record, read into `scratch` from its object's tagged record when that
/// holds the whole record; null otherwise.
const GearRecord* FindGearRecord(const Instance& instance, GearRecord* scratch);

/// The count an item starts with: the fixed count when 0 or more, else the count for the game
/// difficulty (0, 2, any other value: the middle count) limited to the record's upper limit.
int16_t GetGearCountForDifficulty(const GearRecord& record, int32_t difficulty);

}  // namespace zyn
