/*
 * Squares the tolerance a + b*d + c*d^2 once in Set, so Evaluate only runs one polynomial over the
 * distance and caps it.
 */
#include "game/net/ExtrapolationTolerance.h"

#include <algorithm>

namespace Corvane {

void ExtrapolationTolerance::Set(float a, float b, float c, float maximum) {
  // Index is the power of d: a=1, b=2, c=0 gives {1, 4, 4, 0, 0}, so d=3 yields 49.
  coefficients_ = {a * a, 2.0f * a * b, b * b + 2.0f * a * c, 2.0f * b * c, c * c};
  degree_ = 0;
  for (uint32_t index = 0; index < kCoefficients; ++index)
    if (coefficients_[index] != 0.0f) degree_ = static_cast<int32_t>(index);
  // Squared too, because Evaluate compares it with a squared value.
  maximum_ = maximum == kNoMaximum ? kNoMaximum : maximum * maximum;
}

float ExtrapolationTolerance::Evaluate(float distance) const {
  const float d = distance == kNoDistance ? defaultDistance_ : distance;
  // Horner's rule from the degree down.
  float value = 0.0f;
  for (int32_t index = degree_; index >= 0; --index) value = value * d + coefficients_[index];
  return maximum_ == kNoMaximum ? value : std::min(value, maximum_);
}

}  // namespace Corvane
