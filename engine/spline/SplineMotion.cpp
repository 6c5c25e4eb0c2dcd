/*
 * Plays up to three channels of a path from play states kept in the path data itself. Placing and
 * advancing turn a state into a cursor, move it along the curve and write it back; the getters
 * then evaluate the curve at the stored key and time. Absent channels are skipped, and questions
 * about start, end or frame go to the first one present. Evaluation relies on sound curves, so
 * DropBrokenChannels belongs before any play.
 */
#include "engine/spline/SplineMotion.h"

#include <cmath>
#include <cstring>

#include "engine/core/math/Matrix.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/spline/SplineCursor.h"
#include "engine/spline/SplineEvaluate.h"

namespace zyn {

namespace {

enum Channel : uint32_t { kPosition = 0, kRotation = 1, kThird = 2 };

// The narrowing loses nothing for a valid key, because a curve's record count is itself a 16-bit
// number.
SplineCursor CursorOf(const SplineChannelState& state) { return {state.time, static_cast<uint16_t>(state.key)}; }

void Store(SplineChannelState& state, const SplineCursor& cursor) {
  state.time = cursor.time;
  state.key = cursor.segment;
}

template <typename Curve>
void Place(SplineChannelState& state, const Curve& curve, float time) {
  SplineCursor cursor = {};
  PlaceCursor(&cursor, curve, time);
  Store(state, cursor);
}

template <typename Curve>
bool Step(SplineChannelState& state, const Curve& curve, float step) {
  SplineCursor cursor = CursorOf(state);
  const bool ended = AdvanceCursor(&cursor, curve, step);
  Store(state, cursor);
  return ended;
}

// The channel's header, whose loop mode is the path's run-time state.
void SetChannelLoopMode(const SplineCurveHeader& header, uint8_t mode) {
  auto& flags = const_cast<SplineCurveHeader&>(header).flags;
  // Only the low three bits change, so the Bezier bit survives: flags 0x0A with mode 1 become 0x08
  // | 0x01 = 0x09. Wraps() tests 0x06, hence modes 2 and 4 wrap while 1 and 0 clamp.
  flags = static_cast<uint8_t>((flags & ~kSplineLoopModeBits) | (mode & kSplineLoopModeBits));
}

// A curve's records end `count` records past its header: check it over exactly those bytes.
template <typename Record>
bool Sound(const SplineCurve<Record>* curve, const char* (*validate)(const void*, size_t)) {
  // An absent channel counts as sound, so it is never reported as dropped.
  if (curve == nullptr) return true;
  // For a vector curve of 3 records this is 16 + 3 * 64 = 208 bytes.
  const size_t size = sizeof(SplineCurveHeader) + static_cast<size_t>(curve->header.count) * sizeof(Record);
  return validate(curve, size) == nullptr;
}

}  // namespace

void SplineMotion::SetTime(float time) {
  if (const VectorCurve* curve = position.Get()) Place(states[kPosition], *curve, time);
  if (const RotationCurve* curve = rotation.Get()) Place(states[kRotation], *curve, time);
  if (const VectorCurve* curve = third.Get()) Place(states[kThird], *curve, time);
}

bool SplineMotion::Advance(float step) {
  bool ended = false;
  // Step stands left of the || so that it runs whatever the earlier channels answered. With the
  // operands swapped, an ended position channel would keep the others from moving, and they would
  // fall out of step.
  if (const VectorCurve* curve = position.Get()) ended = Step(states[kPosition], *curve, step) || ended;
  if (const RotationCurve* curve = rotation.Get()) ended = Step(states[kRotation], *curve, step) || ended;
  if (const VectorCurve* curve = third.Get()) ended = Step(states[kThird], *curve, step) || ended;
  return ended;
}

bool SplineMotion::IsAtStart() const {
  if (position.Get() != nullptr) return states[kPosition].time == 0.0f;
  if (rotation.Get() != nullptr) return states[kRotation].time == 0.0f;
  if (third.Get() != nullptr) return states[kThird].time == 0.0f;
  return false;
}

bool SplineMotion::IsAtEnd() const {
  // Exact comparison works because placing and advancing clamp the time to the duration itself,
  // not to a value near it.
  if (const VectorCurve* curve = position.Get()) return states[kPosition].time == curve->header.duration;
  if (const RotationCurve* curve = rotation.Get()) return states[kRotation].time == curve->header.duration;
  if (const VectorCurve* curve = third.Get()) return states[kThird].time == curve->header.duration;
  return false;
}

// The cast drops the fraction, so time 12.9 is still frame 12. LastFrame cuts the duration the
// same way.
int32_t SplineMotion::CurrentFrame() const {
  if (position.Get() != nullptr) return static_cast<int32_t>(states[kPosition].time);
  if (rotation.Get() != nullptr) return static_cast<int32_t>(states[kRotation].time);
  if (third.Get() != nullptr) return static_cast<int32_t>(states[kThird].time);
  return 0;
}

int32_t SplineMotion::LastFrame() const {
  if (const VectorCurve* curve = position.Get()) return static_cast<int32_t>(curve->header.duration);
  if (const RotationCurve* curve = rotation.Get()) return static_cast<int32_t>(curve->header.duration);
  if (const VectorCurve* curve = third.Get()) return static_cast<int32_t>(curve->header.duration);
  return 0;
}

// The blend uses the stored key without checking that the time lies in its segment. SetTime and
// Advance store both together; changing the time alone would extrapolate the wrong segment.
Vector3 SplineMotion::GetPosition() const {
  Vector3 out = {};
  if (const VectorCurve* curve = position.Get())
    EvaluateCurve(&out, *curve, states[kPosition].key, states[kPosition].time);
  return out;
}

Vector3 SplineMotion::GetPositionTangent() const {
  Vector3 out = {};
  if (const VectorCurve* curve = position.Get())
    EvaluateCurveDerivative(&out, *curve, states[kPosition].key, states[kPosition].time);
  return out;
}

Quaternion SplineMotion::GetRotation() const {
  Quaternion out = {0.0f, 0.0f, 0.0f, 1.0f};
  if (const RotationCurve* curve = rotation.Get())
    EvaluateRotation(&out, *curve, states[kRotation].key, states[kRotation].time);
  return out;
}

bool SplineMotion::GetThird(Vector3& out) const {
  const VectorCurve* curve = third.Get();
  if (curve == nullptr) return false;
  EvaluateCurve(&out, *curve, states[kThird].key, states[kThird].time);
  return true;
}

void SplineMotion::SetLoopMode(uint8_t mode) {
  if (const VectorCurve* curve = position.Get()) SetChannelLoopMode(curve->header, mode);
  if (const RotationCurve* curve = rotation.Get()) SetChannelLoopMode(curve->header, mode);
  if (const VectorCurve* curve = third.Get()) SetChannelLoopMode(curve->header, mode);
}

// Without a rotation channel the matrix keeps its earlier contents.
bool SplineMotion::ApplyRotation() {
  if (rotation.Get() == nullptr) return false;
  Matrix rotated;
  rotated.FromQuaternion(GetRotation());
  // Copies 64 bytes, so Matrix must keep its sixteen floats together at its start.
  std::memcpy(matrix, &rotated, sizeof(matrix));
  return true;
}

// Clearing the pointer in the path data is what makes a channel absent for every other method. If
// position is dropped, rotation becomes the channel that answers for start, end and frame.
uint32_t SplineMotion::DropBrokenChannels() {
  uint32_t dropped = 0;
  if (!Sound(position.Get(), &ValidateVectorCurve)) {
    position = nullptr;
    ++dropped;
  }
  if (!Sound(rotation.Get(), &ValidateRotationCurve)) {
    rotation = nullptr;
    ++dropped;
  }
  if (!Sound(third.Get(), &ValidateVectorCurve)) {
    third = nullptr;
    ++dropped;
  }
  return dropped;
}

// The result points into the placement's data and is no copy, so whatever plays it changes what
// every other holder of that placement sees.
SplineMotion* SplineMotionOf(const IntroRecord* placement) {
  if (placement == nullptr || placement->splineRoot.Get() == nullptr) return nullptr;
  // The path data is the placement's own and its play states are written as it plays.
  return reinterpret_cast<SplineMotion*>(const_cast<float*>(placement->splineRoot.Get()));
}

}  // namespace zyn
