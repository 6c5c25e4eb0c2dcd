/*
 * Fills a stick pose from the transform, the struck segment's matrix and the hit, combining the
 * turn onto the hit direction with the current rotation.
 */
#include "game/components/projectiles/ProjectileStickPose.h"

namespace zyn {

void RecordStickPose(ProjectileStickPose& pose, const Matrix& transform, const Matrix& segmentMatrix,
                     const StickPoseHit& hit, float stickValue, int8_t axisMode) {
  // Checked before the first write, so a refused hit leaves the earlier pose whole.
  if (hit.partOffsets == nullptr || hit.stickOffset == nullptr) return;
  pose.scale[0] = pose.scale[1] = stickValue;
  pose.scale[2] = 1.0f;
  QuaternionFromMatrix(&pose.current, transform);
  if (axisMode >= 0 && axisMode < kStickAxisModes) {
    // Mode 4, for example, gives row 1 with sign -1.
    const int row = axisMode % 3;
    const float sign = axisMode < 3 ? 1.0f : -1.0f;
    const Vector3 axis = {sign * transform.m[row][0], sign * transform.m[row][1], sign * transform.m[row][2], 0.0f};
    pose.stick.FromTwoVectors(axis, hit.direction);
  }
  float turned[4];
  QuaternionMultiplyUnaligned(turned, pose.stick, pose.current);
  pose.stick = {turned[0], turned[1], turned[2], turned[3]};
  // Only the pointer is kept, so the offsets must outlive the pose's use of them.
  pose.partOffsets = hit.partOffsets;
  pose.segment = hit.segment;
  const Vector3 local = {static_cast<float>(hit.partOffsets[0]), static_cast<float>(hit.partOffsets[1]),
                         static_cast<float>(hit.partOffsets[2]), 0.0f};
  const Vector3 placed = TransformPoint(local, segmentMatrix);
  pose.stuckPoint = {placed.x + hit.stickOffset->x, placed.y + hit.stickOffset->y, placed.z + hit.stickOffset->z, 0.0f};
}

}  // namespace zyn
