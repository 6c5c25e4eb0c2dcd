#include "engine/core/math/Curves.h"

namespace zyn {

namespace {

// y of the first segment with x[i-1] <= x < x[i]; false when none holds x.
bool InterpolateSegments(const CurvePoint* points, int32_t count, float x, float* y) {
  for (int32_t i = 1; i < count; ++i) {
    const CurvePoint& a = points[i - 1];
    const CurvePoint& b = points[i];
    if (a.x <= x && x < b.x) {
      *y = a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
      return true;
    }
  }
  return false;
}

}  // namespace

float LinearCurve::Evaluate(float x) const {
  if (pointCount < 2) return 0.0f;
  if (x < xMin) return points[0].y;
  if (x >= xMax) return points[pointCount - 1].y;
  float y;
  return InterpolateSegments(points, pointCount, x, &y) ? y : 0.0f;
}

float EvaluateCurve(float value, float inMin, float inMax, float outMin, float outMax, const CurvePoint* points,
                    int32_t count) {
  if (count < 2) return 0.0f;
  const float outRange = outMax - outMin;
  if (inMin > value) return outMin + outRange * points[0].y;
  if (value >= inMax) return outMin + outRange * points[count - 1].y;
  // Here inMin <= value < inMax, so the input range is never empty: equal or inverted bounds
  // were answered by the end points above.
  const float l = (value - inMin) / (inMax - inMin);
  float y;
  return InterpolateSegments(points, count, l, &y) ? outMin + outRange * y : 0.0f;
}

float EvalByteCurve(const uint8_t* table, int32_t n, float x) {
  if (table == nullptr || n < 1) return 0.0f;
  const float clamped = x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;  // a NaN reads as 0
  const float f = static_cast<float>(n - 1) * clamped;
  const int32_t i = static_cast<int32_t>(f);
  const int32_t j = i + 1 < n ? i + 1 : n - 1;
  const float value = static_cast<float>(table[i]) + (f - static_cast<float>(i)) *
                                                         static_cast<float>(table[j] - table[i]);
  // The byte wraps as the tables were tuned against it (a value never leaves 0..255 here).
  const uint32_t byte = static_cast<uint32_t>(static_cast<int32_t>(value)) & 0xFFu;
  return static_cast<float>(byte) / 255.0f;
}

}  // namespace zyn
