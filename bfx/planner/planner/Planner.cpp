/*
 * Owns one space's layers and links, passes point queries to the right layer and averages the
 * planner's work. Layers are made on demand in a fixed array, so code that walks or indexes it has
 * to allow for null entries.
 */
#include "bfx/planner/planner/Planner.h"

#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLinkPairs.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

Planner::Planner(Space* space) : space_(space), links_(kCategoryPlanner), obstacles_(space) {}

Planner::~Planner() {
  Array<Planner*>& planners = GetPlannerInstance()->planners;
  for (int32_t i = 0; i < planners.Count(); ++i) {
    if (planners[i] != this) continue;
    // Shifting the later entries down, rather than moving the last one here, keeps the list in
    // creation order.
    for (int32_t j = i + 1; j < planners.Count(); ++j) planners[j - 1] = planners[j];
    planners.PopBack();
    break;
  }
  // The islands go with their layers, so the links' island changes are dropped.
  IslandChangeList dropped;
  // Links go before the layers, because detaching a link works on layers that must still exist.
  for (LinkBase* link : links_) {
    for (PlannerLayer* layer : layers_) {
      if (layer != nullptr) DetachLinkFromLayer(*link, *layer, &dropped);
    }
    delete link;
  }
  for (PlannerLayer* layer : layers_) delete layer;
}

Area* Planner::FindClosestArea(const Vec3& point, uint32_t index, const AreaFilter& filter) const {
  const PlannerLayer* layer = GetLayer(index);
  return layer != nullptr ? layer->FindClosestArea(point, filter, kMaxFloat) : nullptr;
}

Area* Planner::FindClosestAreaInIsland(const Vec3& point, const Area* reference, const AreaFilter& filter) const {
  if (reference == nullptr) return nullptr;
  // The reference area picks the layer, so areas of other layers are not considered.
  PlannerLayer* layer = GetLayer(reference->Layer());
  return layer != nullptr ? layer->FindClosestAreaInIsland(point, *reference, filter) : nullptr;
}

void Planner::Update(float) { Tick(); }

void Planner::Tick() {
  // The 30th call closes the window: 600 units of work by then give an average of 20, which stands
  // until the next 30 calls are done.
  if (++tickCount_ < kTicksPerAverage) return;
  averageWork_ = static_cast<float>(accumulatedWork_) / static_cast<float>(kTicksPerAverage);
  tickCount_ = 0;
  accumulatedWork_ = 0;
}

PlannerLayer* Planner::GetOrCreateLayer(uint32_t index) {
  if (index >= kLayerCount) return nullptr;
  if (layers_[index] == nullptr) layers_[index] = new (kCategoryPlanner) PlannerLayer(space_, static_cast<int32_t>(index));
  return layers_[index];
}

NavTile* Planner::FindTileOfChunk(const MeshChunk* chunk) const {
  for (const PlannerLayer* layer : layers_) {
    if (layer == nullptr) continue;
    if (NavTile* tile = layer->FindTileOfChunk(chunk)) return tile;
  }
  return nullptr;
}

}  // namespace bfx
