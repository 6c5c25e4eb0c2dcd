#pragma once
// What makes an instance an obstacle for the navigation planner: its planner obstacle handle,
// its repulsor and the values a new glue starts with. The collide component makes one for
// its planner obstacle; a portable component embeds one. Its other operations belong to the
// navigation code (the planner obstacles interface of the collision layer).
//
//   zyn::NavAgentGlue glue;                       // idle: no obstacle, no repulsor, key 0xffff
//   zyn::SetNavigationSettingValue(loadedValue);  // navigation, once its settings record loads

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

/// The navigation settings' first value a new glue reads, until a record is loaded.
inline constexpr float kDefaultNavigationSetting = 1.0f;
/// The value (or the default) new glues read.
float NavigationSettingValue();
void SetNavigationSettingValue(float value);

struct NavAgentGlue {
  static constexpr uint32_t kNoObstacle = 0;
  /// Bit of `flags` a new glue clears.
  static constexpr uint32_t kActive = 0x1;
  static constexpr float kInitialRange = 15.0f;
  static constexpr uint32_t kNoKey = 0xffff;
  /// The extent's first lane is this share of the navigation setting; the others a fifth of it.
  static constexpr float kExtentShare = 0.25f;
  static constexpr float kExtentNarrowing = 5.0f;

  /// Idle: bit 0 clear, no obstacle, no repulsor, index -1, range 15, key 0xffff, three zero
  /// words and the extent (x, x / 5, x / 5) with x = 0.25 x the navigation setting.
  NavAgentGlue();

  uint32_t flags = 0;
  uint32_t obstacle = kNoObstacle;  ///< the planner's obstacle handle
  void* repulsor = nullptr;
  int32_t index = -1;
  float range = kInitialRange;
  uint32_t key = kNoKey;
  uint32_t words[3] = {};
  Vector3 extent = {};
};

}  // namespace zyn
