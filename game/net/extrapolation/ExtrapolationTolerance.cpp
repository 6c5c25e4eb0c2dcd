/*
 * Squares the tolerance when it is set, so that update passes can compare it with squared errors
 * without a square root.
 */
#include "game/net/extrapolation/ExtrapolationTolerance.h"

namespace Corvane {

void ExtrapolationTolerance::Set(float a, float b, float c, float maximum) {
  coefficients_ = {a * a, 2.0f * a * b, b * b + 2.0f * a * c, 2.0f * b * c, c * c};
  degree_ = 0;
  for (uint32_t index = 0; index < kCoefficients; ++index)
    if (coefficients_[index] != 0.0f) degree_ = static_cast<int32_t>(index);
  maximum_ = maximum == kNoMaximum ? kNoMaximum : maximum * maximum;
  // Comes last because EvaluateAt reads the coefficients, degree and maximum set above.
  atDefault_ = EvaluateAt(defaultDistance_);
}

}  // namespace Corvane
