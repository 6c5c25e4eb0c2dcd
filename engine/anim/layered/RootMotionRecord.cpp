/*
 * Forwards a record's sampling to whichever root-motion source the service slot holds, with a
 * source of zero motion as the default.
 */
#include "engine/anim/layered/RootMotionRecord.h"

namespace zyn {

RootMotionSample RootMotionRecord::Sample(Instance& instance, bool modeBit, float frameSeconds) const {
  return GetRootMotionSource().Sample(*this, instance, modeBit, frameSeconds);
}

ServiceSlot<RootMotionSource>& RootMotionSourceSlot() {
  static LeastRootMotionSource least;
  static ServiceSlot<RootMotionSource> slot(least);
  return slot;
}

}  // namespace zyn
