/*
 * Evaluates the kernel one tap at a time, sums the side taps, then divides by a total that counts
 * them twice.
 */
#include "game/render/screen/GaussianWeights.h"

#include <cmath>
#include <numbers>

#include "platform/processor/PortableMath.h"

namespace zyn {

void GaussianWeights(float* weights, uint32_t count, float sigma) {
  if (count == 0) return;
  // Written as a negated test so that NaN is caught too.
  if (!(sigma > 0.0f) || !std::isfinite(sigma)) {
    // Sigma comes from level data: a zero one would divide by zero in every tap.
    weights[0] = 1.0f;
    for (uint32_t i = 1; i < count; ++i) weights[i] = 0.0f;
    return;
  }
  const float scale = 1.0f / (sigma * std::sqrt(2.0f * std::numbers::pi_v<float>));
  const float twoSigmaSquared = 2.0f * sigma * sigma;
  float sides = 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    const float distance = static_cast<float>(i);
    weights[i] = Pow(std::numbers::e_v<float>, -distance * distance / twoSigmaSquared) * scale;
    if (i > 0) sides += weights[i];
  }
  // Count 2, sigma 1: 0.399 and 0.242 total 0.883, leaving 0.452 and 0.274.
  const float total = weights[0] + 2.0f * sides;
  for (uint32_t i = 0; i < count; ++i) weights[i] /= total;
}

}  // namespace zyn
