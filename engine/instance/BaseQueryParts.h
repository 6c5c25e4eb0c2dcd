#pragma once
// What the base query reads from components other subsystems own: the transform's current
// matrix, the animation playing on layer 0, and the game state store's scratch buffer. Until
// they install theirs, the least parts have none of these (the answers are 0).
//
//   zyn::ScopedService<zyn::BaseQueryParts> use(zyn::BaseQueryPartsSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct Matrix;

class BaseQueryParts {
 public:
  virtual ~BaseQueryParts() = default;
  /// The first matrix of the transform component's current array; null without one.
  virtual const Matrix* CurrentTransformMatrix(Instance& instance) = 0;
  /// The animation id playing on layer 0 of the animation component (0 without one).
  virtual uint32_t LayerZeroAnimation(Instance& instance) = 0;
  /// The playback value of that layer, as its 32-bit word (0 without one).
  virtual uint32_t LayerZeroPlayback(Instance& instance) = 0;
  /// The game state store's scratch buffer, made to hold at least `bytes`; null without one.
  virtual void* SaveScratch(uint32_t bytes) = 0;
};

/// The parts in force.
ServiceSlot<BaseQueryParts>& BaseQueryPartsSlot();

}  // namespace zyn
