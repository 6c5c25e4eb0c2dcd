#pragma once
// A low-pass filter over a ring of raw samples, weighted by a sinc kernel.
//
//   zyn::SincFilter smoothYaw;
//   smoothYaw.Setup(2 * n + 1, 2 * n + 1, n, cutoff);   // positions run from -1 to +1
//   float yaw = smoothYaw.Push(rawYaw);
//
// The window newest samples are weighed from the oldest, the k-th at position -1 + k / n with
// weight sinc(pi * cutoff * position).

#include <cstdint>

namespace zyn {

class SincFilter {
 public:
  /// Longest ring the filter holds.
  static constexpr int32_t kMaxSamples = 100;

  /// Sets the ring length (clamped to 1..100), the number of newest samples weighed (clamped
  /// to 1..capacity), the weight positions per unit (at least 1) and the cutoff factor.
  void Setup(int32_t capacity, int32_t window, int32_t halfWidth, int32_t cutoff);
  /// Starts over: every sample 0, a ring and window of 2N + 1 (at most 100), N weight positions
  /// per unit, the cutoff factor, the start value in the first N slots (never past the ring),
  /// the write position at N (0 when N is not below the ring) and the output at the start value.
  void Reset(float start, int32_t n, int32_t cutoff);
  /// Stores a sample and returns the new output.
  float Push(float value);
  /// Adds x to the output and to every sample of the ring (a shift of the whole signal).
  void Offset(float x);
  /// The last filtered value.
  float Output() const { return output_; }

 private:
  float output_ = 0.0f;
  float samples_[kMaxSamples] = {};
  int32_t write_ = 0;
  int32_t capacity_ = 1;
  int32_t window_ = 1;
  int32_t halfWidth_ = 1;
  int32_t cutoff_ = 0;
};

}  // namespace zyn
