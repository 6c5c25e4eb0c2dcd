#pragma once
// Sense shapes as the object data holds them (in a low block, so their 32-bit pointer words
// fit), and a cone maker.
//
//   test::LowCones cones({test::Cone(1500, 120, 30, 30)});
//   definition.shapes = cones.List();

#include <cstdint>
#include <initializer_list>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "game/npc/NpcData.h"

namespace test {

inline NpcSenseShape Cone(float range, float fov, float up, float down, bool slab = false, bool noSight = false) {
  NpcSenseShape shape = {};
  shape.range = range;
  shape.fieldOfView = fov;
  shape.upperAngle = up;
  shape.lowerAngle = down;
  shape.slab = slab ? 1 : 0;
  shape.noSightNeeded = noSight ? 1 : 0;
  return shape;
}

class LowCones {
 public:
  static constexpr uint32_t kMaxCones = 4;
  explicit LowCones(std::initializer_list<NpcSenseShape> cones) {
    block_ = new (zyn::GameHeap().Alloc(sizeof(Block), zyn::kMemMisc)) Block{};
    for (const NpcSenseShape& cone : cones) {
      if (block_->list.count < kMaxCones) block_->shapes[block_->list.count++] = cone;
    }
    block_->list.shapes = block_->shapes;
  }
  ~LowCones() { zyn::GameHeap().Free(block_); }
  LowCones(const LowCones&) = delete;
  LowCones& operator=(const LowCones&) = delete;
  const NpcSenseShapeList* List() const { return &block_->list; }

 private:
  struct Block {
    NpcSenseShapeList list;
    NpcSenseShape shapes[kMaxCones];
  };
  Block* block_ = nullptr;
};

}  // namespace test
