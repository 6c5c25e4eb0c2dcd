/*
 * Turns the samples of one field into a curve that gives its value at a later time. Take pushes a
 * value into a history of three, then Rebuild replaces the segment. The sender's own samples,
 * resets and jumps get the direct curve through the samples, while other received ones may
 * converge to it from the value shown now. The sample times come from outside and must match the
 * history as it stands after the push.
 */
#include "game/net/extrapolation/PHBDRChannel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Corvane {
namespace {

/// The angle parameters' two settings that decide without measuring.
constexpr float kAlwaysBelow = -1.0f;
// Angle answers from 0 to pi, about 3.14, so neither -1 nor 4 can be a measured angle.
constexpr float kAlwaysAbove = 4.0f;

int64_t Since(Time t, Time from) { return Time::Subtract(t, from); }

}  // namespace

// Neither end is checked: a time before baseTime gives a negative offset and runs the curve
// backwards, which the segment based on the middle sample relies on.
float PHBDRChannel::Segment::At(Time t) const {
  const float d = static_cast<float>(Since(t, baseTime));
  return base + velocity * d + 0.5f * acceleration * d * d;
}

void PHBDRChannel::Push(float value, SampleState state) {
  switch (state) {
    case SampleState::kIgnore:
    case SampleState::kDefer:
      return;
    case SampleState::kReplaceOldest:
      oldest = value;
      return;
    // A late sample goes behind the newest, which stays the base of the direct curve.
    case SampleState::kInsertBeforeNewest:
      oldest = middle;
      middle = value;
      return;
    case SampleState::kAppend:
    case SampleState::kStop:
    case SampleState::kReset: {
      // Repeated shifts wipe out old motion. Taking 4 into the history 1, 2, 3 gives 2, 3, 4 for
      // an append, 3, 4, 4 for a stop and 4, 4, 4 for a reset.
      const int shifts = state == SampleState::kAppend ? 1 : state == SampleState::kStop ? 2 : 3;
      for (int i = 0; i < shifts; ++i) {
        oldest = middle;
        middle = newest;
        newest = value;
      }
      return;
    }
  }
}

// The angle at the middle sample between the directions to its neighbours, with time as one axis
// and the value as the other. Steady motion gives pi and a sharp reversal less: values 0, 10, 0
// with gaps of 10 give pi/2.
float PHBDRChannel::Angle(const PHBDRSampleTimes& times) const {
  const float ux = oldest - middle;
  const float uy = static_cast<float>(-times.firstGap);
  const float wx = newest - middle;
  const float wy = static_cast<float>(times.lastGap);
  const float u = std::sqrt(ux * ux + uy * uy);
  const float w = std::sqrt(wx * wx + wy * wy);
  if (u == 0.0f || w == 0.0f) return std::numbers::pi_v<float>;
  // Rounding can carry the cosine just past 1, where acos would answer NaN.
  const float cosine = std::clamp((wy / w) * (uy / u) + (wx / w) * (ux / u), -1.0f, 1.0f);
  return std::acos(cosine);
}

PHBDRChannel::Shape PHBDRChannel::DirectShape(const PHBDRParams& params, const PHBDRSampleTimes& times) const {
  const uint32_t known = times.KnownSamples();
  if (known == 0) return Shape::kNone;
  // Two equal newest values mean the field has stopped, whatever it did before, so this test
  // precedes the others.
  if (known == 1 || middle == newest) return Shape::kConstant;
  // A field that has just begun to move has only one useful gap, and a parabola would bend through
  // the rest before it.
  if (middle == oldest || known == 2) return Shape::kLinear;
  if (params.modelAngle == kAlwaysAbove) return Shape::kLinear;
  if (params.modelAngle == kAlwaysBelow) return Shape::kQuadratic;
  return Angle(times) < params.modelAngle ? Shape::kLinear : Shape::kQuadratic;
}

// Inline in both its callers: every sample the sender adds builds one.
[[gnu::always_inline]] inline PHBDRChannel::Segment PHBDRChannel::DirectSegment(Shape shape, const PHBDRSampleTimes& times,
                                                                            Time now) const {
  const Segment constant{times.lastTime, Time{}, newest, 0.0f, 0.0f};
  // Gaps of 0 come only with equal values (a stop or a reset): nothing to divide then.
  const float a = static_cast<float>(times.firstGap);
  const float b = static_cast<float>(times.lastGap);
  switch (shape) {
    case Shape::kNone:
      return Current();
    case Shape::kConstant:
      return constant;
    case Shape::kQuadratic:
      if (a > 0.0f && b > 0.0f) {
        // Slope and curvature, at the newest sample, of the parabola through all three. Values 0,
        // 1, 4 with gaps of 1 give velocity 4 and acceleration 2, so one unit later the value is 4
        // + 4 + 1 = 9.
        const float velocity = oldest * b / (a * (a + b)) - middle * (1.0f / a + 1.0f / b) + newest * (1.0f / b + 1.0f / (a + b));
        const float acceleration = 2.0f * oldest / (a * (a + b)) - 2.0f * middle / (a * b) + 2.0f * newest / (b * (a + b));
        return {times.lastTime, Time{}, newest, velocity, acceleration};
      }
      [[fallthrough]];
    case Shape::kLinear:
      if (times.KnownSamples() == 3 && now.value < times.MiddleTime().value && a > 0.0f) {
        // Before the middle sample the line from the oldest one still holds, until then.
        return {times.MiddleTime(), times.MiddleTime(), middle, (middle - oldest) / a, 0.0f};
      }
      if (b <= 0.0f) return constant;
      // An endTime of zero marks a segment without an end, which Converge tests for.
      return {times.lastTime, Time{}, newest, (newest - middle) / b, 0.0f};
  }
  return constant;
}

