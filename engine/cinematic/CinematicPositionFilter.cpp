/*
 * Keeps playback positions and frame times in a ring and extrapolates from their mean. Add
 * refreshes the mean and time sum that Predict reads.
 */
#include "engine/cinematic/CinematicPositionFilter.h"

namespace zyn {
namespace {
constexpr float kMinTimeSum = 0.001f;
}  // namespace

void CinematicPositionFilter::Add(float position, float frameTime) {
  const uint32_t slot = added_ % kSamples;
  positions_[slot] = position;
  times_[slot] = frameTime;
  ++added_;
  if (stored_ < kSamples) ++stored_;
  float sum = 0.0f;
  float timeSum = 0.0f;
  for (uint32_t i = 0; i < stored_; ++i) {
    sum += positions_[i];
    timeSum += times_[i];
  }
  mean_ = sum / static_cast<float>(stored_);
  timeSum_ = timeSum;
}

float CinematicPositionFilter::Predict(float dt) const {
  if (stored_ == 0) return 0.0f;
  // With 13 added and 10 stored, oldest is 3: the walk starts at slot 3 and ends at slot 2.
  const uint32_t oldest = added_ - stored_;
  const float newest = positions_[(added_ - 1) % kSamples];
  if (timeSum_ < kMinTimeSum) return newest;
  float rate = 0.0f;
  for (uint32_t i = 0; i + 1 < stored_; ++i) {
    const uint32_t earlier = (oldest + i) % kSamples;
    const uint32_t later = (oldest + i + 1) % kSamples;
    if (times_[earlier] != 0.0f) rate += (positions_[later] - positions_[earlier]) / times_[earlier];
  }
  rate /= static_cast<float>(stored_);
  // Positions 0 to 9 at frame time 1 give mean 4.5 and rate 0.9; with dt 0, 4.5 + 0.9 * 5 lands on
  // 9, the newest.
  return mean_ + rate * (dt + 0.5f * timeSum_);
}

}  // namespace zyn
