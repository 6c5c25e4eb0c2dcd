#pragma once
// Cell groups of the tests from the packer's writer: the harbour (a quay and a shed joined by
// a doorway and a link, a polygon occluder, two occluder polygons, a box hull occluder in the shed, a portal to the north quay's pier, placements of the
// quay's own, instance placements with a scaled terrain-group entry, a back-pointer table,
// two exterior placements and a terrain group of an unloaded resource) and the north quay, placed as the section loader leaves them.

#include <cstring>
#include <memory>

#include "engine/scene/cells/CellGroupData.h"
#include "tools/packer/units/CellGroupWriter.h"

namespace cells_test {

inline constexpr uint16_t kQuayId = 101;
inline constexpr uint16_t kShedId = 102;
inline constexpr uint16_t kPierId = 201;
inline constexpr uint16_t kOccluderId = 900;
inline constexpr uint16_t kHullId = 903;
/// The harbour's terrain group names a resource no test loads.
inline constexpr uint32_t kUnloadedTerrainId = 7001;
inline constexpr uint16_t kStallsId = 501;

inline packer::CellGroupSource Harbour() {
  packer::CellGroupSource group{.name = "harbour"};
  packer::CellGroupCellSource quay{.name = "quay", .id = kQuayId, .centre = {0, 0, 5}, .halfExtent = {10, 10, 5}};
  quay.binBits = {1, 1, 0};
  quay.portals.push_back({.vertices = {{10, -1, 0}, {10, 1, 0}, {10, 1, 3}, {10, -1, 3}}, .targetCell = 1});
  quay.portals.push_back({.vertices = {{-10, 1, 0}, {-10, -1, 0}, {-10, -1, 3}, {-10, 1, 3}},
                          .externalTarget = "north_quay:0pier"});
  quay.linkedCells = {1};
  quay.occluders.push_back({.id = kOccluderId, .planes = {{1, 0, 0, 2}}, .points = {{2, 0, 0}, {2, 1, 0}, {2, 1, 1}}});
  // A corner of two walls, facing +x and +y, that share an edge.
  quay.occluderPolygons.AddPolygon({{5, -2, 0}, {5, 2, 0}, {5, 2, 3}, {5, -2, 3}});
  quay.occluderPolygons.AddPolygon({{5, 2, 0}, {1, 2, 0}, {1, 2, 3}, {5, 2, 3}});
  quay.placements = {{.words = {1, 2, 3}}, {.hasObject = false}};
  quay.instancePlacements = {{.words = {4, 0, 0}}};
  quay.terrainEntry.scaled = true;
  quay.terrainEntry.effective = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 0, 0, 1};
  quay.terrainEntry.scale = {2, 2, 2, 1};
  quay.backPointerSlots = 2;
  packer::CellGroupCellSource shed{.name = "shed", .id = kShedId, .centre = {20, 0, 5}, .halfExtent = {10, 10, 5}};
  shed.portals.push_back({.vertices = {{10, 1, 0}, {10, -1, 0}, {10, -1, 3}, {10, 1, 3}}, .targetCell = 0});
  shed.linkedCells = {0};
  shed.occluders.push_back(packer::BoxHullOccluder(kHullId, {20, 0, 5}, {1, 1, 1}));
  group.cells = {quay, shed};
  group.exteriorPlacements = {{.words = {7, 0, 0}}, {.words = {8, 0, 0}}};
  group.terrainGroups = {{.resourceId = kUnloadedTerrainId}};
  return group;
}

/// One cell over x -20..20, y -10..10, z 0..10 with a grid of 4 by 2 bins and no tree over
/// them: bin x | y << 2 spans x from -20 + 10x and y from -10 + 10y.
inline packer::CellGroupSource Market() {
  packer::CellGroupSource market{.name = "market"};
  packer::CellGroupCellSource stalls{.name = "stalls", .id = kStallsId, .centre = {0, 0, 5}, .halfExtent = {20, 10, 5}};
  stalls.binBits = {2, 1, 0};
  market.cells = {stalls};
  return market;
}

inline packer::CellGroupSource NorthQuay() {
  packer::CellGroupSource group{.name = "north_quay"};
  group.cells.push_back({.name = "pier", .id = kPierId, .centre = {-30, 0, 5}, .halfExtent = {20, 10, 5}});
  group.cells.push_back({.name = "steps", .id = 202, .centre = {-30, 30, 5}, .halfExtent = {20, 20, 5}});
  return group;
}

/// A layout copied into its own block with its pointer words made addresses.
struct PlacedGroup {
  explicit PlacedGroup(const packer::ByteLayout& layout) : size(layout.bytes.size()), bytes(new uint8_t[size]) {
    std::memcpy(bytes.get(), layout.bytes.data(), size);
    layout.FixUpPointers(bytes.get());
  }
  zyn::SceneCellGroupRecord* record() { return reinterpret_cast<zyn::SceneCellGroupRecord*>(bytes.get()); }
  size_t size;
  std::unique_ptr<uint8_t[]> bytes;
};

}  // namespace cells_test
