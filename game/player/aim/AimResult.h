#pragma once
// The answer of the weapon aim's query along the camera's view: where the ray started and
// ended, what it hit and how far away. The aim query element owns the record; the aim's
// readers copy what they need within the frame.
//
//   const zyn::AimResult* result = aim.QueryAim(-1, -1.0f);
//   if (result != nullptr && result->hit) distance = result->distance;

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"

namespace zyn {

struct AimResult {
  /// Hit kinds.
  static constexpr int32_t kHitPrimitive = 1;  ///< a collision primitive
  static constexpr int32_t kHitPart = 2;       ///< a part of an instance

  uint8_t hit = 0;              ///< the ray hit something
  Vector3 origin = {};          ///< where the ray started
  Vector3 endPoint = {};        ///< where it ends (its full length)
  Vector3 hitPoint = {};        ///< where it hit
  int32_t hitKind = 0;
  const void* primitive = nullptr;  ///< the hit primitive's info, null for none
  const void* hitRecord = nullptr;  ///< the instance part's record chain, null for none
  float distance = 0.0f;
  InstanceHandle hitInstance{0, 0};
};

}  // namespace zyn
