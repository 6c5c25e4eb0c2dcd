/*
 * Keeps the index of the worst entry in worst_, which FindWorst works out again when the list
 * fills and after each replacement, so that Offer compares a new candidate with one entry only.
 */
#include "bfx/planner/layers/NearestAreaCollector.h"

#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

// The farthest a search looks: 2^63.
constexpr float kFarthestRadius = 9.2233715e18f;

}  // namespace

NearestAreaCollector::NearestAreaCollector(float maxDistance, int32_t capacity)
    : radius_(maxDistance < kFarthestRadius ? maxDistance : kFarthestRadius), capacity_(capacity), kept_(kCategoryPlanner) {
  if (capacity_ > 0) kept_.Grow(capacity_);
}

void NearestAreaCollector::Offer(Area* area, float distance) {
  if (capacity_ <= 0) return;
  if (kept_.Count() < capacity_) {
    kept_.Push({area, distance});
    if (kept_.Count() == capacity_) FindWorst();
  } else if (distance < kept_[worst_].distance) {
    kept_[worst_] = {area, distance};
    FindWorst();
  }
  // With maxDistance 10, capacity 2 and offers at 5, 3 and 4, the radius falls to 5, then to 4 as
  // the last takes the first one's slot.
  if (kept_.Count() == capacity_ && kept_[worst_].distance < radius_) radius_ = kept_[worst_].distance;
}

void NearestAreaCollector::FindWorst() {
  worst_ = 0;
  for (int32_t i = 1; i < kept_.Count(); ++i) {
    if (kept_[i].distance > kept_[worst_].distance) worst_ = i;
  }
}

void NearestAreaCollector::CopyAreas(AreaList* out) const {
  for (const Entry& entry : kept_) out->Push(entry.area);
}

}  // namespace bfx
