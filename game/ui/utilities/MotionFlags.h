#pragma once
// The motion bits of a gameplay record's flag word: moving (bit 19), the direction (bit 21,
// set for a forward value; kept while already moving) and the motion given (bit 20), with the
// value stored beside them.
//
//   zyn::SetMotionFlags(record.flags, record.motionValue, true, speed, speed);

#include <cstdint>

namespace zyn {

inline constexpr uint32_t kMotionMovingBit = 1u << 19;
inline constexpr uint32_t kMotionGivenBit = 1u << 20;
inline constexpr uint32_t kMotionForwardBit = 1u << 21;

/// Unless the record is already moving, the forward bit follows `direction` > 0 (a direction
/// of exactly 0 counts as backward); the moving bit follows `on`; the given bit is set and
/// `value` stored.
void SetMotionFlags(uint32_t& flags, float& storedValue, bool on, float direction, float value);

}  // namespace zyn
