#include "engine/spline/SplineEvaluate.h"

#include <algorithm>

namespace zyn {
namespace {

// Four cubic weights applied to four records' lanes, in this order: point i, the first
// control of the pair, the second control of the pair, point i + 1.
struct CubicWeights {
  float point0, control0, control1, point1;
};

// Bezier: (1-s)^3 P_i + 3s(1-s)^2 V2_i + 3s^2(1-s) V1_(i+1) + s^3 P_(i+1).
CubicWeights BezierWeights(float s) {
  const float r = 1.0f - s;
  return {r * r * r, 3.0f * s * r * r, 3.0f * s * s * r, s * s * s};
}
CubicWeights BezierSlopes(float s) {
  const float r = 1.0f - s;
  return {-3.0f * r * r, 3.0f * r * r - 6.0f * s * r, 6.0f * s * r - 3.0f * s * s, 3.0f * s * s};
}
// Hermite: (2s^3-3s^2+1) P_i + (3s^2-2s^3) P_(i+1) + (s^3-2s^2+s) V1_i + (s^3-s^2) V2_(i+1).
CubicWeights HermiteWeights(float s) {
  const float s2 = s * s;
  const float s3 = s2 * s;
  return {2.0f * s3 - 3.0f * s2 + 1.0f, s3 - 2.0f * s2 + s, s3 - s2, 3.0f * s2 - 2.0f * s3};
}
CubicWeights HermiteSlopes(float s) {
  const float s2 = s * s;
  return {6.0f * s2 - 6.0f * s, 3.0f * s2 - 4.0f * s + 1.0f, 3.0f * s2 - 2.0f * s, 6.0f * s - 6.0f * s2};
}

// The weighted sum over the segment's two records; the control vectors each form reads
// differ: Bezier takes V2 of i and V1 of i + 1, Hermite V1 of i and V2 of i + 1.
Vector3 Blend(const VectorCurve& curve, uint32_t i, const CubicWeights& w, float factor) {
  const SplineSegment& a = curve.At(i);
  const SplineSegment& b = curve.At(i + 1);
  const bool bezier = curve.IsBezier();
  const float* controlA = bezier ? a.control2 : a.control1;
  const float* controlB = bezier ? b.control1 : b.control2;
  float lanes[4];
  for (int k = 0; k < 4; ++k) {
    lanes[k] = (w.point0 * a.point[k] + w.control0 * controlA[k] + w.control1 * controlB[k] + w.point1 * b.point[k]) *
               factor;
  }
  return {lanes[0], lanes[1], lanes[2], lanes[3]};
}

Vector3 PointOf(const SplineSegment& record) { return {record.point[0], record.point[1], record.point[2], record.point[3]}; }

uint32_t LastIndex(uint32_t count) { return count > 0 ? count - 1 : 0; }

}  // namespace

void EvaluateCurve(Vector3* out, const VectorCurve& curve, uint32_t i, float t) {
  const uint32_t last = LastIndex(curve.Count());
  i = std::min(i, last);
  const SplineSegment& segment = curve.At(i);
  const float s = (t - segment.start) * segment.inverseDuration;
  if (s == 0.0f || i == last) {
    *out = PointOf(segment);
  } else if (s == 1.0f) {
    *out = PointOf(curve.At(i + 1));
  } else {
    *out = Blend(curve, i, curve.IsBezier() ? BezierWeights(s) : HermiteWeights(s), 1.0f);
  }
}

void EvaluateCurveDerivative(Vector3* out, const VectorCurve& curve, uint32_t i, float t) {
  const uint32_t last = LastIndex(curve.Count());
  i = std::min(i, last);
  if (i == last) {
    *out = {0.0f, 0.0f, 0.0f, 0.0f};
    return;
  }
  const SplineSegment& segment = curve.At(i);
  const float s = (t - segment.start) * segment.inverseDuration;
  *out = Blend(curve, i, curve.IsBezier() ? BezierSlopes(s) : HermiteSlopes(s), segment.inverseDuration);
}

void EvaluateRotation(Quaternion* out, const RotationCurve& curve, uint32_t i, float t) {
  const uint32_t last = LastIndex(curve.Count());
  i = std::min(i, last);
  const SplineKey& key = curve.At(i);
  const Quaternion from = {key.rotation[0], key.rotation[1], key.rotation[2], key.rotation[3]};
  const float s = (t - key.start) * key.inverseDuration;
  if (s == 0.0f || i == last) {
    *out = from;
    return;
  }
  const SplineKey& next = curve.At(i + 1);
  const Quaternion to = {next.rotation[0], next.rotation[1], next.rotation[2], next.rotation[3]};
  if (s == 1.0f) {
    *out = to;
    return;
  }
  QuaternionSlerp(out, from, to, s);
}

}  // namespace zyn
