#pragma once
// The world's list of displacement pairs for the frame: two spheres, each a point and a
// radius, that moving characters leave behind for the renderer to push grass and water
// aside with. Nothing draws them yet, so the least list keeps none.
//
//   zyn::GetWorldDisplacementList().AddDisplacementPair(hip, 12.0f, knee, 9.0f);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class WorldDisplacementList {
 public:
  /// Most pairs a frame's list holds; later ones are dropped.
  static constexpr uint32_t kMaxPairs = 150;

  virtual ~WorldDisplacementList() = default;
  /// Appends the pair to the frame's list (dropped once it holds kMaxPairs).
  virtual void AddDisplacementPair(const Vector3& first, float firstRadius, const Vector3& second,
                                   float secondRadius) = 0;
};

class LeastWorldDisplacementList final : public WorldDisplacementList {
 public:
  void AddDisplacementPair(const Vector3&, float, const Vector3&, float) override {}
};

ServiceSlot<WorldDisplacementList>& WorldDisplacementListSlot();
inline WorldDisplacementList& GetWorldDisplacementList() { return WorldDisplacementListSlot().Get(); }

}  // namespace zyn
