#pragma once
// What the wall crawl keeps of the wall under her: the surface its probes average, the point
// she is attached at, the two surface materials, the rotation she turns toward, and the last
// successful attach sweep (its surface, the instance it found and when).
//
//   const zyn::WallCrawlRecord& crawl = player.wallCrawl;
//   if (crawl.attachTime != 0) ... crawl.surfaceNormal

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

struct WallCrawlRecord {
  /// The material slots the upper and lower surface probes fill.
  static constexpr uint32_t kUpperSlot = 0, kLowerSlot = 1;

  Vector3 surfaceNormal = {};
  Vector3 surfacePoint = {};
  Vector3 attachPoint = {};
  uint32_t materials[2] = {};
  /// The frame the step turns her toward (axes side, normal, up; her position).
  Matrix rotationTarget = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  uint8_t keepOrientation = 0;
  /// Scales her body velocity into the attach sweep's prediction.
  float sweepVelocityFactor = 1.0f;
  /// The instance the last successful sweep found ({0, 0}: static collision) and when (game
  /// ms; 0: never).
  InstanceHandle attachInstance = {0, 0};
  uint32_t attachTime = 0;
};

}  // namespace zyn
