#include "engine/anim/graph/clips/AnimClipComponent.h"

namespace zyn {

namespace {

// The last segment holds every frame past it, so a curve never walks off its lengths.
bool HasNextSegment(const AnimClipComponent& curve, int32_t segment) { return segment + 2 < curve.points; }

}  // namespace

float EvaluateCurveAt(const AnimClipComponent& curve, int32_t frame) {
  AnimCurveCursor cursor;
  cursor.Bind(curve);
  return cursor.Evaluate(frame);
}

void AnimCurveCursor::Rewind() {
  segment_ = 0;
  segmentStart_ = 0;
  startShort_ = curve_.shortKeys ? curve_.ShortKey(0) : 0;
  startValue_ = curve_.Key(0);
}

float AnimCurveCursor::Evaluate(int32_t frame) {
  if (curve_.points < 2) return curve_.Key(0);
  if (frame < segmentStart_) Rewind();
  while (curve_.lengths[segment_] < frame - segmentStart_ && HasNextSegment(curve_, segment_)) {
    segmentStart_ += curve_.lengths[segment_];
    // s16 deltas add up as integers, scaled once.
    if (curve_.shortKeys) {
      startShort_ += curve_.ShortKey(segment_ + 1);
      startValue_ = static_cast<float>(startShort_) * kClipShortKeyScale;
    } else {
      startValue_ += curve_.Key(segment_ + 1);
    }
    ++segment_;
  }
  const float reciprocal = 1.0f / static_cast<float>(curve_.lengths[segment_]);
  return startValue_ + static_cast<float>(frame - segmentStart_) * curve_.Key(segment_ + 1) * reciprocal;
}

}  // namespace zyn
