// Stage 4 of a view: the terrain callback decides which terrain instances are drawn, and the
// drawables that ask for it decide whether their entities stay in the view.

#include <cmath>

#include "engine/instance/drawing/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/TerrainNode.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/terrain/TerrainQueryBlock.h"
#include "engine/scene/visibility/EntityDrawFlags.h"
#include "engine/scene/visibility/EntityViewPrefetch.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/TerrainStages.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "engine/world/terrain/SceneTerrainCallback.h"

namespace zyn {

namespace {

/// Entry words of a terrain instance the query block carries: flags, kind and id.
constexpr uint32_t kFlagsWord = 0;
constexpr uint32_t kKindWord = 1;
constexpr uint32_t kIdWord = 2;

void FillQuery(const SceneCell* cell, const SceneTerrainInstance& instance, TerrainCallbackQuery* query) {
  // The world's filler names the placement's node data; the scene adds the instance's words.
  GetTerrainQueryBlock().Fill(cell, instance, TerrainDrawRecord::kAllMasks, query);
  query->cell = cell;
  query->instanceFlags = instance.entry.words[kFlagsWord];
  query->kindWord = instance.entry.words[kKindWord];
  query->idWord = instance.entry.words[kIdWord];
  query->shadowObject =
      (query->instanceFlags & TerrainCallbackQuery::kHasShadowObject) != 0 ? instance.renderInstance : nullptr;
  BasicCullingVolume bounds;
  bounds.box = instance.worldBox;
  bounds.kind = kVolumeOrientedBox;
  const Vector4& centre = instance.worldBox.centre;
  query->bounds = {centre.x, centre.y, centre.z, std::sqrt(bounds.GetRadiusSquared())};
  query->matrix = instance.LocalToWorld();
  query->value = TerrainCallbackQuery::kNoValue;
  query->result = 0;
}

/// Whether the instance's world box and root node meet the cell's view volume.
bool MeetsViewVolume(const SceneTerrainInstance& instance, SceneCell& cell) {
  const ViewVolume* volume = cell.GetViewVolume();
  if (volume == nullptr) return false;
  BasicCullingVolume bounds;
  bounds.box = instance.worldBox;
  bounds.kind = kVolumeOrientedBox;
  if (!volume->ReachesVolume(bounds, false)) return false;
  if (instance.nodes == nullptr) return true;
  alignas(16) unsigned char room[PolytopeBlock::ViewBytes()];
  auto* polytope = reinterpret_cast<PolytopeBlock*>(room);
  volume->ToPolytope(polytope);
  // The block's verts are relative to the volume's view point; the nodes are in the
  // object's own space.
  polytope->Translate(volume->viewPoint);
  polytope->Transform(instance.WorldToLocal());
  return TerrainNode::TestPolytopeBlock(instance.nodes[0], *polytope) != kCullingApart;
}

/// The draw flags of an entity as the view left it: visible, lit, shadowing.
uint32_t ViewDrawFlags(const SceneEntity& entity) {
  const EntityViewLights& own = entity.viewLights;
  return ((entity.viewFlags & SceneEntity::kViewVisible) != 0 ? kDrawVisible : 0) |
         (own.HasLights() || !entity.Lights().empty() ? kDrawHasLights : 0) |
         (own.HasShadowLights() ? kDrawHasShadowLights : 0);
}

/// Drops the entities whose drawables say they are not visible in the view.
void FilterEntities(Scene& scene) {
  ArenaList<SceneEntity*>& list = scene.ViewState().visibleEntities;
  for (uint32_t i = 0; i < list.count;) {
    if (i + kViewPartsPrefetchAhead < list.count) PrefetchDrawableChoice(*list.data[i + kViewPartsPrefetchAhead]);
    SceneEntity* entity = list.data[i];
    IDrawable* drawable = entity->GetDrawable();
    if ((entity->GetPublicData().flags & SceneEntityPublicData::kVisibilityCallback) != 0 && drawable != nullptr) {
      DrawFrame frame;
      frame.flags = ViewDrawFlags(*entity);
      frame.frameWord = entity->viewWords[1];
      frame.lodValue = entity->lodDistance.load(std::memory_order_relaxed);
      if (!drawable->IsVisibleInView(entity->GetPublicData().matrix, frame)) {
        // The last entry takes its place: the list is not sorted again.
        list.RemoveSwap(i);
        entity->ResetVisibilityState();
        continue;
      }
    }
    ++i;
  }
}

}  // namespace

void TestTerrainInstance(Scene& scene, SceneTerrainInstance& instance, SceneCell* cell, bool lightPass) {
  instance.viewDrawBlock = nullptr;
  ISceneTerrainCallback* callback = scene.GetTerrainCallback();
  if (callback == nullptr) return;
  TerrainCallbackQuery query;
  FillQuery(cell, instance, &query);
  TerrainDrawRecord draw;
  if (!callback->PrepareNode(query, draw)) return;
  const bool seen = lightPass || cell == nullptr || MeetsViewVolume(instance, *cell);
  if (!seen || !callback->PrepareNodeBlend(query)) return;
  auto* copy = TakeArenaBlock<TerrainDrawRecord>(scene.FrameArena());
  *copy = draw;
  instance.viewDrawBlock = copy;
}

void FilterAndCullShadows(Scene& scene, VisibilityRequest& request) {
  const uint32_t frame = scene.FrameCounter();
  for (uint32_t i = 0; i < request.visitedCells.count; ++i) {
    SceneCell* cell = request.visitedCells.data[i];
    for (uint32_t k = 0; k < cell->GetPlacedObjectCount(); ++k)
      TestTerrainInstance(scene, cell->GetPlacedObject(k), cell, false);
  }
  for (uint32_t i = 0; i < request.litCells.count; ++i) {
    SceneCell* cell = request.litCells.data[i];
    if (cell->view.lastVisitFrame == frame) continue;
    for (uint32_t k = 0; k < cell->GetPlacedObjectCount(); ++k)
      TestTerrainInstance(scene, cell->GetPlacedObject(k), cell, true);
  }
  const ArenaList<SharedTerrainInstance*>& shared = scene.ViewState().visibleSharedTerrain;
  for (uint32_t i = 0; i < shared.count; ++i) TestTerrainInstance(scene, shared.data[i]->record, nullptr, false);
  FilterEntities(scene);
}

}  // namespace zyn
