/*
 * Reads and writes the time scale through pointers into the installed timing record, keeping only
 * the saved scale itself.
 */
#include "engine/instance/FrameTimeScale.h"

namespace zyn {

void FrameTimeScale::Install(const Timing& timing) {
  timing_ = timing;
  Reset();
}

void FrameTimeScale::Set(float scale) {
  // Only the scale pointer is tested, so a record must supply the other pointers too. Set(0.5f)
  // stores 0.5 and 2048.
  if (!HasTiming()) return;
  *timing_.scale = scale;
  *timing_.fixedPointScale = scale * kFixedPointOne;
}

float FrameTimeScale::Get() const { return HasTiming() ? *timing_.scale : 1.0f; }

void FrameTimeScale::Save() { savedScale_ = Get(); }

void FrameTimeScale::Reset() {
  if (HasTiming()) {
    Set(1.0f);
    *timing_.integerScale = kIntegerOne;
    for (float* factor : timing_.factors) *factor = 1.0f;
  }
  savedScale_ = 1.0f;
}

FrameTimeScale& GetFrameTimeScale() {
  static FrameTimeScale scale;
  return scale;
}

}  // namespace zyn
