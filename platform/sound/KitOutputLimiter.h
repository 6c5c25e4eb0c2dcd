#pragma once
// The last stage of the kit's mix: a peak limiter that keeps every output sample within
// kOutputCeiling, so a mix that sums past full scale is turned down for a moment instead of
// clipping. Its gain falls at once to what the loudest sample of a frame needs (no sample
// ever passes the ceiling) and comes back to 1 over about kReleaseSeconds, so a burst of
// loud sounds dips the rest of the mix briefly and a quiet mix passes untouched.
// It also meters what leaves it: the peak, samples at full scale, frames it turned down.
//
//   KitOutputLimiter limiter;
//   limiter.Prepare(48000);
//   per block: limiter.Process(samples, frames, channels);
//   limiter.Peak();  limiter.ClippedSamples();  limiter.LimitedFrames();

#include <cstdint>

namespace zyn {

class KitOutputLimiter {
 public:
  /// The highest output level, 1 dB under full scale: the headroom a sample-rate converter
  /// or a device's own resampling may need without clipping.
  static constexpr float kOutputCeiling = 0.8912509f;
  /// Time constant of the gain's return towards 1 after a peak.
  static constexpr float kReleaseSeconds = 0.25f;

  /// Sets the release for the output rate and clears the gain and the meters.
  void Prepare(int32_t rate);
  /// Limits `frames` interleaved frames of `channels` samples in place.
  void Process(float* samples, uint32_t frames, int32_t channels);

  /// The largest magnitude that left the limiter since Prepare.
  float Peak() const { return peak_; }
  /// Samples that left at full scale (magnitude 1 or more) or not a number: 0 unless broken.
  uint64_t ClippedSamples() const { return clipped_; }
  /// Frames the limiter turned down.
  uint64_t LimitedFrames() const { return limited_; }
  /// The gain now (1: not limiting).
  float Gain() const { return gain_; }

 private:
  float gain_ = 1.0f;
  float release_ = 1.0f;  // share of the gap to 1 the gain recovers per frame
  float peak_ = 0.0f;
  uint64_t clipped_ = 0;
  uint64_t limited_ = 0;
};

}  // namespace zyn
