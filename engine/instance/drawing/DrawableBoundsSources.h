#pragma once
// Where a static object's drawable takes its box before it falls back to its bone boxes:
// the physics proxy attached to the instance and the instance's collision geometries, both
// kept by subsystems above the instance layer. Until the game installs its own
// (game/physics/GameDrawableBounds.h), the least one knows neither.
//
//   zyn::Vector3 minimum, maximum;
//   if (zyn::DrawableBoundsSourcesSlot().Get().ProxyBounds(*crate, minimum, maximum)) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class DrawableBoundsSources {
 public:
  virtual ~DrawableBoundsSources() = default;
  /// The world box of the physics proxy attached to the instance; false without one.
  virtual bool ProxyBounds(Instance& instance, Vector3& minimum, Vector3& maximum) = 0;
  /// The world box over the instance's collision geometries; false without any.
  virtual bool CollisionBounds(Instance& instance, Vector3& minimum, Vector3& maximum) = 0;
};
ServiceSlot<DrawableBoundsSources>& DrawableBoundsSourcesSlot();

}  // namespace zyn
