#pragma once
// A growing series of float samples kept as their count, sum and extremes; nothing is
// ever removed.

#include <cstdint>

namespace Feldra {

class ZSampleSeries {
 public:
  /// The first sample sets both extremes.
  void Add(float sample) {
    if (count_ == 0 || sample < smallest_) smallest_ = sample;
    if (count_ == 0 || sample > largest_) largest_ = sample;
    sum_ += sample;
    ++count_;
  }
  uint32_t Count() const { return count_; }
  float Sum() const { return sum_; }
  float Smallest() const { return smallest_; }
  float Largest() const { return largest_; }
  /// Sum / count; 0 without samples.
  float Average() const { return count_ == 0 ? 0.0f : sum_ / static_cast<float>(count_); }

 private:
  uint32_t count_ = 0;
  float sum_ = 0.0f;
  float smallest_ = 0.0f;
  float largest_ = 0.0f;
};

}  // namespace Feldra
