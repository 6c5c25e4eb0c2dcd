#pragma once
// A ray cast from a bone (or marker) of an instance: set up in the bone's space, taken into the
// world through its frame, and cast against the game's collision world ignoring the instance.
// Light effects place their light where the ray from their marker meets the world.
//
//   const zyn::BoneRay ray = zyn::SetUpBoneRay(markerFrame, range, {0, 0, -1, 0}, false);
//   const zyn::Vector3 lit = zyn::CastBoneRay(ray, owner);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct BoneRay {
  /// Collision masks and query types of the short and the ordinary reach.
  static constexpr uint32_t kShortMask = 3;
  static constexpr uint32_t kLongMask = 0x442411C3;
  static constexpr uint32_t kShortType = 1;
  static constexpr uint32_t kLongType = 31;

  Vector3 start = {};
  Vector3 end = {};
  uint32_t mask = kLongMask;
  uint32_t type = kLongType;
};

/// From the bone frame's origin to `scale` x `direction` taken through the frame.
BoneRay SetUpBoneRay(const Matrix& boneFrame, float scale, const Vector3& direction, bool shortRange);
/// The first hit of the ray ignoring `ignore`, else the ray's end.
Vector3 CastBoneRay(const BoneRay& ray, Instance* ignore);

}  // namespace zyn
