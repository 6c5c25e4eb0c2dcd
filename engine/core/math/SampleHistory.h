#pragma once
// A ring of timed samples that estimates where a value is heading.
//
//   zyn::SampleHistory speed(zyn::SampleHistory::kModeTrend, 8);
//   speed.Add(measured, dt);                      // each frame: the value and its time span
//   float ahead = speed.Estimate(0.25f);           // a quarter second after the newest sample
//
// Mode 0 extends the line from the oldest held sample to the newest; mode 1 applies the mean
// rate of change to the mean value.

#include <cstdint>

namespace zyn {

class SampleHistory {
 public:
  /// Trend of the newest sample against the oldest.
  static constexpr uint32_t kModeTrend = 0;
  /// Average rate of change applied to the average value.
  static constexpr uint32_t kModeAverageRate = 1;

  /// An empty history of capacity samples (a capacity of 0 holds one).
  SampleHistory(uint32_t mode, uint32_t capacity);
  SampleHistory(const SampleHistory&) = delete;
  SampleHistory& operator=(const SampleHistory&) = delete;
  /// Frees both arrays.
  ~SampleHistory();

  /// Stores a sample with its time span, dropping the oldest once full.
  void Add(float value, float span);
  /// The estimated value t seconds after the newest sample; 0 when empty.
  float Estimate(float t) const;
  /// Estimate(t) moved towards measured by weight.
  float Blend(float measured, float t, float weight) const;

  /// Samples ever added.
  uint32_t TotalAdded() const { return totalAdded_; }
  /// Samples held.
  uint32_t Stored() const { return stored_; }
  /// Mean of the held values.
  float Average() const { return average_; }

 private:
  uint32_t totalAdded_ = 0;
  uint32_t capacity_;
  uint32_t stored_ = 0;
  uint32_t mode_;
  float* values_;
  float* spans_;
  float average_ = 0.0f;
  float valueSum_ = 0.0f;
  float spanSum_ = 0.0f;
  int32_t newest_ = 0;
  int32_t next_ = 0;
};

}  // namespace zyn
