#pragma once
// The bounded best-N list of a nearest-volume search: volumes offered with their distances
// are kept, at most N, in the order they came; once full, a nearer one takes the worst one's
// slot and the search radius shrinks to the worst kept distance. Candidates pass a mask test
// or an island-set test first. Collecting visits sets by the distance to their boxes, nearest
// first, and volumes by their bounding spheres before their closest points.
//
//   bfx::VolumeCollector nearest(bfx::kUnboundedVolumeRadius, 1, bfx::VolumeTest::ByMask(mask));
//   nearest.CollectFrom(planner->GetSets(), point);
//   bfx::Volume* best = nearest.Best();

#include <cstdint>

#include "bfx/planner3d/islands/VolumeIslands.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class Volume;
class VolumeSet;

/// The largest search radius.
inline constexpr float kUnboundedVolumeRadius = 9.2233715e18f;

struct VolumeTest {
  static VolumeTest ByMask(uint32_t mask) { return {mask, nullptr}; }
  static VolumeTest ByIslands(const IslandBits* islands) { return {0, islands}; }
  bool Passes(const Volume& volume) const;
  uint32_t mask;
  const IslandBits* islands;  // set: the island test
};

class VolumeCollector {
 public:
  VolumeCollector(float radius, int32_t capacity, const VolumeTest& test);
  VolumeCollector(const VolumeCollector&) = delete;
  VolumeCollector& operator=(const VolumeCollector&) = delete;

  /// Offers the volumes of the sets near enough, nearest box first.
  void CollectFrom(const Array<VolumeSet*>& sets, const Vec3& point);
  /// Offers every volume of one set.
  void CollectFromSet(const VolumeSet& set, const Vec3& point);
  int32_t Count() const { return kept_.Count(); }
  Volume* Get(int32_t index) const { return kept_[index].volume; }
  /// The nearest kept volume, or null.
  Volume* Best() const;
  float Radius() const { return radius_; }

 private:
  struct Entry {
    Volume* volume;
    float distance;
  };
  void Offer(Volume* volume, const Vec3& point);
  void Keep(Volume* volume, float distance);

  float radius_;
  int32_t capacity_;
  VolumeTest test_;
  Array<Entry> kept_;
  int32_t worst_ = -1;
};

}  // namespace bfx
