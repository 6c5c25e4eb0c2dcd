#pragma once
// The walks of a volume over a BSP and the point descent. A walk hands each leaf it reaches
// to the query's receiver: a child cell of the container, a bin of the container's cell, or
// the space outside every cell.
//
//   params.Init(volume, group->GetOrigin(), /*skip=*/true);
//   const bool outside = params.traverse(nodes, nodeCount, params, receiver);
//
// The node arrays are the loaded ones: child fields hold node indices, and the trees were
// checked when the group was created (every node reached once, at most kMaxBspDepth levels).

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/cells/SceneCellContainer.h"

namespace zyn {

bool TraverseBspSphere(const SceneBspNode* nodes, uint32_t count, SceneCellContainer::TraverseParams& params,
                       SceneCellContainer::Receiver& receiver);
bool TraverseBspBox(const SceneBspNode* nodes, uint32_t count, SceneCellContainer::TraverseParams& params,
                    SceneCellContainer::Receiver& receiver);
bool TraverseBspSegment(const SceneBspNode* nodes, uint32_t count, SceneCellContainer::TraverseParams& params,
                        SceneCellContainer::Receiver& receiver);

/// Hands a leaf value to the receiver; sets *reachedOutside where the value says so.
void DeliverBspLeaf(const SceneCellContainer::TraverseParams& params, SceneCellContainer::Receiver& receiver, int32_t value,
                    bool* reachedOutside);

/// The leaf the point (in the tree's frame) descends to: a child cell index, or -1 for none
/// (a negative leaf, or a side whose value -2 puts it outside every cell).
int32_t SceneBspLookup(const SceneBspNode* nodes, uint32_t count, const Vector4& point);

}  // namespace zyn
