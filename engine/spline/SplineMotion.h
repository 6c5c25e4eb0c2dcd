#pragma once
// The path a placement rides (its path data, which the placement record points to): a matrix
// that receives the rotation channel's value, three optional channels (position, rotation and
// a third vector) with their play states, and the path's authored play settings. The play
// states and the channels' loop modes are written at run time: the record is the placement's
// own.
//
//   zyn::SplineMotion& motion = *zyn::SplineMotionOf(placement);
//   motion.SetTime(12.0f);
//   zyn::Vector3 at = motion.GetPosition();

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/spline/SplineCurve.h"

namespace zyn {

struct IntroRecord;

/// A channel's play state: its current time (frames) and key index.
struct SplineChannelState {
  float time;
  uint32_t key;
};
static_assert(sizeof(SplineChannelState) == 8);

/// Loop modes of a channel (the low three bits of its header's flags byte).
inline constexpr uint8_t kSplineLoopModeBits = 0x07;
inline constexpr uint8_t kSplinePlayOnce = 1;
inline constexpr uint8_t kSplineLoop = 2;
inline constexpr uint8_t kSplineCounted = 4;

struct SplineMotion {
  /// The path word: its kind in the low four bits (1, 2, 4, 8: play with loop mode 1 to 4),
  /// and three settings bits.
  static constexpr uint32_t kPathKindBits = 0x0F;
  static constexpr uint32_t kPathReverse = 0x10;
  static constexpr uint32_t kPathTargetFrame = 0x20;
  static constexpr uint32_t kPathClip = 0x40;
  /// Number of channels, in their order: position, rotation, third vector.
  static constexpr uint32_t kChannels = 3;

  float matrix[16];  ///< receives the rotation channel's value
  Ptr32<const VectorCurve> position;
  Ptr32<const RotationCurve> rotation;
  Ptr32<const VectorCurve> third;
  SplineChannelState states[kChannels];
  uint32_t pathWord;
  int16_t targetFrame;
  int16_t clipStart;
  int16_t clipEnd;
  int16_t reserved;

  /// Sets every present channel's time (clamped to [0, its end]) and key index.
  void SetTime(float time);
  /// Advances every present channel by the step with its own loop mode; true when one ended.
  bool Advance(float step);
  /// Whether the first present channel (position, rotation, third) is at time 0 / its end;
  /// false without channels.
  bool IsAtStart() const;
  bool IsAtEnd() const;
  /// The integer part of the first present channel's current time / end time (0 without).
  int32_t CurrentFrame() const;
  int32_t LastFrame() const;
  /// The position channel at its current time and its derivative; zero without it (the
  /// tangent is zero at the last key).
  Vector3 GetPosition() const;
  Vector3 GetPositionTangent() const;
  /// The rotation channel at its current time; identity without it.
  Quaternion GetRotation() const;
  /// The third channel at its current time; false without it.
  bool GetThird(Vector3& out) const;
  /// Clears every present channel's loop mode, then sets it (0: leaves it clear).
  void SetLoopMode(uint8_t mode);
  /// Puts the rotation channel's value in the matrix (zero translation); false without it.
  bool ApplyRotation();
  /// Drops channels that fail their curve checks (they count as absent from then on).
  /// Answers how many were dropped.
  uint32_t DropBrokenChannels();
};
static_assert(offsetof(SplineMotion, position) == 64 && offsetof(SplineMotion, rotation) == 68);
static_assert(offsetof(SplineMotion, third) == 72 && offsetof(SplineMotion, states) == 76);
static_assert(offsetof(SplineMotion, pathWord) == 100 && offsetof(SplineMotion, targetFrame) == 104);
static_assert(sizeof(SplineMotion) == 112, "loaded path data");

/// The path data of a placement, or null when it has none.
SplineMotion* SplineMotionOf(const IntroRecord* placement);

}  // namespace zyn
