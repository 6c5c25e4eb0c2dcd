#pragma once
// The matrix step that makes an attached instance follow its parent: the whole pose moves
// rigidly so that the child's own segment lands on the parent's segment.
//
//   zyn::Matrix target = parentSegmentWorld;                   // offset already applied
//   zyn::DropParentRotationAxes(&target, attachFlags);
//   zyn::ApplyAttachmentCorrection(pose, boneCount, &ownSegment, target);

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

/// Attach flag: multiply the parent segment by the stored offset.
inline constexpr uint8_t kAttachApplyOffset = 0x1;
/// Attach flags: drop the parent segment's rotation about x, y, z.
inline constexpr uint8_t kAttachDropRotationX = 0x2;
inline constexpr uint8_t kAttachDropRotationY = 0x4;
inline constexpr uint8_t kAttachDropRotationZ = 0x8;

/// Rotation rows closer than this (squared length of the row difference) count as equal.
inline constexpr float kAttachRotationTolerance = 0.0000005f;
/// Translation rows closer than this (squared length) count as equal.
inline constexpr float kAttachTranslationTolerance = 0.0001f;

/// With any drop bit: the rotation of `target` becomes its order-21 Euler angles with the
/// dropped axes zeroed; the translation row is kept. Nothing without drop bits.
void DropParentRotationAxes(Matrix* target, uint8_t attachFlags);
/// True when every rotation row and the translation row of `own` lie within the tolerances
/// of those of `target`.
bool SegmentsCoincide(const Matrix& own, const Matrix& target);
/// Every one of the `count` pose matrices becomes pose[i] x inverse(own) x target, unless
/// the segments already coincide. Without an own segment (null) or with one that has no
/// inverse, the pose stays as it is: an attachment never writes invalid matrices.
/// Returns true when the pose moved.
bool ApplyAttachmentCorrection(Matrix* pose, uint32_t count, const Matrix* own, const Matrix& target);

}  // namespace zyn
