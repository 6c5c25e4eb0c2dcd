#pragma once
// The stored edge costs of areas, worked out again for the running unit length.
//
//   bfx::RecomputeEdgeCosts(area);   // after the area's centre or cost factor changed

namespace bfx {

struct Area;

/// Gives every edge of the area that has a neighbour, and the neighbour's edge back, the
/// cost between the two centres at the running unit length.
void RecomputeEdgeCosts(Area* area);

}  // namespace bfx
