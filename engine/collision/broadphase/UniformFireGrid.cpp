/*
 * Files spheres by id under the grid cells their bounding boxes cover and answers box queries from
 * those cells. Each filed id is also kept in filingOrder_, which serves queries too large to walk
 * by cell and spheres too large to be filed in cells. Insert and Remove must agree on which cells
 * a sphere occupies, so the range is stored with the sphere. A stamp per id keeps a query from
 * reporting a sphere twice.
 */
#include "engine/collision/broadphase/UniformFireGrid.h"

#include <algorithm>
#include <cmath>

namespace zyn {

namespace {

// Cell coordinates stay in a range where the keys cannot overflow; coordinates beyond it
// (and NaN) share the edge cells.
constexpr float kFarthestCell = 1.0e6f;

int32_t CellCoordinate(float value) {
  const float cell = std::floor(value / FireSphereIndex::kCellSize);
  // The test is negated so that NaN, which fails any comparison, lands in the low edge cell
  // instead of reaching the cast.
  if (!(cell > -kFarthestCell)) return static_cast<int32_t>(-kFarthestCell);
  if (cell > kFarthestCell) return static_cast<int32_t>(kFarthestCell);
  return static_cast<int32_t>(cell);
}

}  // namespace

UniformFireGrid::UniformFireGrid() : spheres_(kMaxSpheres), reportedStamp_(kMaxSpheres, 0) {}

uint64_t UniformFireGrid::CellRange::CellCount() const {
  uint64_t count = 1;
  // Both ends are inclusive, so low 2 and high 4 make 3 cells. Clamped axes have at most 2000001
  // cells, and the cube of that, about 8.0e18, still fits in 64 bits.
  for (int axis = 0; axis < 3; ++axis) count *= static_cast<uint64_t>(high[axis] - low[axis] + 1);
  return count;
}

UniformFireGrid::CellRange UniformFireGrid::CellsOf(const Vector3& low, const Vector3& high) {
  return {{CellCoordinate(low.x), CellCoordinate(low.y), CellCoordinate(low.z)},
          {CellCoordinate(high.x), CellCoordinate(high.y), CellCoordinate(high.z)}};
}

uint64_t UniformFireGrid::CellKey(int32_t x, int32_t y, int32_t z) {
  constexpr uint64_t kMask = 0x1FFFFF;  // 21 bits an axis hold every clamped coordinate
  // The mask keeps the low 21 bits of a negative coordinate, so -1 packs as 0x1FFFFF. The 2000001
  // possible values are fewer than the 2097152 patterns, so no two share one.
  return ((static_cast<uint64_t>(x) & kMask) << 42) | ((static_cast<uint64_t>(y) & kMask) << 21) |
         (static_cast<uint64_t>(z) & kMask);
}

void UniformFireGrid::Clear() {
  // The report stamps can stay: the next query moves to a new stamp, which old marks do not match.
  for (Sphere& sphere : spheres_) sphere.filed = false;
  filingOrder_.clear();
  cells_.clear();
}

void UniformFireGrid::Insert(uint32_t id, const Vector3& centre, float radius) {
  if (id >= kMaxSpheres) return;
  // An id filed before must leave its old cells while its stored range still names them; the lines
  // below overwrite that range.
  Remove(id);
  Sphere& sphere = spheres_[id];
  sphere.filed = true;
  sphere.low = {centre.x - radius, centre.y - radius, centre.z - radius, 0.0f};
  sphere.high = {centre.x + radius, centre.y + radius, centre.z + radius, 0.0f};
  sphere.cells = CellsOf(sphere.low, sphere.high);
  filingOrder_.push_back(id);
  // The id is already in filingOrder_, so the last pass of QueryBox finds such a sphere for small
  // queries as well.
  if (sphere.cells.CellCount() > kMostCellsVisited) return;  // found by the scan of large queries only
  for (int32_t x = sphere.cells.low[0]; x <= sphere.cells.high[0]; ++x) {
    for (int32_t y = sphere.cells.low[1]; y <= sphere.cells.high[1]; ++y) {
      for (int32_t z = sphere.cells.low[2]; z <= sphere.cells.high[2]; ++z) cells_[CellKey(x, y, z)].push_back(id);
    }
  }
}

void UniformFireGrid::Remove(uint32_t id) {
  if (id >= kMaxSpheres || !spheres_[id].filed) return;
  Sphere& sphere = spheres_[id];
  sphere.filed = false;
  // A filed sphere has exactly one entry here, so the search succeeds. The erase keeps the order
  // of the others, which scans report in.
  filingOrder_.erase(std::find(filingOrder_.begin(), filingOrder_.end(), id));
  // The same limit as in Insert: an oversized sphere has no cell entries to take out.
  if (sphere.cells.CellCount() > kMostCellsVisited) return;
  for (int32_t x = sphere.cells.low[0]; x <= sphere.cells.high[0]; ++x) {
    for (int32_t y = sphere.cells.low[1]; y <= sphere.cells.high[1]; ++y) {
      for (int32_t z = sphere.cells.low[2]; z <= sphere.cells.high[2]; ++z) {
        auto cell = cells_.find(CellKey(x, y, z));
        if (cell == cells_.end()) continue;
        std::erase(cell->second, id);
        // Dropping emptied cells keeps the map from growing as spheres move about.
        if (cell->second.empty()) cells_.erase(cell);
      }
    }
  }
}

bool UniformFireGrid::Overlaps(const Sphere& sphere, const Vector3& low, const Vector3& high) const {
  return sphere.filed && sphere.low.x <= high.x && sphere.high.x >= low.x && sphere.low.y <= high.y &&
         sphere.high.y >= low.y && sphere.low.z <= high.z && sphere.high.z >= low.z;
}

uint32_t UniformFireGrid::QueryBox(const Vector3& low, const Vector3& high, uint32_t* ids, uint32_t capacity) {
  uint32_t found = 0;
  const CellRange range = CellsOf(low, high);
  const bool scan = range.CellCount() > kMostCellsVisited;
  // Stamp 0 is never used by a query, since 0 is what ids that were never reported hold.
  if (++stamp_ == 0) {  // the stamps wrapped: forget every old mark
    std::fill(reportedStamp_.begin(), reportedStamp_.end(), 0);
    stamp_ = 1;
  }
  auto report = [&](uint32_t id) {
    // Sharing a cell does not mean touching, so the boxes are compared as well. A full list
    // rejects further ids, which makes the result a cut list when more spheres overlap.
    if (found == capacity || reportedStamp_[id] == stamp_ || !Overlaps(spheres_[id], low, high)) return;
    reportedStamp_[id] = stamp_;
    ids[found++] = id;
  };
  if (scan) {
    // Results come in filing order here and in cell order below, so the path taken decides which
    // ids survive a small capacity.
    for (uint32_t id : filingOrder_) report(id);
    return found;
  }
  for (int32_t x = range.low[0]; x <= range.high[0] && found < capacity; ++x) {
    for (int32_t y = range.low[1]; y <= range.high[1] && found < capacity; ++y) {
      for (int32_t z = range.low[2]; z <= range.high[2] && found < capacity; ++z) {
        auto cell = cells_.find(CellKey(x, y, z));
        if (cell == cells_.end()) continue;
        for (uint32_t id : cell->second) report(id);
      }
    }
  }
  // Spheres too large to file in cells are found by every query they overlap.
  for (uint32_t id : filingOrder_) {
    if (spheres_[id].cells.CellCount() > kMostCellsVisited) report(id);
  }
  return found;
}

}  // namespace zyn
