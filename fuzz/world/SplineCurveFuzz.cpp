// Spline curves: a curve that passes its validation (as a vector curve, and as a rotation
// curve) must evaluate, place, advance and search within its bytes and end for any step.
// The first four bytes are a float time step; the rest is the curve.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/spline/SplineCursor.h"
#include "engine/spline/SplineEvaluate.h"
#include "engine/spline/SplinePath.h"

namespace {

float Exercise(const zyn::VectorCurve& curve, float step) {
  float sum = 0.0f;
  zyn::SplineCursor cursor;
  zyn::Vector3 at;
  for (float t : {-1.0f, 0.0f, 0.5f, step, 1e30f}) {
    zyn::PlaceCursor(&cursor, curve, t);
    zyn::EvaluateCurve(&at, curve, cursor.segment, cursor.time);
    sum += at.x;
  }
  for (float dt : {step, -step, 0.25f, -3.0f, 1e30f, -1e30f}) {
    zyn::AdvanceCursor(&cursor, curve, dt);
    zyn::EvaluateCurve(&at, curve, cursor.segment, cursor.time);
    zyn::EvaluateCurveDerivative(&at, curve, cursor.segment, cursor.time);
    sum += at.y;
  }
  zyn::ClosestPointOnCurve(&at, &cursor, curve, {step, 1.0f, -2.0f, 0.0f});
  return sum + at.z;
}

float Exercise(const zyn::RotationCurve& curve, float step) {
  float sum = 0.0f;
  zyn::SplineCursor cursor;
  zyn::Quaternion q;
  zyn::PlaceCursor(&cursor, curve, step);
  for (float dt : {step, -step, 1e30f, -1e30f}) {
    zyn::AdvanceCursor(&cursor, curve, dt);
    zyn::EvaluateRotation(&q, curve, cursor.segment, cursor.time);
    sum += q.w;
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(float)) return 0;
  float step;
  std::memcpy(&step, data, sizeof step);
  // The curve in aligned memory of exactly its size, so reads past it are caught.
  const size_t curveSize = size - sizeof step;
  std::vector<float> words((curveSize + sizeof(float) - 1) / sizeof(float) + 1);
  std::memcpy(words.data(), data + sizeof step, curveSize);
  float sum = 0.0f;
  if (zyn::ValidateVectorCurve(words.data(), curveSize) == nullptr) {
    const auto& curve = *reinterpret_cast<const zyn::VectorCurve*>(words.data());
    sum += Exercise(curve, step);
    zyn::SplinePath path = {&curve, nullptr, &curve};
    path.Advance(step);
    zyn::Vector3 out;
    path.ClosestPoint(&out, {0.0f, 0.0f, 0.0f, 0.0f});
  }
  if (zyn::ValidateRotationCurve(words.data(), curveSize) == nullptr) {
    sum += Exercise(*reinterpret_cast<const zyn::RotationCurve*>(words.data()), step);
  }
  return sum == 12345.678f ? 1 : 0;
}
