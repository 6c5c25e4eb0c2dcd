#pragma once
// The optional swaying rotation of a camera view: two looping sample signals, each smoothed,
// give a small look direction and a roll; the view turns its shaken state by it every frame.
// The wave-shake node makes, resets and feeds it.
//
//   zyn::LookObject* look = zyn::CameraComponentArray::Get().CreateLookObject(0);
//   look->SetFirstSignalSamples(n, samples);   look->signals[0].SetPeriod(1.0f, 2.0f);
//   each frame (UpdateCameras): look->Step(dt);  look->GetRotation();

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/SincFilter.h"

namespace zyn {

/// One looping signal: samples read around a loop of period b / a seconds, smoothed; Step
/// answers the rate of change of the smoothed value, scaled.
class LookSignal {
 public:
  /// Sample counts from here on fail the allocation (nothing is kept).
  static constexpr uint32_t kMaxSampleCount = 1u << 30;

  /// Replaces the samples; false (none kept) for a count at or beyond kMaxSampleCount.
  bool SetSamples(uint32_t count, const float* samples);
  void SetScale(float value) { scale = value; }
  /// The period's two terms (period = b / a seconds).
  void SetPeriod(float a, float b) {
    periodA = a;
    periodB = b;
  }
  /// Advances by dt: 0 without samples, with a period that is 0 or not finite, or for dt <= 0
  /// (a paused frame: the last value is kept).
  float Step(float dt);
  uint32_t SampleCount() const { return samples_.Count(); }

  float elapsed = 0.0f;
  float periodA = 1.0f;
  float periodB = 1.0f;
  float scale = 1.0f;
  SincFilter filter;
  float last = 0.0f;

 private:
  /// The looped sample at fraction f of the period.
  float Sample(float f) const;

  Array<float> samples_;
};

class LookObject {
 public:
  /// Both signals empty; the four filters reset with (0, N 2, parameter 10).
  LookObject();
  /// Both signals' elapsed time 0; the four filters reset with (0, N 15, parameter 1).
  void Reset();
  bool SetFirstSignalSamples(uint32_t count, const float* samples) { return signals[0].SetSamples(count, samples); }
  bool SetSecondSignalSamples(uint32_t count, const float* samples) { return signals[1].SetSamples(count, samples); }
  /// Steps both signals and rebuilds the rotation.
  void Step(float dt);
  /// The rotation as a quaternion.
  Quaternion GetRotation() const;

  LookSignal signals[2];
  float rollDegrees = 0.0f;
  SincFilter outputFilters[2];
  Matrix rotation = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

 private:
  /// Resets the signals' filters and the output filters alike.
  void ResetFilters(int32_t n, int32_t cutoff);
};

}  // namespace zyn
