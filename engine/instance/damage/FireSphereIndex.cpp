/*
 * Supplies the default index: an unsorted array of boxes searched from front to back. Lookups by
 * id and box queries both take time in proportion to the number of filed spheres.
 */
#include "engine/instance/damage/FireSphereIndex.h"

#include <algorithm>
#include <array>

namespace zyn {

namespace {

// Every filed sphere in filing order; queries test each box.
class LeastFireSphereIndex final : public FireSphereIndex {
 public:
  void Clear() override { count_ = 0; }

  void Insert(uint32_t id, const Vector3& centre, float radius) override {
    if (id >= kMaxSpheres) return;
    Box* box = Find(id);
    if (box == nullptr) {
      // Cannot run past the array: ids are below kMaxSpheres and each is filed at most once. A
      // sphere filed again keeps its place and only gets a new box.
      box = &boxes_[count_++];
      box->id = id;
    }
    box->low = {centre.x - radius, centre.y - radius, centre.z - radius, 0.0f};
    box->high = {centre.x + radius, centre.y + radius, centre.z + radius, 0.0f};
  }

  void Remove(uint32_t id) override {
    Box* box = Find(id);
    if (box == nullptr) return;
    // Shifts later boxes down to keep the filing order: removing 3 from 7, 3, 9 leaves 7, 9.
    std::copy(box + 1, boxes_.data() + count_, box);
    --count_;
  }

  uint32_t QueryBox(const Vector3& low, const Vector3& high, uint32_t* ids, uint32_t capacity) override {
    uint32_t found = 0;
    // When capacity is reached, the overlapping spheres filed earliest are the ones reported.
    for (uint32_t i = 0; i < count_ && found < capacity; ++i) {
      const Box& box = boxes_[i];
      const bool overlaps = box.low.x <= high.x && box.high.x >= low.x && box.low.y <= high.y &&
                            box.high.y >= low.y && box.low.z <= high.z && box.high.z >= low.z;
      if (overlaps) ids[found++] = box.id;
    }
    return found;
  }

 private:
  struct Box {
    uint32_t id;
    Vector3 low;
    Vector3 high;
  };

  Box* Find(uint32_t id) {
    for (uint32_t i = 0; i < count_; ++i) {
      if (boxes_[i].id == id) return &boxes_[i];
    }
    return nullptr;
  }

  std::array<Box, kMaxSpheres> boxes_{};
  uint32_t count_ = 0;
};

}  // namespace

ServiceSlot<FireSphereIndex>& FireSphereIndexSlot() {
  static LeastFireSphereIndex least;
  static ServiceSlot<FireSphereIndex> slot(least);
  return slot;
}

}  // namespace zyn
