#pragma once
// Writes a cell group's loaded data from its readable source: the group record and header,
// the name table (cell names as an implicit search tree, then external references), the
// top-level BSP (built over the top-level cells' boxes unless given), and per cell its
// header, static portals with their vertex runs, linked cells with their link records,
// occluders and occluder polygons; and the group's light probes.
//
//   packer::CellGroupSource harbour{.name = "harbour"};
//   harbour.cells.push_back({.name = "quay", .id = 101, .centre = {0, 0, 5}, .halfExtent = {20, 20, 5}});
//   harbour.cells[0].portals.push_back({.vertices = {...}, .targetCell = 1});
//   packer::ByteLayout data = packer::LayOutCellGroup(harbour);   // the record at offset 0

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/units/LightProbeWriter.h"

namespace packer {

struct CellGroupPortalSource {
  /// Wound so that (v1 - v0) x (v2 - v1) points to the side it is looked through from.
  std::vector<std::array<float, 3>> vertices = {};
  /// A cell of this group, or -1 with `externalTarget` set.
  int32_t targetCell = -1;
  /// "group:?cell" of a cell in another group.
  std::string externalTarget = {};
};

/// An occluder: a convex polygon (its plane and its vertices wound counter-clockwise round
/// the plane's normal), a set of polygons (one
/// plane per part, the vertices and the edges between them) or a convex hull (its face
/// planes, vertices and edges; the writer adds each vertex's edge list). Planes point out of
/// the shape; the writer turns each edge to run counter-clockwise around its left face.
struct CellGroupOccluderSource {
  uint16_t id = 0;
  std::vector<std::array<float, 4>> planes = {};
  std::vector<std::array<float, 3>> points = {};
  bool enabled = true;
  uint8_t kind = 0;  ///< zyn::SceneOccluderData's shape kinds
  bool subcell = false;
  /// from, to, left face, right face (0xFFFF: none, on a polygon set's outline).
  std::vector<std::array<uint16_t, 4>> edges = {};
  float radius = 0.0f;
};

/// A cell's occluder polygons (zyn::SceneOccluderPolygonSet): each polygon lists indices into
/// the set's vertices, which are offsets from the cell's origin, wound counter-clockwise seen
/// from the side whose view it blocks.
struct CellGroupOccluderPolygonsSource {
  std::vector<std::array<float, 3>> vertices = {};
  std::vector<std::vector<uint16_t>> polygons = {};
  /// Adds the polygon of the points, each point that is already a vertex taking its index.
  void AddPolygon(const std::vector<std::array<float, 3>>& points);
};

/// The box with the centre and half extent as a convex-hull occluder.
CellGroupOccluderSource BoxHullOccluder(uint16_t id, const std::array<float, 3>& centre,
                                        const std::array<float, 3>& halfExtent);

/// A placement: its object (a 16-byte block of the data the entry points at, so that every
/// entry has its own key) or none, and the three words kept with it. A terrain placement's
/// object names the render terrain's resource id in its first word
/// (zyn::SceneTerrainPlacementObject); 0: no terrain.
struct CellGroupPlacementSource {
  bool hasObject = true;
  std::array<uint32_t, 3> words = {};
  uint32_t terrainId = 0;
};

/// A terrain-group entry: the transform a cell's instance placements take, and for a group's
/// listed terrain groups the terrain resource, its flags and its two render values.
struct CellGroupTerrainEntrySource {
  std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  /// With the second record: its effective matrix and scale.
  bool scaled = false;
  std::array<float, 16> effective = {};
  std::array<float, 4> scale = {1, 1, 1, 1};
  uint32_t resourceId = 0;
  uint8_t flags = 0;
  /// The floats at bytes 88 and 92.
  std::array<float, 2> renderValues = {};
};

struct CellGroupBspNodeSource {
  std::array<float, 3> normal = {};
  float d = 0.0f;
  int32_t front = -1;
  int32_t frontValue = -1;
  int32_t back = -1;
  int32_t backValue = -1;
};

struct CellGroupCellSource {
  std::string name = {};
  uint16_t id = 0;
  std::array<float, 3> centre = {};
  std::array<float, 3> halfExtent = {};
  /// Bits of the bin grid along x, y and z.
  std::array<uint8_t, 3> binBits = {};
  std::vector<CellGroupPortalSource> portals = {};
  std::vector<uint32_t> linkedCells = {};
  std::vector<CellGroupOccluderSource> occluders = {};
  CellGroupOccluderPolygonsSource occluderPolygons = {};
  std::vector<CellGroupPlacementSource> placements = {};
  /// Placed with the transform of `terrainEntry`.
  std::vector<CellGroupPlacementSource> instancePlacements = {};
  CellGroupTerrainEntrySource terrainEntry = {};
  /// Of the group's terrain groups, the one whose entry the cell's header names instead of
  /// `terrainEntry`; -1: none.
  int32_t terrainGroup = -1;
  /// Slots of the cell's back-pointer table; 0: no table.
  uint32_t backPointerSlots = 0;
  /// Child cells: a run of the group's cells after this one, under the cell's own BSP
  /// (built over their boxes when none is given; leaves index the run, or select bins of
  /// this cell by negative values).
  uint16_t firstChildCell = 0;
  uint16_t childCellCount = 0;
  std::vector<CellGroupBspNodeSource> childBsp = {};
  /// The resource id of the render model drawn with the cell; 0: none.
  uint32_t renderModel = 0;
};

struct CellGroupSource {
  std::string name = {};
  std::vector<CellGroupCellSource> cells = {};
  /// The first cells that the top-level BSP locates; 0: every cell.
  uint32_t topLevelCells = 0;
  /// Empty: the writer builds one that separates the top-level cells' boxes.
  std::vector<CellGroupBspNodeSource> bsp = {};
  /// Placed in the exterior cell.
  std::vector<CellGroupPlacementSource> exteriorPlacements = {};
  /// The shared placements, a list (possibly empty) only when `hasSharedPlacements`.
  bool hasSharedPlacements = false;
  std::vector<CellGroupPlacementSource> sharedPlacements = {};
  /// The terrain-group list; empty: none.
  std::vector<CellGroupTerrainEntrySource> terrainGroups = {};
  LightProbeSource lightProbes = {};  ///< empty: the group has no probes
};

/// The BSP over the boxes: each node splits the cells at the widest gap between their
/// centres along the axis of greatest spread.
std::vector<CellGroupBspNodeSource> BuildCellBsp(const std::vector<CellGroupCellSource>& cells);

/// The group's data, the 32-byte record at offset 0.
ByteLayout LayOutCellGroup(const CellGroupSource& group);

}  // namespace packer
