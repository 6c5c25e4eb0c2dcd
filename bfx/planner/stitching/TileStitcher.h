#pragma once
// Joining a tile just added to a layer to the tiles around it: the border areas on either
// side of the seam take each other's border vertices, facing edges are bridged, unpaired
// vertices fold away; obstacles on the seam or over the tile are lifted first and cut in
// again after, links on the seam detached and attached again.
//
//   layer->AddTile(chunk, placement);   // stitches the tile as its last step

namespace bfx {

class NavTile;
class PlannerLayer;

/// How far across a seam the tile's border reaches: two unit lengths, or five times its
/// chunk's word at 20 when that is more.
float StitchReach(const NavTile& tile);
/// Stitches the tile, already in its slot and in the layer's tile index, to its neighbours.
void StitchTile(PlannerLayer& layer, NavTile& tile);

}  // namespace bfx
