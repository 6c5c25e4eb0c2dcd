#pragma once
// Points, velocities and orientations of curves (SplineCurve.h) at a time inside a segment.
//
//   zyn::Vector3 at, velocity;
//   zyn::EvaluateCurve(&at, curve, cursor.segment, cursor.time);
//   zyn::EvaluateCurveDerivative(&velocity, curve, cursor.segment, cursor.time);
//
// A segment index past the last record reads as the last record.

#include <cstdint>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/spline/SplineCurve.h"

namespace zyn {

/// The point of segment i at time t: exactly the segment's point at its start time (and
/// for the last record), exactly the next point at its end time, else the cubic blend.
void EvaluateCurve(Vector3* out, const VectorCurve& curve, uint32_t i, float t);
/// The velocity (per unit of time) of segment i at time t; zero at the last record.
void EvaluateCurveDerivative(Vector3* out, const VectorCurve& curve, uint32_t i, float t);
/// The orientation of key i at time t: the key itself at its start time, for a curve of one
/// key and at the last key; the next key at its end time; else the slerp between the two.
void EvaluateRotation(Quaternion* out, const RotationCurve& curve, uint32_t i, float t);

}  // namespace zyn
