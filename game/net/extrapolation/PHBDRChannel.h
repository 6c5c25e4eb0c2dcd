#pragma once
// One value channel of a dead-reckoning model: the values of the three-sample window and
// the segment the channel shows now, base + velocity·d + ½·acceleration·d² with d the
// milliseconds since its base time. A new sample rebuilds the segment: straight onto the
// samples' own curve (the direct segment) when it jumps, or from the value shown now onto
// that curve within 250 to 1000 ms when it converges, so the shown value never jumps then.
//
//   channel.Take(value, state, params, times, /*received=*/true, kind, now);  // Push, then Rebuild
//   float shown = channel.ValueAt(params, times, now);

#include <cstdint>

#include "game/net/extrapolation/PHBDRSampleTimes.h"
#include "net/kit/time/Time.h"

namespace Corvane {

/// The model parameters of an extrapolated dataset (one set per dataset type).
struct PHBDRParams {
  /// Angle (radians) between the samples' lines below which the direct segment is linear:
  /// 4.0 always linear, -1.0 always quadratic.
  float modelAngle = 4.0f;
  /// The same between linear and quadratic convergence: -1.0 always linear, 4.0 always
  /// quadratic.
  float convergeAngle = -1.0f;
  int32_t maxConvergeTime = 1000;
  int32_t minConvergeTime = 250;
  /// Converge on received samples instead of jumping.
  uint8_t converge = 1;
  /// Kept with the parameters; the model does not read it.
  int32_t reservedTime = 3500;
};

class PHBDRChannel {
 public:
  /// Moves the value into the window as the state says (a deferred one waits with its
  /// sample in the model's times, and moves nothing yet).
  void Push(float value, SampleState state);
  /// A sample the sender's own model adds as the newest (the times already shifted):
  /// the window moves on one place and the segment goes straight onto the samples' curve.
  void AppendSent(float value, const PHBDRParams& params, const PHBDRSampleTimes& times, Time now) {
    oldest = middle;
    middle = newest;
    newest = value;
    WriteDirect(params, times, now);
  }
  /// The segment after a sample of the state and kind, at the session time `now`.
  void Rebuild(const PHBDRParams& params, const PHBDRSampleTimes& times, bool received, SampleState state,
               uint8_t kind, Time now);
  /// Push, then Rebuild, in one call: every channel of a model takes every sample so.
  void Take(float value, SampleState state, const PHBDRParams& params, const PHBDRSampleTimes& times, bool received,
            uint8_t kind, Time now);
  /// Take for the first `count` of a model's channels, lying side by side, each with its
  /// value of the sample: one call per sample.
  static void TakeAll(PHBDRChannel* channels, uint32_t count, const float* values, SampleState state,
                      const PHBDRParams& params, const PHBDRSampleTimes& times, bool received, uint8_t kind, Time now);
  /// The value at `t`; a segment that has run out first gives way to the direct one. Every
  /// duplica reads it each frame: inline.
  float ValueAt(const PHBDRParams& params, const PHBDRSampleTimes& times, Time t) {
    if (!OpenAt(t)) WriteDirect(params, times, t);
    return SegmentAt(t);
  }
  /// Whether the segment still holds at `t` (reading it then rewrites nothing).
  bool OpenAt(Time t) const { return endTime.value == 0 || t.value < endTime.value; }
  /// The segment's value at `t`, whether or not it still holds.
  float SegmentAt(Time t) const {
    const float d = static_cast<float>(static_cast<int64_t>(t.value - baseTime.value));
    return base + velocity * d + 0.5f * acceleration * d * d;
  }
  float SquaredError(const PHBDRParams& params, const PHBDRSampleTimes& times, float actual, Time t) {
    const float error = actual - ValueAt(params, times, t);
    return error * error;
  }

  // The segment first: judging a station reads it alone, and a model's channels lie side by
  // side, so it stays compact.
  Time baseTime{};
  /// 0: open-ended.
  Time endTime{};
  float base = 0.0f;
  float velocity = 0.0f;
  float acceleration = 0.0f;
  float oldest = 0.0f;
  float middle = 0.0f;
  float newest = 0.0f;

 private:
  struct Segment {
    Time baseTime;
    Time endTime;
    float base;
    float velocity;
    float acceleration;
    float At(Time t) const;
  };
  enum class Shape : uint8_t { kNone, kConstant, kLinear, kQuadratic };

  Shape DirectShape(const PHBDRParams& params, const PHBDRSampleTimes& times) const;
  float Angle(const PHBDRSampleTimes& times) const;
  Segment DirectSegment(Shape shape, const PHBDRSampleTimes& times, Time now) const;
  void Write(const Segment& segment);
  Segment Current() const { return {baseTime, endTime, base, velocity, acceleration}; }
  void WriteDirect(const PHBDRParams& params, const PHBDRSampleTimes& times, Time now);
  void Converge(const PHBDRParams& params, const PHBDRSampleTimes& times, bool quadratic, Time now);
};

}  // namespace Corvane
