#pragma once
// The rotation of a replicated instance as three signed 16-bit milliradian numbers, with the
// dead band that keeps a resting object quiet and the reset that puts a large turn across at
// once.
//
//   int16_t stored[3] = {...};            // the rotation dataset's x, y, z
//   bool rotating = false;                // the object's rotating flag
//   const float turned[3] = {0.0f, 0.0f, 0.5f};
//   zyn::RotationChange change = zyn::EncodeRotation(stored, turned, rotating);
//   if (change.kind != 0) dataset.SetExtrapolationState(change.kind);

#include <cstdint>

namespace zyn {

/// Half a turn and a whole turn in milliradians.
inline constexpr int32_t kHalfTurnMilliradians = 3141;
inline constexpr int32_t kTurnMilliradians = 6282;
/// Stored values beyond it are wrapped and sent as a reset.
inline constexpr int32_t kStoredMilliradianLimit = 29626;
/// Squared deltas below it (87 mrad) do not start a rotation.
inline constexpr int64_t kRotationDeadBandSquared = 7569;
/// Squared deltas above it (436 mrad) send a reset.
inline constexpr int64_t kRotationResetSquared = 190096;
/// The extrapolation's update kinds a rotation change asks for.
inline constexpr uint8_t kRotationReset = 1;
inline constexpr uint8_t kRotationStart = 3;

/// The stored value brought into one turn (-3141 .. 3141).
int32_t WrapMilliradians(int32_t stored);
/// The stored value as radians.
float DecodeMilliradians(int16_t stored);

/// What one rotation update did to the stored values.
struct RotationChange {
  bool changed = false;  ///< the stored values moved
  uint8_t kind = 0;      ///< 0, or the update kind to set on the dataset
};

/// Moves `stored` toward the rotation `radians` (x, y, z) as the master's rotation update
/// does; `rotating` is the object's flag, kept between calls.
RotationChange EncodeRotation(int16_t stored[3], const float radians[3], bool& rotating);

}  // namespace zyn
