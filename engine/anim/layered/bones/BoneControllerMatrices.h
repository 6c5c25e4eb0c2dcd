#pragma once
// Layer 0's bone matrices with its active bone controllers applied: bones without controllers
// build as without them; a bone with controllers starts from its pose rotation, each
// controller changes the matrix or the pose parts in list order, and the result bits they
// leave say which of the parent's rotation, the pose scale and the parent's frame for the
// translation still apply.
//
//   matrices[0] = root;
//   zyn::BuildControlledBoneMatrices(layer, pose, matrices.data());

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/math/Matrix.h"

namespace zyn {

class AnimLayer;

/// Builds matrices[1 .. bones] of the layer's skeleton from `pose` (matrices[0] is the root).
void BuildControlledBoneMatrices(AnimLayer& layer, const AnimBoneTransform* pose, Matrix* matrices);

}  // namespace zyn
