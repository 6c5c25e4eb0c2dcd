#pragma once
// The tuning block of a squad object (object family 44): 400 bytes that start 8 bytes into the
// object's family record and are read in place, by byte offset, for as long as the object data
// is loaded. The offsets are the data's format. Some words are read by two squad routines for
// uses of their own; such a word has one name per use below, at the same offset.
//
//   const SquadSettings* settings = squad.Settings();
//   const float margin = settings->Float(squad_settings::kLeaderMargin);
//
// The object record may carry, right after the block, a 32-bit offset of the squad's weighted
// choice list (a count, then 12-byte entries {u16 object-data id, u8 weight, u8, u32, f32});
// a record that ends with the block has none.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace squad_settings {

// Byte offsets into the block.
inline constexpr uint32_t kLeaderElection = 0x00;     ///< u8: the squad elects a leader
inline constexpr uint32_t kLeaderPathPenalty = 0x04;  ///< f32: negative: the NPC's own
inline constexpr uint32_t kLeaderMargin = 0x08;       ///< f32: the nearer candidate must gain this
inline constexpr uint32_t kSpeedVariationOn = 0x0C;   ///< u8
inline constexpr uint32_t kSpeedVariationShortest = 0x10;  ///< f32 s: between speed variations, at least
inline constexpr uint32_t kSpeedVariationLongest = 0x14;   ///< f32 s: at most
inline constexpr uint32_t kSpeedVariationPercent = 0x18;   ///< f32 %: used within 0..99
inline constexpr uint32_t kBoostOn = 0x1C;            ///< u8: the point member is boosted
inline constexpr uint32_t kSettings20 = 0x20;         ///< f32: copied into the squad
inline constexpr uint32_t kBoostPeriod = 0x20;        ///< f32 s: the point member's boost period
inline constexpr uint32_t kBoostFactor = 0x24;        ///< f32: the point member's speed factor is multiplied by it
inline constexpr uint32_t kWaypointSpeedPercent = 0x2C;   ///< f32 %: speed walking waypoints
inline constexpr uint32_t kAdvanceShareBeforeLast = 0x2C; ///< f32 %: members in place to advance
inline constexpr uint32_t kOtherSpeedPercent = 0x30;      ///< f32 %: speed otherwise
inline constexpr uint32_t kAdvanceShareAtLast = 0x30;     ///< f32 %: members in place at the last node
inline constexpr uint32_t kAttackFlags = 0x40;        ///< u32: member attack flags
inline constexpr uint32_t kAttackRangeCap = 0x44;     ///< f32: cap of a member's attack range
inline constexpr uint32_t kAttackTurnSeconds = 0x50;  ///< f32 s: also the engagement duration
inline constexpr uint32_t kMaxAttackers = 0x54;       ///< i32
inline constexpr uint32_t kTurnEndLock = 0x84;        ///< f32 s: lock after an attack turn ends
inline constexpr uint32_t kTargetForgetDelay = 0x84;  ///< f32 s
inline constexpr uint32_t kWideRadiusExtra = 0x8C;    ///< f32: ring and orbit radius in wide formation
inline constexpr uint32_t kProtectedRangeBonus = 0x8C;  ///< f32: range bonus while the target is protected
inline constexpr uint32_t kRingRadiusMin = 0xA4;      ///< f32
inline constexpr uint32_t kFrontDistance = 0xA4;      ///< f32
inline constexpr uint32_t kRingRadiusMax = 0xA8;      ///< f32
inline constexpr uint32_t kAssaultRange = 0xA8;       ///< f32
inline constexpr uint32_t kSurroundRadius = 0xAC;     ///< f32
inline constexpr uint32_t kBaseAttackRange = 0xAC;    ///< f32
inline constexpr uint32_t kThreatSettings = 0x144;    ///< f32 per second: the threat table's ageing rate
inline constexpr uint32_t kMergeKey = 0x14C;          ///< i32: squads merge only with a matching key (0: any)
inline constexpr uint32_t kMergeSize = 0x150;         ///< u8: with fewer members it looks for a squad to merge into
inline constexpr uint32_t kMostMembers = 0x151;       ///< u8: most NPCs the squad accepts (also after a merge)
inline constexpr uint32_t kDisbandSize = 0x152;       ///< u8: with no more members it disbands
inline constexpr uint32_t kMemberSpeed = 0x154;       ///< f32: copied into the squad
inline constexpr uint32_t kEmptyLifetime = 0x154;     ///< f32 s: an empty squad's lifetime
inline constexpr uint32_t kSideFlags = 0x158;         ///< u8: bit 0 side bit
inline constexpr uint32_t kEngageOnSight = 0x158;     ///< u8
inline constexpr uint32_t kMaxInitialDelay = 0x15C;   ///< f32 s: before the first action
inline constexpr uint32_t kStartHoldOff = 0x15C;      ///< f32 s: attack hold-off after a start
inline constexpr uint32_t kAlertDuration = 0x174;     ///< f32 s: 0 disables alerts; no engaging this long after one
inline constexpr uint32_t kAlertLapse = 0x180;        ///< f32 s: an alert without target lapses
inline constexpr uint32_t kEngageFlag = 0x184;        ///< u8: CanEngage's switch
inline constexpr uint32_t kEngageMemberLimit = 0x188; ///< i32
inline constexpr uint32_t kGatherLayer = 0x18C;       ///< i32: navigation layer of the gathering frame
// Movement and hold points.
inline constexpr uint32_t kNoNearestNodeSearch = 0x28;  ///< u8 bit 0: a set is never chosen by its nearest node
inline constexpr uint32_t kNodeSearchRadius = 0x34;     ///< f32: radius of the nearest-node search
inline constexpr uint32_t kDestinationTolerance = 0xE0;  ///< f32
inline constexpr uint32_t kFlankDistanceMin = 0xE4;     ///< f32: the flank distance is clamped to these
inline constexpr uint32_t kFlankDistanceMax = 0xE8;     ///< f32
inline constexpr uint32_t kHoldSearchMode = 0x164;      ///< i32: 2: dynamic points only near the alert
inline constexpr uint32_t kHoldSearchRadius = 0x168;    ///< f32
inline constexpr uint32_t kMinHoldTime = 0x16C;         ///< f32 s
inline constexpr uint32_t kHoldSwitchDamage = 0x170;    ///< f32: share of health a hurt member must lose
inline constexpr uint32_t kPlaceReach = 0x48;           ///< f32: a member nearer its slot than this may stand where it faces its foe
inline constexpr uint32_t kManeuverSpeedFactor = 0xA0;  ///< f32: a maneuvering member's speed factor while its slot lies aside
inline constexpr uint32_t kReserveSquadCover = 0x1;     ///< of kAttackFlags

