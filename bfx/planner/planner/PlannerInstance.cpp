/*
 * Registers the planner module, gives each space its planner and hands out the stamps with which
 * searches mark areas. The instance's planner list ties this together: space creation fills it,
 * and stamp clearing and the layer mask walk it.
 */
#include "bfx/planner/planner/PlannerInstance.h"

#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/planner/MeshResourceHandler.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/resources/ImageLayout.h"
#include "bfx/runtime/resources/ResourceRegistry.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"

namespace bfx {

PlannerInstance::PlannerInstance()
    : planners(kCategoryPlanner), replay(new (kCategoryReplay) PlannerReplayRecord()),
      debugOptions(new (kCategoryPlanner) PlannerDebugOptions()) {}

PlannerInstance::~PlannerInstance() {
  delete debugOptions;
  delete replay;
}

void PlannerInstance::CreateSpaceComponent(Space& space) {
  auto* planner = new (kCategoryPlanner) Planner(&space);
  space.SetComponent(kPlannerSlot, planner);
  // The list does not own the planner: this class's destructor leaves it alone, and the planner
  // takes itself off the list when it is destroyed.
  planners.Push(planner);
}

uint32_t PlannerInstance::NewSearchStamp() {
  // 0xFFFE still steps to 0xFFFF, the last stamp given; the call after that clears the areas and
  // restarts at 1. Without the clearing, a mark left by an old search could pass for a visit in a
  // new one. 0 is never handed out, because it is the cleared value.
  constexpr uint32_t kLastStamp = 0xFFFE;
  if (searchStamp > kLastStamp) {
    ClearSearchStamps();
    searchStamp = 1;
  } else {
    ++searchStamp;
  }
  searchRunning = 1;
  return searchStamp;
}

void PlannerInstance::ClearSearchStamps() {
  for (Planner* planner : planners) {
    for (uint32_t i = 0; i < Planner::kLayerCount; ++i) {
      if (PlannerLayer* layer = planner->GetLayer(i)) layer->ClearSearchStamps();
    }
  }
}

void RegisterPlanner() {
  const MiddlewareLock lock;
  g_system->modules->Register(kPlannerSlot, new (kCategoryPlanner) PlannerInstance());
  RegisterChunkHandler(kPlannerChunkId, &AddPlannerChunk, &RemovePlannerChunk, &IsPlannerMeshTag);
}

PlannerInstance* GetPlannerInstance() {
  return static_cast<PlannerInstance*>(g_system->modules->GetInstance(kPlannerSlot));
}

Planner* GetPlanner(Space* space) {
  return space != nullptr ? static_cast<Planner*>(space->GetComponent(kPlannerSlot)) : nullptr;
}

uint32_t LayersInUse() {
  const MiddlewareLock lock;
  uint32_t mask = 0;
  for (const Planner* planner : GetPlannerInstance()->planners) {
    for (uint32_t i = 0; i < Planner::kLayerCount; ++i) {
      const PlannerLayer* layer = planner->GetLayer(i);
      // A layer that exists but holds no tile is left out; tiles in layers 0 and 3 alone give a
      // mask of 9.
      if (layer != nullptr && layer->GetTileCount() > 0) mask |= 1u << i;
    }
  }
  return mask;
}

}  // namespace bfx
