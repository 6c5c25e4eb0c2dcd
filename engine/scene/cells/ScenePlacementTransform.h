#pragma once
// How an object is placed in a cell: the effective matrix (the placement matrix, or the
// scaled one of a terrain-group entry's second record) and the placement matrix, with the
// scale when there is one.
//
//   const zyn::ScenePlacementTransform transform = zyn::ScenePlacementTransform::FromTerrainGroupEntry(entry);
//   cell->AddPlacement(placement, &transform, group);

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/cells/CellGroupData.h"

namespace zyn {

struct ScenePlacementTransform {
  Matrix effective;
  Matrix placement;
  Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
  bool hasScale = false;

  /// The transform a terrain-group entry gives the placements that use it.
  static ScenePlacementTransform FromTerrainGroupEntry(const SceneTerrainGroupEntry& entry);
};

}  // namespace zyn
