#pragma once
// The words of a squad's tuning block (SquadSettings.h) that its engagement, attack pacing,
// orbit, surround ring, target choice and attack permission read: byte offsets into the block,
// which are the data's format, one name for each word.
//
//   const float pause = squad.Settings().Float(squad_settings::kShortPause);

#include <cstdint>

namespace squad_settings {

// However the settings read, no more members than this attack at once, and a member counts as
// attacking this long after its grant.
inline constexpr int32_t kMostAttackers = 8;
inline constexpr uint32_t kCountsAsAttackingMs = 6000;

// Attack grants and pacing.
inline constexpr uint32_t kMaxAttackersEasy = 0x58;  ///< i32: added to kMaxAttackers at difficulty 0
inline constexpr uint32_t kMaxAttackersHard = 0x5C;  ///< i32: added at difficulty 2
inline constexpr uint32_t kShortPause = 0x64;        ///< f32 s: pause after a counted attack
inline constexpr uint32_t kShortPauseEasy = 0x68;
inline constexpr uint32_t kShortPauseHard = 0x6C;
inline constexpr uint32_t kLongPause = 0x70;  ///< f32 s: after every n-th counted attack; negative: none
inline constexpr uint32_t kLongPauseEasy = 0x74;
inline constexpr uint32_t kLongPauseHard = 0x78;
inline constexpr uint32_t kLongPauseEvery = 0x7C;    ///< i32: n (counting applies above 1)
inline constexpr uint32_t kPacedAbove = 0x80;        ///< i32: only squads with more members are paced
inline constexpr uint32_t kShortPauseWide = 0x90;    ///< f32 s: added in wide formation
inline constexpr uint32_t kLongPauseWide = 0x94;     ///< f32 s: added in wide formation
inline constexpr uint32_t kUncountedRange = 0xC4;    ///< f32: closer attacks are not paced in mode 0, nor timed

// The surround ring.
inline constexpr uint32_t kRingSpacing = 0x98;       ///< f32: arc spacing (at least 0.25)
inline constexpr uint32_t kRingSpacingWide = 0x9C;   ///< f32: added in wide formation
inline constexpr uint32_t kRingFacingWeight = 0xB4;  ///< f32: weight of the facing angle in slot costs
inline constexpr uint32_t kRingFlierLow = 0xB8;      ///< f32: flier height offset range on the ring
inline constexpr uint32_t kRingFlierHigh = 0xBC;     ///< f32: not positive: no flier offsets
inline constexpr uint32_t kRingBaseSlots = 0xC0;     ///< i32: clamped to 4..32
inline constexpr uint32_t kRingForLoneMember = 0xC8; ///< u8: a lone member assaults and takes a slot too
inline constexpr uint32_t kRingFarFlanks = 0xC9;     ///< u8: far members prefer flanking slots
inline constexpr uint32_t kRingClearance = 0xCC;     ///< f32: clearance of a reachable point near a slot

// Engagement modes and the orbit.
inline constexpr uint32_t kModeModifierA = 0xD0;     ///< u8
inline constexpr uint32_t kOrbitEngageLow = 0xD4;    ///< f32: orbit radius range while engageable
inline constexpr uint32_t kOrbitEngageHigh = 0xD8;
inline constexpr uint32_t kOrbitWaitLow = 0xDC;      ///< f32: otherwise
inline constexpr uint32_t kOrbitWaitHigh = 0xE0;
inline constexpr uint32_t kOrbitFlierLow = 0xE4;     ///< f32: flier height offsets of orbit points
inline constexpr uint32_t kOrbitFlierHigh = 0xE8;
inline constexpr uint32_t kOrbitUpdatesPerTurn = 0xEC;  ///< i32
inline constexpr uint32_t kModeModifierB = 0xF4;     ///< u8
inline constexpr uint32_t kOrbitHoldSeconds = 0xF8;  ///< f32 s
inline constexpr uint32_t kRepositionLow = 0xFC;     ///< f32: orbit radius range for repositioning
inline constexpr uint32_t kRepositionHigh = 0x100;
inline constexpr uint32_t kShrunkFlierLow = 0x104;   ///< f32: flier offsets of shrunken orbit points
inline constexpr uint32_t kShrunkFlierHigh = 0x108;
inline constexpr uint32_t kOrbitSmallestRadius = 0x110;  ///< f32
inline constexpr uint32_t kRepositionsAllowed = 0x114;   ///< i32: below 1: unlimited
inline constexpr uint32_t kModeTwoAlwaysEngages = 0x118; ///< u8: bit 0
inline constexpr uint32_t kReachGraceSeconds = 0x12C;    ///< f32 s: combat time before a reach test counts
inline constexpr uint32_t kThreatBiasWeight = 0x148;     ///< f32

// Target choice, tracking and attack permission.
/// Bits of the attack flag word (squad_settings::kAttackFlags).
inline constexpr uint32_t kReservesCover = 0x01;
inline constexpr uint32_t kNoAttackLimits = 0x02;
inline constexpr uint32_t kSparesProtected = 0x04;   ///< no attacks while the target is protected
inline constexpr uint32_t kClearsMoveParam = 0x08;   ///< a member switched on loses its move parameter

inline constexpr uint32_t kLoneCloseInShare = 0x4C;   ///< f32: share near the target before a lone member closes in
inline constexpr uint32_t kMemberInterval = 0x60;     ///< f32 s, times the member count
inline constexpr uint32_t kRoutShare = 0x88;          ///< f32: share of members lost
inline constexpr uint32_t kFrontAngleDegrees = 0xB0;  ///< f32
inline constexpr uint32_t kModeOneInPlace = 0xF0;     ///< f32: share in place
inline constexpr uint32_t kModeTwoInPlace = 0x10C;    ///< f32: share in place
inline constexpr uint32_t kLeashDistance = 0x11C;     ///< f32
inline constexpr uint32_t kSwitchCurrentAbove = 0x120;  ///< f32: the current target's score above this
inline constexpr uint32_t kSwitchNewBelow = 0x124;      ///< f32: the candidate's below this
inline constexpr uint32_t kSwitchDifference = 0x128;    ///< f32: their difference above this
inline constexpr uint32_t kUnseenUpdateMin = 0x130;     ///< f32 s
inline constexpr uint32_t kSeenUpdateMax = 0x134;       ///< f32 s
inline constexpr uint32_t kUnseenSlowAfter = 0x138;     ///< f32 s: unseen this long, the speed factor changes
inline constexpr uint32_t kShortenedUpdate = 0x13C;     ///< f32 s
inline constexpr uint32_t kUnseenSpeedFactor = 0x140;   ///< f32
inline constexpr uint32_t kCloseInDistance = 0x160;     ///< f32
inline constexpr uint32_t kStragglerDistance = 0x38;    ///< f32
inline constexpr uint32_t kStragglerFlags = 0x3C;       ///< u8: bit 0 check on, bit 1 remove from the world
inline constexpr uint8_t kStragglerCheck = 0x01;
inline constexpr uint8_t kStragglerRemoved = 0x02;

}  // namespace squad_settings
