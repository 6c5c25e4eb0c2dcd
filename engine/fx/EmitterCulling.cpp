/*
 * Decides from view distances whether an emitter is too far away to matter, and rounds cull
 * distances up to coarse steps.
 */
#include "engine/fx/EmitterCulling.h"

namespace zyn {

namespace {

constexpr int kCullParamDistance = 2;
constexpr float kBeyondFactor = 1.3f;
constexpr uint8_t kDataFlagNeverCulled = 0x80;
constexpr uint8_t kCullKindAttached = 2;
constexpr uint8_t kCullKindAttachedSkippable = 3;

struct CullStep {
  float below;
  float value;
};
constexpr CullStep kCullSteps[] = {{200.0f, 200.0f}, {1000.0f, 1000.0f}, {2000.0f, 2000.0f}};
constexpr float kScaledBelow = 10000.0f;
constexpr float kScaledFactor = 1.1f;

}  // namespace

bool IsNeverDistanceCulled(const EmitterDefinition& d) {
  return d.record != nullptr && (d.record->flagsC & kDataFlagNeverCulled) != 0;
}

bool IsBeyondAllViews(const EmitterDefinition& d, const float* distances, int count) {
  if (d.Kind() == kCullKindAttached || d.Kind() == kCullKindAttachedSkippable) return false;
  if (IsNeverDistanceCulled(d)) return false;
  // With parameter 2 at 100 the limit is 130, so distances of 150 and 129 give false: one view
  // near enough is sufficient.
  const float limit = kBeyondFactor * d.params[kCullParamDistance];
  for (int i = 0; i < count; ++i)
    if (distances[i] < limit) return false;
  return true;
}

// The comparisons are strict and run upwards: 150 gives 200, 200 gives 1000, 5000 gives 5500, and
// 10000 stays 10000.
float QuantizeCullDistance(float d) {
  for (const CullStep& step : kCullSteps)
    if (d < step.below) return step.value;
  return d < kScaledBelow ? d * kScaledFactor : d;
}

}  // namespace zyn
