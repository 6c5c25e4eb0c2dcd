/*
 * Keeps the latest values and their time spans in two parallel rings and extrapolates from them.
 * Add writes both rings at one slot and refreshes the sums and the mean; Estimate reads these by
 * mode, and Blend corrects the estimate with a measurement.
 */
#include "engine/core/math/SampleHistory.h"

namespace zyn {

namespace {

// Below this total span the samples carry no usable trend.
constexpr float kMinimumSpanSum = 0.001f;

}  // namespace

// The array sizes read capacity_, so it must stay declared before them.
SampleHistory::SampleHistory(uint32_t mode, uint32_t capacity)
    : capacity_(capacity > 0 ? capacity : 1),
      mode_(mode),
      values_(new float[capacity_]()),
      spans_(new float[capacity_]()) {}

SampleHistory::~SampleHistory() {
  delete[] values_;
  delete[] spans_;
}

void SampleHistory::Add(float value, float span) {
  ++totalAdded_;
  if (stored_ < capacity_) ++stored_;
  values_[next_] = value;
  spans_[next_] = span;
  newest_ = next_;
  next_ = static_cast<int32_t>((static_cast<uint32_t>(next_) + 1) % capacity_);
  valueSum_ = 0.0f;
  spanSum_ = 0.0f;
  // Slots fill from 0, so the first stored_ are the valid ones. Summing afresh avoids accumulating
  // rounding error.
  for (uint32_t i = 0; i < stored_; ++i) {
    valueSum_ += values_[i];
    spanSum_ += spans_[i];
  }
  average_ = valueSum_ / static_cast<float>(stored_);
}

float SampleHistory::Estimate(float t) const {
  const uint32_t n = stored_;
  if (n == 0) return 0.0f;
  const float newest = values_[newest_];
  if (mode_ == kModeTrend) {
    if (spanSum_ < kMinimumSpanSum) return newest;
    // Before the ring is full next_ equals n and this wraps to slot 0; afterwards next_ is the
    // oldest slot.
    const float oldest = values_[static_cast<uint32_t>(next_) % n];
    return newest + t * (newest - oldest) / spanSum_;
  }
  if (mode_ == kModeAverageRate) {
    if (spanSum_ < kMinimumSpanSum) return newest;
    const uint32_t oldest = n < capacity_ ? 0 : static_cast<uint32_t>(next_);
    float rateSum = 0.0f;
    for (uint32_t k = 0; k + 1 < n; ++k) {
      const uint32_t i = (oldest + k) % capacity_;
      const uint32_t j = (oldest + k + 1) % capacity_;
      // A sample without a time span gives no rate rather than an infinite one.
      if (spans_[i] != 0.0f) rateSum += (values_[j] - values_[i]) / spans_[i];
    }
    const float rate = rateSum / static_cast<float>(n);
    // Treats the mean as lying half the total span before the newest sample. A single sample has
    // rate 0 and returns itself.
    return rate * (t + spanSum_ * 0.5f) + average_;
  }
  return 0.0f;
}

float SampleHistory::Blend(float measured, float t, float weight) const {
  const float estimate = Estimate(t);
  return estimate + (measured - estimate) * weight;
}

}  // namespace zyn
