#pragma once
// Placing by a cell's bin grid where the cell has no BSP over its bins: a volume goes to
// every bin its bounding sphere's axis box reaches, the edge bins taking what lies beyond
// the cell on their side (as a BSP's outer half-spaces do).

#include "engine/scene/cells/SceneCellContainer.h"

namespace zyn {

class SceneCell;

/// Reports to the receiver each bin of the cell's grid that the sphere (world space)
/// reaches, and lowers *nearest to the distance the sphere may move before it reaches or
/// leaves another bin. The cell has bounds and more than one bin.
void VisitGridBins(const SceneCell& cell, const Vector4& centre, float radius, SceneCellContainer::Receiver& receiver,
                   float* nearest);

}  // namespace zyn
