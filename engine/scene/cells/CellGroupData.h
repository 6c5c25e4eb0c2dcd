#pragma once
// Cell-group data as loaded: one 32-byte record per group with its header, name table, BSP,
// per-cell data (header, placements, static portals with their vertices, linked cells, link
// records, occluders, child BSP), placements, occluders and light probes. Every pointer word is already an
// address when the group is created, except the name-table entries (offsets from the table's
// end) and the BSP child fields (node indices), which the group converts itself.
//
//   const char* why = nullptr;
//   if (!zyn::CheckCellGroupData(record, section, sectionSize, &why)) Log("%s", why);
//
// Little-endian, 32-bit pointer words. A loaded record serves one group build only.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/scene/cells/LightProbeData.h"

namespace zyn {

struct SceneCellGroupHeader {
  uint32_t cellCount;       ///< cells the group owns
  uint32_t topLevelCells;   ///< the first cells of the group's cell array
  uint32_t bspNodeCount;    ///< top-level BSP nodes; 0: no BSP
  uint32_t unused12;
  uint32_t nameCount;       ///< name-table entries
  uint32_t cellNameCount;   ///< cell-name entries, entry 0 (the group's name) included
};
static_assert(sizeof(SceneCellGroupHeader) == 24);

struct SceneBspNode {
  /// A child field with no child.
  static constexpr int32_t kNoChild = -1;
  /// A side's value that puts what lies there outside every cell.
  static constexpr int32_t kOutside = -2;
  float normal[3];
  float d;
  int32_t front;  ///< node index (an address after conversion) or -1
  int32_t frontValue;
  int32_t back;
  int32_t backValue;
};
static_assert(sizeof(SceneBspNode) == 32);

struct SceneCellPlacement {
  Ptr32<void> object;
  uint32_t words[3];
};
static_assert(sizeof(SceneCellPlacement) == 16);

struct ScenePortalLink {
  /// The kind of a link that joins two cells rather than two portals.
  static constexpr uint32_t kCellLink = 2;
  uint32_t unused0;
  uint32_t kind;
  Ptr32<void> first;
  Ptr32<void> second;
  uint32_t userValue;
};
static_assert(sizeof(ScenePortalLink) == 20);

struct ScenePortalData {
  /// A target with this bit names an external reference of the name table.
  static constexpr uint32_t kExternalTarget = 0x80000000u;
  float plane[4];
  float boundsMin[4];
  float boundsMax[4];
  int32_t target;
  uint16_t firstVertex;
  uint16_t vertexCount;
  Ptr32<ScenePortalLink> link;
  uint32_t spare;
};
static_assert(sizeof(ScenePortalData) == 64);

/// An occluder's own record: its id, the light set-up's flag and radius of influence, and
/// the kind of its shape with the shape's subcell flag (bytes the loaded data leaves to the
/// game; the packer's writer fills them).
struct SceneOccluderData {
  /// Shape kinds: one convex polygon, a set of polygons (one part per plane), a convex hull.
  static constexpr uint8_t kPolygon = 0;
  static constexpr uint8_t kPolygonSet = 1;
  static constexpr uint8_t kConvexHull = 2;
  uint16_t id;
  uint8_t shapeKind;
  uint8_t subcell;  ///< non-zero: the occluder does not hide portals into a subcell
  uint8_t unused4[5];
  uint8_t skippedByLights;  ///< tested by light set-up
  uint16_t unused10;
  float radius;  ///< of influence
};
static_assert(sizeof(SceneOccluderData) == 16 && offsetof(SceneOccluderData, skippedByLights) == 9);
static_assert(offsetof(SceneOccluderData, radius) == 12);

/// An edge of a polygon set or a convex hull: `from` -> `to` runs counter-clockwise around
/// face `left` seen from outside it (clockwise around `right`); `right` is kNoFace on the
/// outline of a polygon set.
struct SceneOccluderEdge {
  static constexpr uint16_t kNoFace = 0xFFFF;
  uint16_t from;
  uint16_t to;
  uint16_t left;
  uint16_t right;
};
static_assert(sizeof(SceneOccluderEdge) == 8);

struct SceneOccluder {
  /// Bit of the flags word game code switches.
  static constexpr uint32_t kEnabled = 0x1;
  Ptr32<SceneOccluderData> data;
  uint16_t planeCount;  ///< faces; of a polygon set, its parts
  uint16_t pointCount;  ///< a polygon's vertices; of a set or a hull, its edges
  Ptr32<float> planes;  ///< four floats each, the normal pointing out of the shape
  Ptr32<SceneOccluderEdge> edges;  ///< of a polygon set or a convex hull
  Ptr32<float> points;  ///< four floats each
  /// Of a convex hull: per vertex a word (first << 16 | count) into the 16-bit edge indices
  /// that follow the words, 2 per edge in all.
  Ptr32<uint32_t> adjacency;
  int32_t visitCounter;
  uint32_t flags;
  float centre[3];
  float scratchDistanceSquared;
};
static_assert(sizeof(SceneOccluder) == 48 && offsetof(SceneOccluder, edges) == 12);
static_assert(offsetof(SceneOccluder, adjacency) == 20 && offsetof(SceneOccluder, centre) == 32);

/// The vertices of an occluder's shape: a polygon's own count, else edges - faces + 2 (what
/// origin shifts move in place).
inline uint32_t OccluderVertexCount(const SceneOccluder& occluder) {
  return occluder.planeCount < 2 ? occluder.pointCount : occluder.pointCount + 2u - occluder.planeCount;
}

/// The table a cell writes itself into: the first empty slot receives the cell.
struct SceneCellBackPointers {
  uint32_t unused0;
  uint32_t slotCount;
  Ptr32<Ptr32<void>> slots;
};
static_assert(sizeof(SceneCellBackPointers) == 12);

/// Placements a cell adds with the transform of its terrain-group entry.
struct SceneInstancePlacements {
  uint32_t unused0;
  uint32_t count;
  Ptr32<SceneCellPlacement> entries;
};
static_assert(sizeof(SceneInstancePlacements) == 12);

/// The optional second record of a terrain-group entry: the effective matrix and a scale.
struct SceneTerrainScale {
  float matrix[16];
  float scale[4];
};
static_assert(sizeof(SceneTerrainScale) == 80);

struct SceneTerrainGroupEntry {
  float matrix[16];  ///< the placement matrix
  Ptr32<SceneTerrainScale> scaled;
  uint32_t unused68[2];
  uint32_t resourceId;
  uint8_t unused80[6];
  /// Bit of the flags: shared instances go only into the exterior cell.
  static constexpr uint8_t kExteriorOnly = 0x02;
  uint8_t flags;
  uint8_t unused87;
  float renderValues[2];  ///< bytes 88 and 92
  uint8_t unused96[64];
  /// Receives the address of the use count of the entry's shared terrain.
  Ptr32<uint32_t> sharedData;
};
static_assert(sizeof(SceneTerrainGroupEntry) == 164);

/// The terrain groups a cell group's data lists: a count at byte 176 and the entries.
struct SceneTerrainGroupList {
  uint8_t unused0[176];
  uint32_t count;
  Ptr32<Ptr32<SceneTerrainGroupEntry>> entries;
};
static_assert(sizeof(SceneTerrainGroupList) == 184 && offsetof(SceneTerrainGroupList, count) == 176);

/// The cell's occluder polygons: one-sided polygons, apart from its occluders, that hide the
/// shared terrain seen through the cell behind them (a wall's faces, say). A byte per polygon
/// gives its vertex count, then come the polygons' 16-bit vertex indices one after the other,
/// and the vertices, four floats each, are offsets from the cell's origin (its group's, which
/// origin shifts move, so the vertices themselves never move). A polygon hides what lies
/// behind it only from its front, the side its first three vertices wind counter-clockwise
/// round.
struct SceneOccluderPolygonSet {
  uint32_t polygonCount;
  uint32_t vertexCount;
  Ptr32<uint8_t> polygonSizes;
  Ptr32<uint16_t> indices;
  Ptr32<float> vertices;
};
static_assert(sizeof(SceneOccluderPolygonSet) == 20);
static_assert(offsetof(SceneOccluderPolygonSet, indices) == 12 && offsetof(SceneOccluderPolygonSet, vertices) == 16);

struct SceneCellHeader {
  Ptr32<const char> name;
  uint32_t unused4[3];
  float boundsCentre[4];
  float boundsHalfExtent[4];
  uint8_t binBits[3];  ///< x, y, z bits of the bin grid
  uint8_t binZShift;
  uint16_t unused52;
  uint16_t cellId;
  uint16_t placementCount;
  uint16_t portalCount;
  uint16_t unused60;
  uint16_t linkedCellCount;
  uint16_t occluderCount;
  uint16_t childBspNodeCount;
  uint16_t childCellCount;
  uint16_t unused70;
  uint16_t firstChildCell;
  uint8_t flags;
  uint8_t unused75[5];
  Ptr32<SceneCellBackPointers> backPointers;
  Ptr32<SceneOccluderPolygonSet> occluderPolygons;  ///< null: none
  Ptr32<SceneInstancePlacements> instancePlacements;
  Ptr32<SceneTerrainGroupEntry> terrainGroupEntry;
};
static_assert(sizeof(SceneCellHeader) == 96 && offsetof(SceneCellHeader, occluderPolygons) == 84);

struct SceneCellData {
  Ptr32<SceneCellHeader> header;
  Ptr32<SceneCellPlacement> placements;
  Ptr32<ScenePortalData> portals;
  Ptr32<float> portalVertices;  ///< four floats each
  Ptr32<uint32_t> linkedCells;  ///< cell indices; cell pointers once attached
  Ptr32<Ptr32<ScenePortalLink>> linkRecords;
  Ptr32<Ptr32<SceneOccluder>> occluders;
  Ptr32<SceneBspNode> childBsp;
  uint32_t renderModel;  ///< the resource id of a loaded render model drawn with the cell; 0: none
};
static_assert(sizeof(SceneCellData) == 36);

struct SceneCellGroupRecord {
  Ptr32<SceneCellGroupHeader> header;
  Ptr32<SceneTerrainGroupList> terrainGroups;
  Ptr32<SceneBspNode> bsp;
  Ptr32<SceneLightProbeSet> lightProbes;  ///< null: the group has no probes
  Ptr32<uint32_t> nameTable;
  Ptr32<Ptr32<SceneCellData>> cells;
  Ptr32<uint32_t> sharedTerrainPlacements;
  Ptr32<uint32_t> exteriorPlacements;  ///< a count, then 16-byte placements
};
static_assert(sizeof(SceneCellGroupRecord) == 32);

/// The 16-byte placements that follow the count word of a placement list.
inline const SceneCellPlacement* PlacementListEntries(const uint32_t* list) {
  return reinterpret_cast<const SceneCellPlacement*>(list + 1);
}

/// The most vertices of one portal, and of one occluder polygon.
inline constexpr uint32_t kMaxPortalDataVertices = 64;
/// The most nodes on one path from a BSP's root to a leaf: volume walks keep their pending
/// sides on a stack of this depth.
inline constexpr uint32_t kMaxBspDepth = 64;
/// The most bits of one axis of a cell's bin grid, and of the three together.
inline constexpr uint32_t kMaxBinBitsPerAxis = 8;
inline constexpr uint32_t kMaxBinBits = 12;

/// Checks every count, offset and index of the record against the section that holds it,
/// before anything is converted: name-table offsets and texts, BSP children, leaves and
/// depth (at most kMaxBspDepth), cells and their headers, portal vertex runs (at most 64 vertices) and targets
/// (cells of the group or external references), linked cells and link records, occluders,
/// occluder polygons (3 to 64 vertices each, every index naming one of the set's vertices),
/// bin grids, child cells, placement lists, terrain groups and light probes
/// (CheckLightProbeSet); and that nothing an origin shift or a switch
/// writes in place (portal vertices, occluder planes, points, counters, flags and centres)
/// overlaps another record, list or text. False, with the reason in *why, for the first fault.
bool CheckCellGroupData(const SceneCellGroupRecord* record, const void* section, size_t size, const char** why);

}  // namespace zyn
