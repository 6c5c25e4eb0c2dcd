#pragma once
// One nearest-area search's bounded best-N list: candidates offered with their distances
// are kept, at most N, in the order they came; once the list is full a nearer candidate
// takes the worst one's slot, and the search radius shrinks to the worst kept distance.
//
//   bfx::NearestAreaCollector nearest(maxDistance, 4);
//   if (distance <= nearest.Radius()) nearest.Offer(area, distance);
//   nearest.CopyAreas(&out);

#include <cstdint>

#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/containers/Array.h"

namespace bfx {

struct Area;

class NearestAreaCollector {
 public:
  /// The radius starts at the distance, but no more than 2^63.
  NearestAreaCollector(float maxDistance, int32_t capacity);
  NearestAreaCollector(const NearestAreaCollector&) = delete;
  NearestAreaCollector& operator=(const NearestAreaCollector&) = delete;

  /// Keeps the area when the list has room, or in the worst one's slot when it is strictly
  /// nearer; a full list sets the radius to its worst distance.
  void Offer(Area* area, float distance);
  float Radius() const { return radius_; }
  /// A capacity of 0 or less collects nothing.
  bool CollectsNothing() const { return capacity_ <= 0; }
  /// Appends the kept areas, in the list's order.
  void CopyAreas(AreaList* out) const;

 private:
  struct Entry {
    Area* area;
    float distance;
  };
  void FindWorst();

  float radius_;
  int32_t capacity_;
  Array<Entry> kept_;
  int32_t worst_ = -1;
};

}  // namespace bfx