void PHBDRChannel::Write(const Segment& segment) {
  baseTime = segment.baseTime;
  endTime = segment.endTime;
  base = segment.base;
  velocity = segment.velocity;
  acceleration = segment.acceleration;
}

void PHBDRChannel::WriteDirect(const PHBDRParams& params, const PHBDRSampleTimes& times, Time now) {
  const Shape shape = DirectShape(params, times);
  if (shape != Shape::kNone) Write(DirectSegment(shape, times, now));
}

void PHBDRChannel::Converge(const PHBDRParams& params, const PHBDRSampleTimes& times, bool quadratic, Time now) {
  // Read before any Write, since the new segment must start at this value for the field not to
  // jump.
  const float shown = Current().At(now);
  const Segment direct = DirectSegment(DirectShape(params, times), times, now);
  int64_t span = std::clamp<int64_t>(times.lastGap, params.minConvergeTime, params.maxConvergeTime);
  // The target must not lie beyond the time up to which the direct segment holds.
  if (direct.endTime.value != 0) span = std::min(span, Since(direct.endTime, now));
  if (span <= 0) {
    Write(direct);
    return;
  }
  const Time end = Time::AddOffset(now, static_cast<int32_t>(span));
  // Aims at where the direct curve will be at the end of the span, not where it is now, so that
  // the two meet there.
  const float target = direct.At(end);
  const float d = static_cast<float>(span);
  const float f = static_cast<float>(Since(now, times.MiddleTime()));
  // The parabola divides by f, so a middle sample at exactly this time leaves the straight line.
  if (!quadratic || f == 0.0f) {
    Write({now, end, shown, (target - shown) / d, 0.0f});
    return;
  }
  // The parabola through the middle sample, the value shown now and the target.
  const float g = f + d == 0.0f ? d + 1.0f : d;
  // With middle 0, shown 1, target 4 and f and g both 100, velocity is 0.02 and acceleration
  // 0.0002: after 100 the value is 1 + 2 + 1 = 4.
  const float velocity = shown * (1.0f / f - 1.0f / g) - g * middle / (f * (f + g)) + f * target / (g * (f + g));
  const float acceleration = 2.0f * middle / (f * (f + g)) - 2.0f * shown / (f * g) + 2.0f * target / (g * (f + g));
  Write({now, end, shown, velocity, acceleration});
}

void PHBDRChannel::Rebuild(const PHBDRParams& params, const PHBDRSampleTimes& times, bool received, SampleState state,
                           uint8_t kind, Time now) {
  if (state == SampleState::kIgnore || state == SampleState::kDefer) return;
  // For these kinds the sender's history has taken the value, but its curve stays as it was.
  if (!received && UpdateKind::KeepsSegments(kind)) return;
  if (!received || kind == UpdateKind::kReset || kind == UpdateKind::kJump || params.converge == 0) {
    WriteDirect(params, times, now);
    return;
  }
  const uint32_t known = times.KnownSamples();
  if (known < 2) {
    WriteDirect(params, times, now);
    return;
  }
  bool quadratic = false;
  // Without movement in both gaps there is no bend to follow, so convergence stays linear.
  if (known == 3 && newest != middle && middle != oldest) {
    if (params.convergeAngle == kAlwaysBelow) {
      quadratic = false;
    } else if (params.convergeAngle == kAlwaysAbove) {
      quadratic = true;
    } else {
      // An angle under the limit chooses the parabola here, whereas in DirectShape it chooses the
      // line.
      quadratic = Angle(times) < params.convergeAngle;
    }
  }
  Converge(params, times, quadratic, now);
}

// Flattened: the push, the choice of segment and the convergence make one body per sample
// and channel, with nothing called but the angle's arc cosine.
[[gnu::flatten]] void PHBDRChannel::Take(float value, SampleState state, const PHBDRParams& params,
                                         const PHBDRSampleTimes& times, bool received, uint8_t kind, Time now) {
  // The push comes first because Rebuild pairs the gaps in times with the shifted values.
  Push(value, state);
  Rebuild(params, times, received, state, kind, now);
}

[[gnu::flatten]] void PHBDRChannel::TakeAll(PHBDRChannel* channels, uint32_t count, const float* values,
                                            SampleState state, const PHBDRParams& params,
                                            const PHBDRSampleTimes& times, bool received, uint8_t kind, Time now) {
  // The channels share one set of sample times and one state, so their histories shift in step;
  // both arrays need count entries.
  for (uint32_t i = 0; i < count; ++i) channels[i].Take(values[i], state, params, times, received, kind, now);
}

}  // namespace Corvane
