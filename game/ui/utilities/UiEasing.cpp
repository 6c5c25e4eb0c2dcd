#include "game/ui/utilities/UiEasing.h"

#include <cmath>
#include <numbers>

namespace zyn {

float EaseInOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  const float rest = 1.0f - t;
  return 1.0f - 2.0f * rest * rest;
}

void BuildGaussianWeights(float* weights, uint32_t count, float sigma) {
  if (count == 0) return;
  const double scale = 1.0 / (static_cast<double>(sigma) * std::sqrt(2.0 * std::numbers::pi));
  const double twoSigmaSquared = 2.0 * static_cast<double>(sigma) * static_cast<double>(sigma);
  double sides = 0.0;
  for (uint32_t i = 0; i < count; ++i) {
    const double w = std::exp(-static_cast<double>(i) * static_cast<double>(i) / twoSigmaSquared) * scale;
    weights[i] = static_cast<float>(w);
    if (i > 0) sides += static_cast<double>(weights[i]);
  }
  const float total = weights[0] + 2.0f * static_cast<float>(sides);
  for (uint32_t i = 0; i < count; ++i) weights[i] /= total;
}

void BlendedValue::Start(float to, float seconds, float from, float now) {
  target = to;
  duration = seconds;
  startValue = from;
  startTime = now;
}

void BlendedValue::Reset() { *this = BlendedValue{0.0f, kIdle, 0.0f, 0.0f}; }

float BlendedValue::Evaluate(float fallback, float now) {
  if (duration < 0.0f) return fallback;
  const float t = duration == 0.0f ? 1.0f : (now - startTime) / duration;
  if (t < 1.0f) return startValue + EaseInOutQuad(t) * (target - startValue);
  duration = kIdle;
  return target;
}

}  // namespace zyn
