/*
 * Updates a motion's flag bits and value, testing the old moving bit before overwriting it so that
 * the direction holds while moving.
 */
#include "game/ui/utilities/MotionFlags.h"

namespace zyn {

void SetMotionFlags(uint32_t& flags, float& storedValue, bool on, float direction, float value) {
  if ((flags & kMotionMovingBit) == 0) {
    flags &= ~kMotionForwardBit;
    if (direction > 0.0f) flags |= kMotionForwardBit;
  }
  flags = on ? (flags | kMotionMovingBit) : (flags & ~kMotionMovingBit);
  flags |= kMotionGivenBit;
  storedValue = value;
}

}  // namespace zyn
