/*
 * Gathers the volumes nearest to a point, up to a fixed number, with a search radius that tightens
 * as better ones are found. CollectFrom orders the sets and hands each one's volumes to Offer,
 * which filters them by test, sphere and true distance before Keep stores them.
 */
#include "bfx/planner3d/queries/VolumeCollector.h"

#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

bool VolumeTest::Passes(const Volume& volume) const {
  return islands != nullptr ? islands->Has(volume.island) : (volume.mask & mask) != 0;
}

// The cap keeps the squared radius finite: about 9.2e18 squared is 8.5e37, below the float limit
// of 3.4e38.
VolumeCollector::VolumeCollector(float radius, int32_t capacity, const VolumeTest& test)
    : radius_(MinFloat(radius, kUnboundedVolumeRadius)), capacity_(capacity), test_(test), kept_(kCategoryPlanner3D) {}

void VolumeCollector::CollectFrom(const Array<VolumeSet*>& sets, const Vec3& point) {
  const int32_t count = sets.Count();
  Array<float> boxDistance(kCategoryPlanner3D);
  Array<int32_t> order(kCategoryPlanner3D);
  for (int32_t i = 0; i < count; ++i) {
    boxDistance.Push(PointBoxDistanceSq(sets[i]->GetBox(), point));
    order.Push(i);
  }
  for (int32_t i = 0; i < count; ++i) {  // selection sort by box distance
    int32_t least = i;
    for (int32_t j = i + 1; j < count; ++j) {
      if (boxDistance[order[j]] < boxDistance[order[least]]) least = j;
    }
    const int32_t held = order[i];
    order[i] = order[least];
    order[least] = held;
    // All sets still to come are at least this far away, so none can help. The radius may have
    // shrunk since the previous set, which is why sorting and collecting alternate.
    if (boxDistance[order[i]] > radius_ * radius_) break;
    CollectFromSet(*sets[order[i]], point);
  }
}

void VolumeCollector::CollectFromSet(const VolumeSet& set, const Vec3& point) {
  for (Volume* volume : set.volumes) Offer(volume, point);
}

void VolumeCollector::Offer(Volume* volume, const Vec3& point) {
  if (capacity_ <= 0 || !test_.Passes(*volume)) return;
  const Vec3 toCentre = point - volume->centre;
  const float reach = volume->radius + radius_;
  // With a volume radius of 2, a search radius of 3 and the centre 6 away, 25 < 36 rejects the
  // volume without the costlier closest-point call.
  if (reach * reach < Dot(toCentre, toCentre)) return;
  const Vec3 c = volume->ClosestPoint(point) - point;
  const float sq = Dot(c, c);
  if (!(sq < radius_ * radius_)) return;
  Keep(volume, Vec3Length(c));
}

void VolumeCollector::Keep(Volume* volume, float distance) {
  if (kept_.Count() < capacity_) {
    kept_.Push({volume, distance});
  } else if (distance < kept_[worst_].distance) {
    kept_[worst_] = {volume, distance};
  } else {
    return;
  }
  // Until the list is full, the radius stays as given and worst_ is not read. With capacity 2,
  // distances 5 and 3 set the radius to 5; a volume at 4 then replaces the 5 and the radius
  // becomes 4.
  if (kept_.Count() < capacity_) return;
  worst_ = 0;
  for (int32_t i = 1; i < kept_.Count(); ++i) {
    if (kept_[i].distance > kept_[worst_].distance) worst_ = i;
  }
  radius_ = kept_[worst_].distance;
}

Volume* VolumeCollector::Best() const {
  Volume* best = nullptr;
  float nearest = kMaxFloat;
  for (const Entry& entry : kept_) {
    // On equal distances the entry in the earlier slot wins.
    if (best == nullptr || entry.distance < nearest) {
      best = entry.volume;
      nearest = entry.distance;
    }
  }
  return best;
}

}  // namespace bfx
