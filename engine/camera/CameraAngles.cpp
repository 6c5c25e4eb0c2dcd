/*
 * Wraps, compares and clamps angles in radians, and evaluates the response curves and the running
 * mean that cameras use. The clamp and the signed difference first bring their inputs onto a
 * common turn with the wrap functions, then correct by whole turns. Everything but the move
 * history is a pure function of its arguments.
 */
#include "engine/camera/CameraAngles.h"

#include <cmath>

#include "engine/core/math/Scalar.h"

namespace zyn {

float WrapAngleTwoPiAbs(float a) {
  if (a >= 0.0f) {
    const float turns = a / kTwoPi;
    return (turns - std::floor(turns)) * kTwoPi;
  }
  const float turns = -a / kTwoPi;
  return kTwoPi - (turns - std::floor(turns)) * kTwoPi;
}

float WrapAngleOnce(float a) {
  // One step is enough only within a turn of the range: 14 becomes about 7.72, still above 2pi.
  if (a < 0.0f) return a + kTwoPi;
  if (a >= kTwoPi) return a - kTwoPi;
  return a;
}

float AngleDelta(float a, float b) {
  float d = WrapAngleOnce(a) - WrapAngleOnce(b);
  // Headings 0.1 and 6.2 differ by -6.1 here, and adding a turn gives the short way, about 0.18.
  if (d < -kPi) d += kTwoPi;
  if (d > kPi) d -= kTwoPi;
  return d;
}

float ClampAngleToArc(float v, float lo, float hi, bool keepRange) {
  float value = WrapAngleTwoPiAbs(v);
  const float low = WrapAngleTwoPiAbs(lo);
  float high = WrapAngleTwoPiAbs(hi);
  // An arc across 0 has its high end raised by a turn, and a value below the low end follows, so
  // plain comparisons work.
  if (low > high) high += kTwoPi;
  if (low > value) value += kTwoPi;
  // The tested bound is the middle of the gap outside the arc. For an arc from 1 to 2 it is about
  // 4.64, so 3 goes to 2 and 5 goes to 1.
  if (value > high) value = value < (high + low + kTwoPi) * 0.5f ? high : low;
  value = WrapAngleTwoPiAbs(value);
  if (keepRange) {
    if (value < lo) value += kTwoPi;
    if (value > hi) value -= kTwoPi;
  } else if (value > kPi) {
    value -= kTwoPi;
  }
  return value;
}

float EvalByteCurve16(const uint8_t* table, float x) {
  constexpr int32_t kBytes = 16;
  const float clamped = x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;  // a NaN reads as 0
  const float e = clamped * kBytes;
  const auto i = static_cast<int32_t>(std::floor(e));
  if (i >= kBytes) return table[kBytes - 1] / 255.0f;
  const int32_t j = i + 1 < kBytes ? i + 1 : kBytes - 1;
  // The floor keeps the result on whole steps of 1/255: halfway between bytes 10 and 13 is 11.5,
  // which gives 11/255.
  return std::floor(table[i] + (e - i) * (static_cast<float>(table[j]) - table[i])) / 255.0f;
}

float EvalBezierEase(float x, int32_t curve) {
  // Control values of the three curves; de Casteljau on four points.
  static constexpr float kControls[3][4] = {{0.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.5f, 1.0f}};
  if (curve < 1 || curve > 3) return x;
  const float* c = kControls[curve - 1];
  const float ab = c[0] + (c[1] - c[0]) * x;
  const float bc = c[1] + (c[2] - c[1]) * x;
  const float cd = c[2] + (c[3] - c[2]) * x;
  const float abc = ab + (bc - ab) * x;
  const float bcd = bc + (cd - bc) * x;
  return abc + (bcd - abc) * x;
}

void VelocityHistory::Push(const Vector3& move) {
  entries_[next_] = move;
  next_ = (next_ + 1) % kCapacity;
  if (count_ < kCapacity) ++count_;
  Vector3 sum = {};
  // Slots fill from 0 upward, so the first count_ entries are the valid ones even before the ring
  // is full. Summing afresh avoids the rounding drift of a running total.
  for (int32_t i = 0; i < count_; ++i) sum += entries_[i];
  sum.MulAssign(1.0f / static_cast<float>(count_));
  average_ = sum;
}

}  // namespace zyn
