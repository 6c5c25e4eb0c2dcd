#pragma once
// The displacement spheres a player leaves for the renderer each frame: a local player's
// chains of bones, a remote one's upright box, each sphere as large as its point moved fast.
//
//   const float r = zyn::DisplacementRadius(now, before, frameStep);   // 0 still, 20 at 300+
//   player.EmitDisplacementSpheres(player.controlKind == zyn::Player::kControlLocal);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// One chain of her object data's displacement list: the bones from `firstBone` to
/// `lastBone` each joined to its parent, the radii scaled by `weight`. A first bone of -1
/// ends the list.
struct DisplacementChain {
  float weight;
  int32_t firstBone;
  int32_t lastBone;
};
static_assert(sizeof(DisplacementChain) == 12);

/// The largest radius, reached at kDisplacementFullSpeed units a frame step.
inline constexpr float kDisplacementMaxRadius = 20.0f;
inline constexpr float kDisplacementFullSpeed = 300.0f;

/// 20 x sqrt(min(1, speed / 300)), the speed being the distance between the points over the
/// frame step; 0 when no time passed (a step of 0 or less).
float DisplacementRadius(const Vector3& current, const Vector3& previous, float frameStep);

}  // namespace zyn
