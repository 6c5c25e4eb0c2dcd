/*
 * Smooths a signal with a normalised sinc-weighted average over a ring of samples. Setup or Reset
 * fixes the ring's shape, Push stores a sample and recomputes the output, and Offset shifts the
 * stored state.
 */
#include "engine/core/math/SincFilter.h"

#include <cmath>

#include "platform/processor/PortableMath.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

int32_t ClampInt(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

// Returns the limit 1 near zero, where the division would be 0 / 0.
float Sinc(float x) { return std::fabs(x) < 1e-7f ? 1.0f : Sin(x) / x; }

}  // namespace

void SincFilter::Setup(int32_t capacity, int32_t window, int32_t halfWidth, int32_t cutoff) {
  capacity_ = ClampInt(capacity, 1, kMaxSamples);
  window_ = ClampInt(window, 1, capacity_);
  halfWidth_ = halfWidth > 1 ? halfWidth : 1;
  cutoff_ = cutoff;
  // Samples and output are kept; only a write position outside the new ring restarts.
  if (write_ >= capacity_) write_ = 0;
}

void SincFilter::Reset(float start, int32_t n, int32_t cutoff) {
  const int32_t half = n > 0 ? n : 0;
  for (float& sample : samples_) sample = 0.0f;
  capacity_ = ClampInt(2 * half + 1, 1, kMaxSamples);
  window_ = capacity_;
  halfWidth_ = half > 1 ? half : 1;
  cutoff_ = cutoff;
  for (int32_t i = 0; i < half && i < capacity_; ++i) samples_[i] = start;
  write_ = half < capacity_ ? half : 0;
  output_ = start;
}

float SincFilter::Push(float value) {
  samples_[write_] = value;
  if (++write_ >= capacity_) write_ = 0;

  float weighted = 0.0f;
  float weightSum = 0.0f;
  // With capacity 7, window 3 and write_ now 2, this is 6, so slots 6, 0 and 1 are read.
  const int32_t oldest = write_ - window_ + capacity_;  // non-negative: window <= capacity
  for (int32_t k = 0; k < window_; ++k) {
    const float position = -1.0f + static_cast<float>(k) / static_cast<float>(halfWidth_);
    // A cutoff of 0 makes each weight 1, a plain average.
    const float weight = Sinc(kPi * static_cast<float>(cutoff_) * position);
    weighted += weight * samples_[(oldest + k) % capacity_];
    weightSum += weight;
  }
  // Weights that cancel out leave no average to take: keep the last output.
  if (weightSum != 0.0f) output_ = weighted / weightSum;
  return output_;
}

void SincFilter::Offset(float x) {
  // The output moves too, so it stays consistent with the shifted samples.
  output_ += x;
  for (int32_t i = 0; i < capacity_; ++i) samples_[i] += x;
}

}  // namespace zyn
