#pragma once
// Sine, cosine, power, logarithm and the reciprocal-square-root estimate, with results that
// are the same bits on every x86-64 CPU.
//
// The C library picks its sin, cos, pow, exp and log at load time by CPU feature (FMA,
// AVX2), and the paths can round differently in the last bit; a simulation stepped on two
// machines would drift apart from the first such step. These evaluate in double precision
// with a fixed order of plain operations (the build never contracts them into FMAs), so the
// float they return is the correctly rounded value in all but the rarest cases, and always
// the same value.
//
// The processor's estimate instruction for 1/sqrt is no better: each make of processor
// defines its own bits (an AMD and an Intel processor differ), so the estimate is made here.
//
//   const float s = zyn::Sin(angle), c = zyn::Cos(angle);
//   const float keep = zyn::Pow(1.0f - damping, dt);
//   const float inverse = zyn::InverseSqrtEstimate(lengthSquared);   // 12 bits, never above

#include <cmath>
#include <cstdint>
#include <cstring>

namespace zyn {

/// The mantissa bits an estimate keeps: 12, so its relative error is below 2^-12, inside the
/// processor instruction's bound of 1.5 * 2^-12.
inline constexpr uint32_t kEstimateBitsMask = 0xfffff800u;

/// 1/sqrt(s) cut to the estimate's 12 bits: never above the exact value, so a vector scaled
/// by it is never longer than 1. Infinite at 0, NaN below it, as the instruction.
inline float InverseSqrtEstimate(float s) {
  const float exact = 1.0f / std::sqrt(s);
  uint32_t bits;
  std::memcpy(&bits, &exact, sizeof bits);
  bits &= kEstimateBitsMask;
  float estimate;
  std::memcpy(&estimate, &bits, sizeof estimate);
  return estimate;
}

/// sin(x); NaN for an infinite or NaN x.
float Sin(float x);
/// cos(x); NaN for an infinite or NaN x.
float Cos(float x);
/// x raised to y, with the C library's results for zeros, infinities, NaNs and negative
/// bases (an integral y keeps the sign of an odd power; any other y gives NaN).
float Pow(float x, float y);
/// The natural logarithm: -infinity at zero, NaN below it.
float NaturalLog(float x);

}  // namespace zyn
