/*
 * Evaluates blend curves from evenly spaced values and keeps the numbered transition curves in one
 * table, which stays linear until InitAnimTransitionCurves fills it.
 */
#include "engine/anim/layered/channels/AnimCurve.h"

#include <algorithm>

namespace zyn {

namespace {
AnimCurve g_curves[kAnimTransitionCurveCount] = {};
}  // namespace

float EvaluateAnimCurve(const AnimCurve* curve, float x) {
  if (curve == nullptr || curve->count == 0) return x;
  const uint32_t n = std::min(curve->count, kAnimCurveMaxValues);
  if (n == 1) return curve->values[0];
  // With curve 4, x 0.3 gives position 1.5, halfway between 0.1 and 0.25, so 0.175.
  const float position = std::clamp(x, 0.0f, 1.0f) * static_cast<float>(n - 1);
  // At x 1 the index stops at n - 2, so i + 1 stays in range and f is 1.
  const uint32_t i = std::min(static_cast<uint32_t>(position), n - 2);
  const float f = position - static_cast<float>(i);
  return curve->values[i] + (curve->values[i + 1] - curve->values[i]) * f;
}

void InitAnimTransitionCurves() {
  g_curves[1] = {4, {0.0f, 0.0625f, 0.25f, 1.0f}};
  g_curves[2] = {4, {0.0f, 0.75f, 0.9375f, 1.0f}};
  g_curves[3] = {1, {1.0f}};
  g_curves[4] = {6, {0.0f, 0.1f, 0.25f, 0.75f, 0.9f, 1.0f}};
  g_curves[5] = {4, {0.0f, 0.03125f, 0.125f, 1.0f}};
  g_curves[6] = {4, {0.0f, 0.875f, 0.96875f, 1.0f}};
}

const AnimCurve* TransitionCurve(uint32_t number) {
  if (number == 0 || number >= kAnimTransitionCurveCount) return nullptr;
  return &g_curves[number];
}

}  // namespace zyn
