#pragma once
// The middleware's scalar rules: the one near-zero length, the "no result" distance, and
// the small clamps, draws and limits every geometry routine shares.
//
//   if (length < bfx::kEpsilon) return bfx::Vec3{};
//   float a = bfx::Clamp(x, -1.0f, 1.0f);

#include <cfloat>
#include <cstdint>

namespace bfx {

/// Every near-zero test: 2^-63.
inline constexpr float kEpsilon = 1.0842021724855044e-19f;
/// The distance that stands for "no result".
inline constexpr float kMaxFloat = FLT_MAX;

/// lo when lo > x, else min(x, hi).
inline float Clamp(float x, float lo, float hi) { return lo > x ? lo : (x < hi ? x : hi); }
inline float Min4(float a, float b, float c, float d) {
  const float ab = a < b ? a : b;
  const float cd = c < d ? c : d;
  return ab < cd ? ab : cd;
}
/// The larger of two floats (a when a - b >= 0).
inline float MaxFloat(float a, float b) { return a - b >= 0.0f ? a : b; }
/// The smaller of two floats (b when a - b >= 0).
inline float MinFloat(float a, float b) { return a - b >= 0.0f ? b : a; }
/// a + r / 32767 (b - a) for a draw r of the project's 15-bit generator (the calling thread's).
float RandomRange(float a, float b);
/// The next value of a mover's 16-bit sequence: (6532 - 12271 seed) modulo 65536.
inline uint32_t NextRandom16(uint32_t seed) { return (6532u - 12271u * seed) & 0xFFFFu; }
/// b / c when c > epsilon and a > b / c; otherwise a.
inline float LimitByRate(float a, float b, float c) { return c > kEpsilon && a > b / c ? b / c : a; }

}  // namespace bfx
