#pragma once
// After stitching, an area whose border vertices found no partner takes its own shape back
// from the one plain piece vertex insertion gave it, each run of open border edges
// collapsing into its first edge.
//
//   for (bfx::Area* area : seamAreas) bfx::FoldBackArea(area);

namespace bfx {

struct Area;

/// Folds the area back when it has one piece, in no obstacle, that either has the area's
/// edge count or differs from it only in open border edges without neighbour along the
/// area's single open border edge; otherwise nothing changes.
void FoldBackArea(Area* area);

}  // namespace bfx
