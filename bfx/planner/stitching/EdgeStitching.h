#pragma once
// Pairing the open border edges of the two sides of a seam: every pair of facing edges
// that overlap, lie close enough and each on the outer side of the other is a candidate,
// scored by its overlap less half its gap; the best candidates whose edges are both still
// free get bridges.
//
//   bfx::StitchSeamEdges(*layer, *newTile, newSide, otherSide, reach);

#include <cstdint>

#include "bfx/planner/stitching/SeamEdges.h"
#include "bfx/runtime/containers/Array.h"

namespace bfx {

class NavTile;
class PlannerLayer;

struct StitchCandidate {
  SeamEdge e;
  SeamEdge f;
  float score;
};

/// Whether edges e and f may be bridged, and with what score; `reach` is the tile's stitch reach.
bool ScoreStitch(const SeamEdge& e, const SeamEdge& f, float reach, float* score);
/// Bridges the best pairs of the new tile's side `h` and the other side `i`; the bridges
/// join `tile`'s extra areas.
void StitchSeamEdges(PlannerLayer& layer, NavTile& tile, const Array<SeamEdge>& h, const Array<SeamEdge>& i,
                     float reach);

}  // namespace bfx
