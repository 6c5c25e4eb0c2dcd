#pragma once
// A plain uniform grid over the fire pool's spheres: cells of FireSphereIndex::kCellSize on
// each axis, each listing the spheres whose boxes reach into it. A box query visits the
// cells it covers in x, then y, then z order and reports each overlapping sphere once.
// The rigid-body world's own broad phase replaces it later.
//
//   static zyn::UniformFireGrid grid;
//   zyn::FireSphereIndexSlot().Install(grid);   // start-up

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/instance/damage/FireSphereIndex.h"

namespace zyn {

class UniformFireGrid final : public FireSphereIndex {
 public:
  /// Query boxes covering more cells than this scan the filed spheres instead.
  static constexpr uint64_t kMostCellsVisited = 4096;

  UniformFireGrid();

  void Clear() override;
  void Insert(uint32_t id, const Vector3& centre, float radius) override;
  void Remove(uint32_t id) override;
  uint32_t QueryBox(const Vector3& low, const Vector3& high, uint32_t* ids, uint32_t capacity) override;

 private:
  struct CellRange {
    int32_t low[3];
    int32_t high[3];
    uint64_t CellCount() const;
  };
  struct Sphere {
    bool filed = false;
    Vector3 low = {};
    Vector3 high = {};
    CellRange cells = {};
  };

  static CellRange CellsOf(const Vector3& low, const Vector3& high);
  static uint64_t CellKey(int32_t x, int32_t y, int32_t z);
  bool Overlaps(const Sphere& sphere, const Vector3& low, const Vector3& high) const;

  std::vector<Sphere> spheres_;
  std::vector<uint32_t> filingOrder_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
  std::vector<uint32_t> reportedStamp_;
  uint32_t stamp_ = 0;
};

}  // namespace zyn
