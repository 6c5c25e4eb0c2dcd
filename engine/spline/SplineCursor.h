#pragma once
// Cursors on curves (SplineCurve.h): a time and the segment it lies in. Placing sets a
// cursor to a time; advancing moves it by a time step, clamping or wrapping at the ends;
// the closest-point search finds the cursor of the sampled point nearest a given point.
//
//   zyn::SplineCursor cursor;
//   zyn::PlaceCursor(&cursor, curve, 0.0f);
//   each frame:  if (zyn::AdvanceCursor(&cursor, curve, dt)) OnEnd();
//
// The curves must have passed their validation; the operations then end for any step.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/spline/SplineCurve.h"

namespace zyn {

/// Most samples the closest-point search takes in one segment (one per unit of time up to it).
constexpr uint32_t kMaxClosestPointSamples = 256;

struct SplineCursor {
  float time;
  uint16_t segment;
};

/// Sets the cursor to t clamped to [0, total duration] (a NaN to 0), in the first segment
/// whose end time is not before it, else the last record.
void PlaceCursor(SplineCursor* cursor, const VectorCurve& curve, float t);
void PlaceCursor(SplineCursor* cursor, const RotationCurve& curve, float t);

/// Moves the cursor by dt; true when an end was reached (the cursor then rests at the end
/// of a clamped curve, or continues from the other end of a wrapping one). A curve of one
/// record or without duration puts the cursor at (0, 0); a non-finite dt changes nothing.
bool AdvanceCursor(SplineCursor* cursor, const VectorCurve& curve, float dt);
bool AdvanceCursor(SplineCursor* cursor, const RotationCurve& curve, float dt);

/// The sampled point of the curve nearest `point` and its cursor. The search covers the
/// segments beside the record nearest the point, sampled once per unit of time (at most
/// kMaxClosestPointSamples samples per segment, spread evenly when the segment is longer).
void ClosestPointOnCurve(Vector3* out, SplineCursor* cursorOut, const VectorCurve& curve, const Vector3& point);

}  // namespace zyn
