#pragma once
// The readable form of a planner mesh, as the packer reads it from data/navigation/*.nav.txt
// and as tests build fixtures: tiles, each one chunk of one layer, made of convex areas in
// world coordinates. Vertices run counter-clockwise seen from above; two areas are
// neighbours where one lists an edge the other lists the other way round.

#include <cstdint>
#include <string>
#include <vector>

#include "bfx/runtime/geometry/Vec3.h"
#include "tools/packer/navigation/NavVolumeWriter.h"

namespace packer {

struct NavAreaSource {
  std::vector<bfx::Vec3> vertices;
  uint32_t costFactor = 1;        // 1..15; 1 plain ground
  uint32_t raisedCostFactor = 1;  // 1..15, for requests whose block mask meets the owner mask
  uint32_t flags = 0;             // area flags: only requests allowing one of them may enter
  uint32_t ownerMask = 0;         // 16 bits
  bool restricted = false;        // impassable for requests whose block mask meets the owner mask
  bool border = false;            // a border area even without an edge on the tile's border
  bool tilt = false;              // the tilt mark: movers that keep upright tilt to its slope
};

struct NavTileSource {
  int32_t layer = 0;
  float unitLength = 200.0f;  // world units per unit length, for the stored costs
  float layerParameters[3] = {0.0f, 0.0f, 0.0f};
  std::vector<NavAreaSource> areas;
};

struct NavMeshSource {
  std::vector<NavTileSource> tiles;
  /// The flight volumes, written as one volume chunk beside the mesh when there are any.
  std::vector<NavVolumeSetSource> volumeSets;
};

/// Reads a *.nav.txt source. Lines:
///   tile layer L [unit U] [clearance C] [parameters P Q]     opens a tile
///   area [ATTRIBUTES] x,y,z x,y,z x,y,z ...                  one convex area
///   volume set S box x,y,z x,y,z [mask N]                    a flight volume (a box by its corners)
///                                                            in volume set S (0 first, each set
///                                                            named in order); touching boxes of
///                                                            one set get portals
///   grid X Y Z COLUMNS ROWS CELL [ATTRIBUTES] [holes C,R ...] square cells of side CELL from
///                                                            (X, Y) at height Z, a cell (column C,
///                                                            row R, from 0) left out per hole
/// ATTRIBUTES: cost F, raised F, flags N, owner N, restricted, border, tilt (numbers decimal or 0x hex).
/// False with "name:line: problem" in `error`.
bool ParseNavMeshSource(const std::string& text, const std::string& name, NavMeshSource* mesh, std::string* error);

}  // namespace packer
