/*
 * Turns the collision items stored in a unit's cells into static items of the collision world, and
 * moves or removes them with the unit. Each stored item's placedItem is the link between the two:
 * null means not placed, otherwise it points to the heap block this code owns. Add, remove and
 * move all walk the cells the same way and keep that pointer and the global count in step.
 */
#include "game/shell/level/UnitStaticCollision.h"

#include <cstring>
#include <new>

#include "engine/collision/CollisionModel.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {

namespace {

// Equals the number of non-null placedItem pointers this code has set; a change to one must change
// the other.
uint32_t g_placedStaticItems = 0;

Vector3 PlacedVector(const StoredVector& stored) { return {stored.x, stored.y, stored.z, 0.0f}; }

// Calls `visit` with every collision item of the unit's cells.
template <class Visit>
void ForEachCellCollisionItem(StreamUnit& unit, Visit visit) {
  // A unit without data or header has no items to visit, so the callers then do nothing and answer
  // 0.
  const UnitHeader* header = unit.unitData != nullptr ? unit.unitData->header.Get() : nullptr;
  if (header == nullptr) return;
  for (uint32_t c = 0; c < header->cellCount; ++c) {
    UnitCell& cell = *header->cells.Get()[c];
    for (uint32_t i = 0; i < cell.collisionItemCount; ++i)
      visit(*reinterpret_cast<UnitCollisionItem*>(cell.collisionItems.Get()[i].Get()));
  }
}

}  // namespace

uint32_t AddUnitStaticCollision(StreamUnit& unit) {
  CollisionWorld& world = GetCollisionWorld();
  uint32_t placed = 0;
  ForEachCellCollisionItem(unit, [&](UnitCollisionItem& stored) {
    // Already placed items are skipped and not counted: with 5 stored items of which 2 are placed,
    // a call places and answers at most 3.
    if (stored.placedItem != nullptr) return;
    void* block = GameHeap().AllocAligned(alignof(StaticCollisionItem), sizeof(StaticCollisionItem), kMemMisc);
    auto* item = new (block) StaticCollisionItem{};
    // The copy takes the stored array's size, so the item's matrix must have the same layout and
    // be no smaller.
    std::memcpy(item->placement.m, stored.placement, sizeof stored.placement);
    item->offset = PlacedVector(stored.offset);
    item->boundsMinimum = PlacedVector(stored.boundsMinimum);
    item->boundsMaximum = PlacedVector(stored.boundsMaximum);
    item->model = reinterpret_cast<const CollisionModel*>(stored.model.Get());
    item->flags = stored.flags;
    // On refusal the block is released here and placedItem stays null, so a later add tries this
    // item again.
    if (!world.AddStaticItem(*item)) {
      item->~StaticCollisionItem();
      GameHeap().Free(block);
      return;
    }
    stored.placedItem = item;
    ++placed;
  });
  g_placedStaticItems += placed;
  return placed;
}

uint32_t RemoveUnitStaticCollision(StreamUnit& unit) {
  CollisionWorld& world = GetCollisionWorld();
  uint32_t removed = 0;
  ForEachCellCollisionItem(unit, [&](UnitCollisionItem& stored) {
    auto* item = static_cast<StaticCollisionItem*>(stored.placedItem.Get());
    if (item == nullptr) return;
    // The world has to let go of the item before its memory is freed.
    world.RemoveStaticItem(*item);
    item->~StaticCollisionItem();
    GameHeap().Free(item);
    // Without this a later add would skip the item as placed, and a later remove would free it
    // twice.
    stored.placedItem = nullptr;
    ++removed;
  });
  g_placedStaticItems -= removed;
  return removed;
}

void MoveUnitStaticCollision(StreamUnit& unit) {
  CollisionWorld& world = GetCollisionWorld();
  ForEachCellCollisionItem(unit, [&](UnitCollisionItem& stored) {
    auto* item = static_cast<StaticCollisionItem*>(stored.placedItem.Get());
    if (item == nullptr) return;
    // Out and in again: the broad phase indexes the item by its placed bounds.
    world.RemoveStaticItem(*item);
    // Only the offset is read again; placement, bounds, model and flags stay as copied when the
    // item was placed.
    item->offset = PlacedVector(stored.offset);
    // An item refused on its way back in is dropped like a removed one: freed, its pointer cleared
    // and the count lowered.
    if (world.AddStaticItem(*item)) return;
    item->~StaticCollisionItem();
    GameHeap().Free(item);
    stored.placedItem = nullptr;
    --g_placedStaticItems;
  });
}

uint32_t PlacedStaticCollisionCount() { return g_placedStaticItems; }

}  // namespace zyn
