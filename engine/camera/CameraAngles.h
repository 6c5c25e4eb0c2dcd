#pragma once
// The angle arithmetic the exploration and aim cameras share: wraps into one turn, the signed
// difference of two headings, clamping an angle into an arc that may cross 0, the sixteen-
// byte response curves and the three Bezier easings of the follow camera.
//
//   float yaw = zyn::ClampAngleToArc(wanted, lo, hi, true);   // stays on lo's turn
//   float turn = zyn::AngleDelta(heading, yaw);                // (-pi, pi]
//   float k = zyn::EvalByteCurve16(resistanceCurve, pushed / range);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// a in [0, 2pi): the fractional turn of a, or 2pi minus that of -a for a negative a.
float WrapAngleTwoPiAbs(float a);
/// One step into [0, 2pi): +2pi below 0, -2pi at 2pi or above.
float WrapAngleOnce(float a);
/// a - b with both moved once into [0, 2pi), then moved once into [-pi, pi].
float AngleDelta(float a, float b);
/// v clamped into the arc from lo to hi (counter-clockwise, possibly across 0): a value
/// outside goes to the nearer end. With keepRange the result lies on the turn of the given
/// limits (between lo and hi as given); without it, in (-pi, pi].
float ClampAngleToArc(float v, float lo, float hi, bool keepRange);

/// A sixteen-byte response curve at x in [0, 1] (result 0..1): e = 16 x, linear between
/// bytes floor(e) and the next; x = 1 gives the last byte.
float EvalByteCurve16(const uint8_t* table, float x);

/// The follow camera's easings of x in [0, 1]: curve 1 ease in, 2 ease out, 3 ease in and
/// out (cubic Beziers evaluated by de Casteljau); any other curve gives x.
float EvalBezierEase(float x, int32_t curve);

/// The last 20 moves of a followed point and their running mean over the filled entries.
class VelocityHistory {
 public:
  static constexpr int32_t kCapacity = 20;

  /// Stores a move, overwriting the oldest once full, and refreshes the mean.
  void Push(const Vector3& move);
  /// The mean of the first min(count + 1, capacity) entries, four lanes.
  const Vector3& Average() const { return average_; }
  void Clear() { *this = VelocityHistory(); }

 private:
  Vector3 entries_[kCapacity] = {};
  int32_t count_ = 0;
  int32_t next_ = 0;
  Vector3 average_ = {};
};

}  // namespace zyn
