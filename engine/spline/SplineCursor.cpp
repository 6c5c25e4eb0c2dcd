/*
 * Keeps a cursor, a time plus the index of the segment holding it, in place on a spline curve, and
 * finds the curve point nearest to a given one. PlaceCursor searches the segments from the start,
 * while AdvanceCursor walks on from the cursor's segment and reports when an end was passed.
 * Vector and rotation curves share both through templates.
 */
#include "engine/spline/SplineCursor.h"

#include <cmath>

#include "engine/spline/SplineEvaluate.h"

namespace zyn {
namespace {

// One unit of time between the closest-point samples of a segment.
constexpr float kClosestPointStep = 1.0f;

// Needs at least one record, as count - 1 is the fallback segment. NaN becomes 0 and other times
// are clamped to the curve. A time on a joint goes to the earlier segment: with ends at 10 and 20,
// time 10 gives segment 0.
template <typename Record>
void PlaceCursorOn(SplineCursor* cursor, const SplineCurve<Record>& curve, float t) {
  float time = std::isnan(t) ? 0.0f : t;
  time = std::fmin(std::fmax(time, 0.0f), curve.header.duration);
  const uint32_t count = curve.Count();
  uint32_t segment = count - 1;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    if (time <= curve.At(i).end) {
      segment = i;
      break;
    }
  }
  *cursor = {time, uint16_t(segment)};
}

// Whole laps of a wrapping curve taken off at once, so a step of many laps walks the
// records at most a few times: the same time modulo the duration as lap-by-lap wrapping.
// True when laps were taken off, which passes an end.
bool TakeOffWholeLaps(float* time, float duration) {
  // One lap is left on so that the walk still passes the end and resets the segment to 0. With
  // duration 10, time 37 becomes 17 and the walk brings it to 7. Backward, -37 becomes -7 and then
  // 3.
  if (*time >= 2.0f * duration) {
    *time = std::fmod(*time, duration) + duration;
    return true;
  }
  if (*time < -duration) {
    *time = std::fmod(*time, duration);
    return true;
  }
  return false;
}

template <typename Record>
bool AdvanceCursorOn(SplineCursor* cursor, const SplineCurve<Record>& curve, float dt) {
  const uint32_t count = curve.Count();
  const float duration = curve.header.duration;
  // A zero duration must leave here: on a wrapping curve the walk below would subtract 0 forever.
  if (count <= 1 || duration == 0.0f) {
    *cursor = {0.0f, 0};
    return false;
  }
  // An infinite or NaN step leaves the cursor untouched.
  if (!std::isfinite(dt)) return false;
  const uint32_t last = count - 1;
  const bool wraps = curve.Wraps();
  float time = std::fmax(cursor->time, 0.0f) + dt;
  // An index beyond the curve is pulled back to the last record before it is used.
  uint32_t segment = cursor->segment < last ? cursor->segment : last;
  bool ended = wraps && TakeOffWholeLaps(&time, duration);
  if (dt > 0.0f) {
    // Forward, a time equal to a segment's end already belongs to the next one. At the last
    // segment a curve that does not wrap stops at its duration and reports the end.
    while (time >= curve.At(segment).end) {
      if (segment != last) {
        ++segment;
        continue;
      }
      ended = true;
      if (!wraps) {
        *cursor = {duration, uint16_t(segment)};
        return true;
      }
      time -= duration;
      segment = 0;
    }
  } else if (dt < 0.0f) {
    while (time < curve.At(segment).start) {
      if (segment != 0) {
        --segment;
        continue;
      }
      ended = true;
      if (!wraps) {
        *cursor = {0.0f, 0};
        return true;
      }
      time += duration;
      segment = last;
    }
  }
  *cursor = {time, uint16_t(segment)};
  return ended;
}

float DistanceSquared(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x;
  const float y = a.y - b.y;
  const float z = a.z - b.z;
  return x * x + y * y + z * z;
}

// The best sample of segment i so far: kept when strictly nearer (the first one wins ties).
struct ClosestSample {
  float distanceSquared;
  float time;
  uint32_t segment;
  Vector3 point;
};

// Takes samples one time unit apart: a span of 3.5 gives 4, at 0, 1, 2 and 3 from the start. Long
// spans get the maximum count, spread so that the last sample falls on the end.
void SampleSegment(const VectorCurve& curve, uint32_t i, const Vector3& point, ClosestSample* best) {
  const SplineSegment& segment = curve.At(i);
  const float span = segment.end - segment.start;
  float step = kClosestPointStep;
  uint32_t samples = kMaxClosestPointSamples;
  if (span / kClosestPointStep < float(kMaxClosestPointSamples)) {
    samples = uint32_t(std::floor(span / kClosestPointStep)) + 1;
  } else {
    step = span / float(kMaxClosestPointSamples - 1);
  }
  for (uint32_t k = 0; k < samples; ++k) {
    const float time = segment.start + float(k) * step;
    Vector3 at;
    EvaluateCurve(&at, curve, i, time);
    const float distance = DistanceSquared(at, point);
    // A NaN distance fails this comparison, so such a sample is never kept.
    if (distance < best->distanceSquared) *best = {distance, time, i, at};
  }
}

}  // namespace

void PlaceCursor(SplineCursor* cursor, const VectorCurve& curve, float t) { PlaceCursorOn(cursor, curve, t); }
void PlaceCursor(SplineCursor* cursor, const RotationCurve& curve, float t) { PlaceCursorOn(cursor, curve, t); }
bool AdvanceCursor(SplineCursor* cursor, const VectorCurve& curve, float dt) { return AdvanceCursorOn(cursor, curve, dt); }
bool AdvanceCursor(SplineCursor* cursor, const RotationCurve& curve, float dt) {
  return AdvanceCursorOn(cursor, curve, dt);
}

// Finds the nearest record point first, then samples only the segments beside it, so the result is
// the best sample and not an exact minimum. With 6 records and record 3 nearest, segments 2 and 3
// are sampled; with record 0 only segment 0, with record 5 only segment 4.
void ClosestPointOnCurve(Vector3* out, SplineCursor* cursorOut, const VectorCurve& curve, const Vector3& point) {
  const uint32_t count = curve.Count();
  if (count == 1) {
    const SplineSegment& only = curve.At(0);
    *cursorOut = {0.0f, 0};
    *out = {only.point[0], only.point[1], only.point[2], only.point[3]};
    return;
  }
  uint32_t nearest = 0;
  float nearestDistance = INFINITY;
  for (uint32_t i = 0; i < count; ++i) {
    const SplineSegment& record = curve.At(i);
    const Vector3 at = {record.point[0], record.point[1], record.point[2], 0.0f};
    const float distance = DistanceSquared(at, point);
    if (i == 0 || distance < nearestDistance) {
      nearest = i;
      nearestDistance = distance;
    }
  }
  // Infinity lets the first finite sample win and afterwards shows whether there was one.
  ClosestSample best = {INFINITY, 0.0f, 0, {}};
  if (nearest > 0) SampleSegment(curve, nearest - 1, point, &best);
  if (nearest + 1 < count) SampleSegment(curve, nearest, point, &best);
  if (best.distanceSquared == INFINITY) {
    // Every sample was NaN or infinitely far: the first searched segment's start stands in.
    const uint32_t first = nearest > 0 ? nearest - 1 : 0;
    best.segment = first;
    best.time = curve.At(first).start;
    EvaluateCurve(&best.point, curve, first, best.time);
  }
  *cursorOut = {best.time, uint16_t(best.segment)};
  *out = best.point;
}

}  // namespace zyn
