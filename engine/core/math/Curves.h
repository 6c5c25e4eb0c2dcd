#pragma once
// Piecewise-linear curves for tuning values.
//
//   static const zyn::CurvePoint kFalloff[] = {{0.0f, 1.0f}, {0.5f, 0.8f}, {1.0f, 0.0f}};
//   float volume = zyn::EvaluateCurve(distance, 2.0f, 40.0f, 0.0f, 1.0f, kFalloff, 3);
//
// Points are given in increasing x. Values beyond the ends take the end points' y; a curve of
// fewer than two points, or a value that falls in no segment (a NaN), gives 0.
//
// Byte curves are tuning tables of n evenly spaced unsigned bytes over 0..1:
//   float framing = zyn::EvalByteCurve(table, 16, pitchFraction);   // 0..1

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

struct CurvePoint {
  float x, y;
};

/// A curve over the inputs [xMin, xMax] with its points, as tuning data holds it.
struct LinearCurve {
  float xMin;
  float xMax;
  uint32_t unused[2];  ///< two words evaluation does not read
  int32_t pointCount;
  Ptr32<const CurvePoint> points;

  /// The curve's y at x.
  float Evaluate(float x) const;
};

static_assert(sizeof(CurvePoint) == 8);
static_assert(sizeof(LinearCurve) == 24 && offsetof(LinearCurve, pointCount) == 16 &&
              offsetof(LinearCurve, points) == 20);

/// Maps value from [inMin, inMax] onto the points' normalised x in [0, 1], and their y onto
/// [outMin, outMax].
float EvaluateCurve(float value, float inMin, float inMax, float outMin, float outMax, const CurvePoint* points,
                    int32_t count);

/// The n-byte curve at x: x clamped to [0, 1], f = (n - 1) x, i = trunc(f), j = min(i + 1,
/// n - 1); (trunc(b[i] + (f - i)(b[j] - b[i])) mod 256) / 255. 0 for no table or n below 1.
float EvalByteCurve(const uint8_t* table, int32_t n, float x);

}  // namespace zyn
