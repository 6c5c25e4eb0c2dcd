#pragma once
// The collide settings record of an object's data: the default filter, whether the object
// gets a trigger component and may become a dynamic body, the planner obstacle it offers
// navigation, and the filter presets game code may select.

#include <cstddef>
#include <cstdint>

#include "engine/collision/rays/CollisionFilter.h"
#include "engine/core/Ptr32.h"

namespace zyn {

/// An obstacle offered to the navigation planner: a value with its layer bits; the first
/// three values are a repulsor's. A description used as an obstacle holds the obstacle's
/// penalty, a signed integer, in the third value's word, its layer list after it.
struct CollideObstacleDesc {
  float values[3];
  uint32_t layerBitCount;
  Ptr32<const uint32_t> layerBits;
};
static_assert(sizeof(CollideObstacleDesc) == 20);

struct CollideSettings {
  /// Bits of `flags`.
  static constexpr uint32_t kAddsTrigger = 0x1;
  static constexpr uint32_t kMayBeDynamic = 0x2;
  static constexpr uint32_t kObstacleKeyed = 0x10;

  /// Obstacle modes.
  static constexpr uint8_t kNoObstacle = 0;
  static constexpr uint8_t kShapeObstacle = 1;
  static constexpr uint8_t kRepulsor = 2;

  CollisionFilterWords defaultFilter;
  uint32_t flags;
  uint8_t obstacleMode;
  /// Used (with obstacles[1]) by an instance that may be dynamic but has no rigid body.
  uint8_t alternateMode;
  /// The obstacle's key when kObstacleKeyed is set.
  uint16_t obstacleKey;
  CollideObstacleDesc obstacles[2];
  uint32_t presetCount;
  Ptr32<const CollisionFilterWords> presets;
};
static_assert(sizeof(CollideSettings) == 68);
static_assert(offsetof(CollideSettings, flags) == 12 && offsetof(CollideSettings, obstacleMode) == 16);
static_assert(offsetof(CollideSettings, obstacles) == 20 && offsetof(CollideSettings, presetCount) == 60);

}  // namespace zyn
