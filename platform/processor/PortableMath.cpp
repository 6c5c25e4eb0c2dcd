#include "platform/processor/PortableMath.h"

#include <cmath>
#include <cstdint>

namespace zyn {
namespace {

// pi/2 in three parts of 33 bits or fewer, so that k times the first two is exact for any
// k below 2^20 and the reduced angle keeps about 80 bits of pi.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiMiddle = 6.07710050630396597660e-11;
constexpr double kHalfPiLow = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
/// Quarter turns that the three-part reduction takes exactly.
constexpr double kLargestExactQuarterTurns = 1048576.0;
constexpr double kTurn = 6.28318530717958647693e+00;

constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kInverseLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 7.07106781186547524401e-01;
/// exp of more than this overflows a float; below the least, it is below half its least
/// subnormal.
constexpr double kLargestFloatExponent = 88.72283935546875;
constexpr double kLeastFloatExponent = -103.97208404541015625;

/// Taylor coefficients 1/(2n+1)! and 1/(2n)!, for |r| <= pi/4 (error below 1e-16).
constexpr double kSinTerms[] = {-1.0 / 6.0,          1.0 / 120.0,          -1.0 / 5040.0,
                                1.0 / 362880.0,      -1.0 / 39916800.0,    1.0 / 6227020800.0,
                                -1.0 / 1307674368000.0};
constexpr double kCosTerms[] = {-1.0 / 2.0,          1.0 / 24.0,           -1.0 / 720.0,
                                1.0 / 40320.0,       -1.0 / 3628800.0,     1.0 / 479001600.0,
                                -1.0 / 87178291200.0, 1.0 / 20922789888000.0};

double SinPolynomial(double r) {
  const double r2 = r * r;
  double p = kSinTerms[6];
  for (int i = 5; i >= 0; --i) p = p * r2 + kSinTerms[i];
  return r + r * r2 * p;
}

double CosPolynomial(double r) {
  const double r2 = r * r;
  double p = kCosTerms[7];
  for (int i = 6; i >= 0; --i) p = p * r2 + kCosTerms[i];
  return 1.0 + r2 * p;
}

/// x = quarterTurns * pi/2 + *remainder, |*remainder| <= pi/4; quarterTurns modulo 4.
int ReduceQuarterTurns(double x, double* remainder) {
  if (std::fabs(x) * kTwoOverPi >= kLargestExactQuarterTurns) {
    // Angles this large carry no fraction of a turn in a float; fmod is exact, so the
    // answer is at least the same everywhere.
    x = std::fmod(x, kTurn);
  }
  const double k = std::nearbyint(x * kTwoOverPi);
  *remainder = ((x - k * kHalfPiHigh) - k * kHalfPiMiddle) - k * kHalfPiLow;
  return static_cast<int>(static_cast<int64_t>(k) & 3);
}

/// sin (cosine == false) or cos of a finite x.
double SinOrCos(double x, bool cosine) {
  double r;
  const int quarter = (ReduceQuarterTurns(x, &r) + (cosine ? 1 : 0)) & 3;
  switch (quarter) {
    case 0: return SinPolynomial(r);
    case 1: return CosPolynomial(r);
    case 2: return -SinPolynomial(r);
    default: return -CosPolynomial(r);
  }
}

/// ln x for a finite x > 0: x = m 2^e with sqrt(1/2) <= m < sqrt(2), and
/// ln m = 2 atanh(s), s = (m - 1) / (m + 1), |s| < 0.1716, by its odd series.
double LogPositive(double x) {
  int exponent;
  double m = std::frexp(x, &exponent);
  if (m < kSqrtHalf) {
    m *= 2.0;
    --exponent;
  }
  const double s = (m - 1.0) / (m + 1.0);
  const double s2 = s * s;
  constexpr int kLastOddPower = 25;
  double series = 1.0 / kLastOddPower;
  for (int n = kLastOddPower - 2; n >= 1; n -= 2) series = series * s2 + 1.0 / n;
  const double e = exponent;
  return (e * kLn2High + 2.0 * s * series) + e * kLn2Low;
}

/// e^t for |t| within a float's range, by e^t = 2^k e^r, |r| <= ln2 / 2.
double ExpInRange(double t) {
  const double k = std::nearbyint(t * kInverseLn2);
  const double r = (t - k * kLn2High) - k * kLn2Low;
  constexpr int kLastPower = 13;
  double p = 1.0;
  for (int n = kLastPower; n >= 1; --n) p = 1.0 + p * r / n;
  return std::ldexp(p, static_cast<int>(k));
}

bool IsOddInteger(float y) {
  // Floats of 2^24 and above are all even.
  return std::fabs(y) < 16777216.0f && std::fmod(y, 2.0f) != 0.0f && std::trunc(y) == y;
}

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0.0f) return x;  // keeps the sign of -0
  return static_cast<float>(SinOrCos(x, false));
}

float Cos(float x) {
  if (!std::isfinite(x)) return x - x;
  return static_cast<float>(SinOrCos(x, true));
}

float NaturalLog(float x) {
  if (std::isnan(x) || x == INFINITY) return x;
  if (x == 0.0f) return -INFINITY;
  if (x < 0.0f) return NAN;
  return static_cast<float>(LogPositive(x));
}

float Pow(float x, float y) {
  if (y == 0.0f || x == 1.0f) return 1.0f;
  if (std::isnan(x) || std::isnan(y)) return NAN;
  const bool integral = std::trunc(y) == y;
  const bool odd = IsOddInteger(y);
  if (x < 0.0f && !integral && std::isfinite(x) && std::isfinite(y)) return NAN;
  const float negative = (std::signbit(x) && odd) ? -1.0f : 1.0f;
  const float base = std::fabs(x);
  if (std::isinf(y)) {
    if (base == 1.0f) return 1.0f;
    return (base < 1.0f) == (y < 0.0f) ? INFINITY : 0.0f;
  }
  if (base == 0.0f) return negative * (y < 0.0f ? INFINITY : 0.0f);
  if (std::isinf(base)) return negative * (y < 0.0f ? 0.0f : INFINITY);
  const double t = static_cast<double>(y) * LogPositive(base);
  if (t > kLargestFloatExponent) return negative * INFINITY;
  if (t < kLeastFloatExponent) return negative * 0.0f;
  return negative * static_cast<float>(ExpInRange(t));
}

}  // namespace zyn
