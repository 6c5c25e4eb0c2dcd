#pragma once
// The spheres a moving player leaves in the frame's displacement pairs: a local
// player one pair per bone of her displacement chains (bone and parent, each sized by how
// fast it moved), any other player one upright pair through her drawable's bounds.
//
//   zyn::DisplacementBones bones{skeleton.GetBones(), count, transform->current, transform->previous};
//   zyn::EmitDisplacementChains(chains, bones, frameStep);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct BoneWeightRange;
struct SkeletonSegment;

/// The object data's bone-weight range list that names a player's displacement chains.
inline constexpr uint8_t kDisplacementChainList = 10;

/// 20 x sqrt(min(1, speed / 300)), the speed being the distance between the points over the
/// frame step: 20 for a point that moved 300 units or more in a frame step, 0 for a still one
/// (and for a frame step that is not above 0).
float DisplacementRadius(const Vector3& current, const Vector3& previous, float frameStep);

/// The bones of a posed skeleton: their records (parents) and this frame's and last frame's
/// matrices, `count` of each.
struct DisplacementBones {
  const SkeletonSegment* bones;
  uint32_t count;
  const Matrix* current;
  const Matrix* previous;
};

/// For each chain of the list with a non-zero weight (the walk ends at a chain whose first
/// bone is not a bone), each bone from its first to its last that has a parent adds the pair
/// (parent, bone) with their radii times the weight.
void EmitDisplacementChains(const BoneWeightRange* chains, const DisplacementBones& bones, float frameStep);

}  // namespace zyn
