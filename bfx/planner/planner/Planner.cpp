#include "bfx/planner/planner/Planner.h"

#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

Planner::Planner(Space* space) : space_(space) {}

Planner::~Planner() {
  Array<Planner*>& planners = GetPlannerInstance()->planners;
  for (int32_t i = 0; i < planners.Count(); ++i) {
    if (planners[i] != this) continue;
    for (int32_t j = i + 1; j < planners.Count(); ++j) planners[j - 1] = planners[j];
    planners.PopBack();
    break;
  }
  for (PlannerLayer* layer : layers_) delete layer;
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
