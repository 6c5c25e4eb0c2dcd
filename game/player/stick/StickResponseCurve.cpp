#include "game/player/stick/StickResponseCurve.h"

#include <cmath>

namespace zyn {

float StickResponseCurve::Evaluate(float x) const {
  const float sign = x < 0.0f ? -1.0f : 1.0f;
  const float size = std::fabs(x);
  // Written so that a value that is not a number is capped too and never reaches the index.
  const float m = size < 1.0f ? size : 1.0f;
  if (count == 0) return sign * m;
  const float f = m * float(count - 1);
  const uint32_t i = uint32_t(f);
  const float fraction = f - float(i);
  if (fraction == 0.0f) return sign * points[i];
  return sign * (points[i] + fraction * (points[i + 1] - points[i]));
}

const StickResponseCurve& IdentityStickCurve() {
  static const StickResponseCurve identity;
  return identity;
}

}  // namespace zyn
