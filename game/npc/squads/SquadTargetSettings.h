#pragma once
// The words of the squad tuning block (SquadSettings.h) that the squad's target choice, its
// tracking and its attack permission read, by byte offset into the block. Words that other
// squad routines read under names of their own (the attack flags, the assault range, the
// alert duration ...) are SquadSettings.h's.

#include <cstdint>

namespace squad_target_settings {

/// Bits of the attack flag word (squad_settings::kAttackFlags).
inline constexpr uint32_t kReservesCover = 0x01;
inline constexpr uint32_t kNoAttackLimits = 0x02;
inline constexpr uint32_t kSparesProtected = 0x04;   ///< no attacks while the target is protected
inline constexpr uint32_t kClearsMoveParam = 0x08;   ///< a member switched on loses its move parameter

inline constexpr uint32_t kLoneCloseInShare = 0x4C;   ///< f32: share near the target before a lone member closes in
inline constexpr uint32_t kMemberInterval = 0x60;     ///< f32 s, times the member count
inline constexpr uint32_t kRoutShare = 0x88;          ///< f32: share of members lost
inline constexpr uint32_t kFrontAngleDegrees = 0xB0;  ///< f32
inline constexpr uint32_t kCloseRange = 0xC4;         ///< f32: inside it the attack timers are waived
inline constexpr uint32_t kModeOneBandMin = 0xD4;     ///< f32
inline constexpr uint32_t kModeOneBandMax = 0xD8;     ///< f32
inline constexpr uint32_t kModeOneInPlace = 0xF0;     ///< f32: share in place
inline constexpr uint32_t kModeTwoBandMin = 0xFC;     ///< f32
inline constexpr uint32_t kModeTwoBandMax = 0x100;    ///< f32
inline constexpr uint32_t kModeTwoInPlace = 0x10C;    ///< f32: share in place
inline constexpr uint32_t kModeTwoRange = 0x110;      ///< f32: attack range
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

}  // namespace squad_target_settings