/// The block runs to the end of its last word.
inline constexpr size_t kBlockSize = 0x190;
/// Where the block starts in the object's family record.
inline constexpr size_t kBlockStart = 8;
/// The choice list's offset word follows the block.
inline constexpr size_t kChoiceListAt = kBlockStart + kBlockSize;
/// Bytes of one weighted choice entry.
inline constexpr size_t kChoiceEntrySize = 12;

}  // namespace squad_settings

class SquadSettings {
 public:
  /// The block of a squad object's family record, checked: false, with `why` (never null)
  /// naming the fault, when the record cannot hold it whole, it is not 4-byte aligned, or its
  /// choice list (when named) lies outside the record's section.
  static bool Read(std::span<const std::byte> record, SquadSettings* out, const char** why);

  float Float(uint32_t offset) const { return Read<float>(offset); }
  int32_t Int(uint32_t offset) const { return Read<int32_t>(offset); }
  uint32_t Word(uint32_t offset) const { return Read<uint32_t>(offset); }
  uint8_t Byte(uint32_t offset) const { return static_cast<uint8_t>(block_[offset]); }
  /// The threat table's settings, in place (their first value is the ageing rate).
  const float* ThreatSettings() const {
    return reinterpret_cast<const float*>(block_ + squad_settings::kThreatSettings);
  }
  /// The weighted choice list in place (a count word, then its entries), or null.
  const uint8_t* ChoiceList() const { return choiceList_; }

 private:
  template <typename T>
  T Read(uint32_t offset) const {
    T value;
    std::memcpy(&value, block_ + offset, sizeof value);
    return value;
  }
  const std::byte* block_ = nullptr;
  const uint8_t* choiceList_ = nullptr;
};
