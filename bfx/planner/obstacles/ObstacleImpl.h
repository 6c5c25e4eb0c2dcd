#pragma once
// What every dynamic obstacle of a space's planner keeps: its planner, its number in the
// planner's obstacle registry, its serial, its place in the registry's list, the parameter
// block it was made with and the layers it is cut into. The box obstacle derives from it.
//
//   registry.RegisterObstacle(obstacle);        // obstacle->id from AllocateObstacleNumber

#include <cstdint>

#include "bfx/runtime/handles/HandleTargetBase.h"

namespace bfx {

class Planner;

/// The parameter block an obstacle is made with, kept whole.
struct ObstacleDat {
  /// Bit i: cut the obstacle into planner layer i.
  uint32_t m_layers = 0;
  /// The cost multiplier of the covered areas.
  float m_penaltyMult = 1.0f;
  /// ORed into the owner mask of the covered areas (bits 0-15 count).
  uint32_t m_mask = 0;
  /// Kept with the obstacle, not read by the planner.
  uint32_t carriedWords[5] = {};
};
static_assert(sizeof(ObstacleDat) == 32, "eight words");

class ObstacleImpl : public HandleTargetBase {
 public:
  ObstacleImpl(Planner* planner, int32_t number, int32_t obstacleSerial, const ObstacleDat& obstacleParams)
      : owner(planner), id(number), serial(obstacleSerial), params(obstacleParams) {}
  ~ObstacleImpl() override = default;

  Planner* owner;
  /// 1..4095: the obstacle's number in its planner's registry.
  int32_t id;
  /// The planner instance's obstacle counter when the obstacle was asked for.
  int32_t serial;
  /// The registry's list, newest first.
  ObstacleImpl* next = nullptr;
  ObstacleImpl* previous = nullptr;
  ObstacleDat params;
  /// Bit i set while the obstacle is cut into layer i.
  uint32_t insertedLayers = 0;
};

}  // namespace bfx
