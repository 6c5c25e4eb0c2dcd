#pragma once
// The stick pose of a projectile object that hit something: how it stays turned and where it
// stays stuck, kept in the projectile object's game record and read by its stuck and falling
// state handlers. The projectile object families record it on a hit whose data gives a stick
// axis mode other than -1.
//
//   zyn::RecordStickPose(record.stickPose, transform, segmentMatrix, hit, stickValue, axisMode);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// What a hit tells the stick pose: the hit direction, the stick offset (null: none), the hit
/// part record's three 16-bit offsets (null: no part record) and the segment it struck.
struct StickPoseHit {
  Vector3 direction = {};
  const Vector3* stickOffset = nullptr;
  const int16_t* partOffsets = nullptr;
  int32_t segment = 0;
};

struct ProjectileStickPose {
  float scale[3] = {1.0f, 1.0f, 1.0f};
  Quaternion current = {0.0f, 0.0f, 0.0f, 1.0f};  ///< the transform's rotation at the hit
  Quaternion stick = {0.0f, 0.0f, 0.0f, 1.0f};    ///< the turn the projectile keeps
  const int16_t* partOffsets = nullptr;
  int32_t segment = 0;
  Vector3 stuckPoint = {};
};

/// Axis modes: 0 to 2 turn that row of the transform onto the hit direction, 3 to 5 the row
/// (mode - 3) negated; any other mode keeps the stick turn it had.
inline constexpr int8_t kStickAxisModes = 6;
inline constexpr int8_t kNoStickPose = -1;

/// Records the pose (nothing without a part record or a stick offset): scales from the stick
/// value, the rotations, the part and segment, and the stuck point (the part's offsets through
/// the segment's model matrix, plus the stick offset).
void RecordStickPose(ProjectileStickPose& pose, const Matrix& transform, const Matrix& segmentMatrix,
                     const StickPoseHit& hit, float stickValue, int8_t axisMode);

}  // namespace zyn
