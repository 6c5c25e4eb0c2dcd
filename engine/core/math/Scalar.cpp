#include "engine/core/math/Scalar.h"

#include <cmath>

namespace zyn {

float MinFloat(const float* a, const float* b) { return *b < *a ? *b : *a; }

float MaxFloat(const float* a, const float* b) { return *b > *a ? *b : *a; }

float MaxOf3(const float* a, const float* b, const float* c) {
  const float ab = MaxFloat(a, b);
  return MaxFloat(&ab, c);
}

float AbsFloat(float v) { return std::fabs(v); }

float SignOf(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

float ClampFloat(float value, float low, float high) {
  const float upper = high < value ? high : value;
  return low > upper ? low : upper;
}

float ClampFloatRef(const float* value, const float* low, const float* high) {
  return ClampFloat(*value, *low, *high);
}

int32_t ClampIntRef(const int32_t* value, const int32_t* low, const int32_t* high) {
  const int32_t below = *value < *high ? *value : *high;
  return below > *low ? below : *low;
}

bool NearlyEqual(float a, float b) { return std::fabs(a - b) < 0.001f; }

bool NearlyEqualFine(float a, float b) {
  if (b < a) return a - b <= 0.00001f;
  return b - a < 0.00001f;
}

float SafeAcos(float v) { return std::acos(ClampFloat(v, -1.0f, 1.0f)); }

float SafeAsin(float v) { return std::asin(ClampFloat(v, -1.0f, 1.0f)); }

float FastAtan2(float y, float x) {
  const float ax = std::fabs(x);
  const float ay = std::fabs(y);
  float larger = ax > ay ? ax : ay;
  if (larger < 0.0001f) larger = 0.0001f;
  const float smaller = ax < ay ? ax : ay;
  float t = smaller / larger;

  // The ratio's sign is the sign of y, flipped once for a negative x and once more when the
  // angle is measured from the Y axis; the base angle carries the sign of y (so -0 gives -pi).
  float base;
  bool negate = std::signbit(y);
  if (ax >= ay) {
    base = std::signbit(x) ? kPi : 0.0f;
    if (std::signbit(x)) negate = !negate;
  } else {
    base = kHalfPi;
    if (std::signbit(x)) negate = !negate;
    negate = !negate;
  }
  base = std::copysign(base, y);
  if (negate) t = -t;

  const float s = t * t;
  float p = -0.004054058f;
  p = p * s + 0.021861229f;
  p = p * s + -0.055909887f;
  p = p * s + 0.09642004f;
  p = p * s + -0.13908534f;
  p = p * s + 0.19946536f;
  p = p * s + -0.33329856f;
  p = p * s + 0.99999934f;
  return base + t * p;
}

int32_t SecondsToMilliseconds(float seconds) {
  const float milliseconds = seconds * 1000.0f;
  // Out of range (or NaN) the conversion would be undefined: saturate instead.
  if (!(milliseconds > -2147483648.0f)) return milliseconds == milliseconds ? INT32_MIN : 0;
  if (!(milliseconds < 2147483648.0f)) return INT32_MAX;
  return static_cast<int32_t>(milliseconds);
}

float MillisecondsToSeconds(uint32_t milliseconds) { return static_cast<float>(milliseconds) * 0.001f; }

}  // namespace zyn
