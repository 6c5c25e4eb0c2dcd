// The gathering of a seen cell: its bins' entities go in batches to occlusion-tree jobs that
// test them against the cell's view volume, and the jobs' results mark and list what passed.

#include <cstring>

#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/EntityViewPrefetch.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/OcclusionBatcher.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

void SceneCell::GatherForOcclusion(Scene& scene, ViewVolume& volume) {
  LinearArena& arena = scene.FrameArena();
  Frustum frustum{};
  frustum.Init();
  frustum.allocator = &scene.ArenaAllocator();
  Frustum::FromViewVolume(&frustum, volume.screenMinX, volume.screenMaxX, volume.screenMinY, volume.screenMaxY, volume);
  view.frustums.Append(arena, frustum);

  // V, the cell's packed volume, with P, the corners of the cell's frustum, right behind it.
  const uint32_t treeBytes = volume.SerialisedSize();
  const uint32_t pointBytes = static_cast<uint32_t>(sizeof(Vector4)) * (frustum.verts.count + 1);
  auto* tree = TakeArenaBlock<PackedOcclusionTree>(arena, treeBytes + pointBytes);
  volume.Serialise(tree);
  frustum.SerialiseVerts(reinterpret_cast<PointSet*>(reinterpret_cast<unsigned char*>(tree) + treeBytes));

  OcclusionBatcher batcher(scene, this, tree, treeBytes + pointBytes, hasBounds_);
  uint32_t items = static_cast<uint32_t>(lights_.size() + sharedInstances_.size() + lightRecords_.size());
  for (const SceneCellBin& bin : bins_) items += static_cast<uint32_t>(bin.entities.size());
  batcher.SetRemaining(items);
  batcher.AddBins(*this);
  // Lights registered in the cell go as loose volumes; a light already on the view's list
  // needs no test, and leaves the room it would have taken to the rest.
  for (uint32_t k = 0; k < lights_.size(); ++k) {
    SceneLight* light = lights_[k];
    light->UpdateForView(scene);
    if ((light->viewLightFlags & (SceneLight::kViewLights | SceneLight::kViewListed)) == SceneLight::kViewLights) {
      batcher.AddLooseVolume(OcclusionBatcher::kCellLight | k, &light->Volume());
    } else {
      batcher.SkipItem();
    }
  }
  // Shared terrain not yet seen in the view goes as its world box.
  batcher.AddSharedTerrain(*this);
  // Dynamic lights carried into the cell: tested with the trees of the views that brought
  // them here, unless the light is listed already and reaches the cell unclipped.
  for (uint32_t r = 0; r < lightRecords_.size(); ++r) {
    const SceneCellLightRecord& record = lightRecords_[r];
    SceneLight* light = record.light;
    if (light == nullptr) {
      batcher.SkipItem();
      continue;
    }
    light->UpdateForView(scene);
    const uint8_t flags = light->viewLightFlags;
    if ((flags & SceneLight::kViewLights) == 0 || (flags & SceneLight::kViewReached) != 0 ||
        light->Kind() == SceneLight::kDirectional) {
      batcher.SkipItem();
    } else if ((flags & SceneLight::kViewListed) == 0 || (!record.IsUnclipped() && light->HomeCell() != this)) {
      batcher.AddTreeVolume(OcclusionBatcher::kLightRecord | r, &light->Volume(), record.packedTrees.data(),
                            static_cast<uint32_t>(record.packedTrees.size()),
                            static_cast<uint32_t>(record.viewVolumes.size()));
    } else {
      light->viewLightFlags |= SceneLight::kViewReached;
      batcher.SkipItem();
    }
  }
  batcher.FlushLast();
}

namespace {

/// Fetches the view state of the bin entity a result entry names (nothing for other kinds).
void PrefetchOccludedEntity(const SceneCell& cell, uint32_t entry) {
  if ((entry & OcclusionBatcher::kKindMask) != OcclusionBatcher::kBinEntity) return;
  const uint32_t bin = (entry >> OcclusionBatcher::kBinShift) & OcclusionBatcher::kBinMask;
  __builtin_prefetch(cell.GetBin(bin).entities[entry & OcclusionBatcher::kIndexMask]);
}

}  // namespace

void SceneCell::ApplyOcclusionResults(void*, void* block, void* argument) {
  const auto& done = *static_cast<const OcclusionResultsBlock*>(block);
  Scene& scene = *static_cast<TraversalDrain*>(argument)->scene;
  SceneViewState& state = scene.ViewState();
  const uint32_t count = done.results->count;
  const auto* entries = reinterpret_cast<const uint32_t*>(done.results + 1);
  // Shared terrain is drawn through the cell's volume with the cell's occluder polygons
  // carved in: one copy for the batch, made when its first instance is met.
  ViewVolume* occluded = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    if (i + kViewPartsPrefetchAhead < count) PrefetchOccludedEntity(*done.cell, entries[i + kViewPartsPrefetchAhead]);
    const uint32_t entry = entries[i];
    const uint32_t kind = entry & OcclusionBatcher::kKindMask;
    if (kind == OcclusionBatcher::kCellLight || kind == OcclusionBatcher::kLightRecord) {
      const uint32_t index = entry & OcclusionBatcher::kIndexMask;
      SceneLight* light = kind == OcclusionBatcher::kCellLight ? done.cell->lights_[index]
                                                                : done.cell->lightRecords_[index].light;
      if (kind == OcclusionBatcher::kLightRecord) light->viewLightFlags |= SceneLight::kViewReached;
      if ((light->viewLightFlags & SceneLight::kViewListed) == 0) {
        light->viewLightFlags |= SceneLight::kViewListed;
        state.visibleLights.Append(scene.FrameArena(), light);
      }
      continue;
    }
    if (kind == OcclusionBatcher::kSharedTerrain) {
      // Seen through this cell: it is drawn through the cell's volume too.
      SharedTerrainInstance* shared = done.cell->sharedInstances_[entry & OcclusionBatcher::kIndexMask];
      shared->view.visible = 1;
      if (occluded == nullptr && done.cell->view.volume != nullptr) occluded = done.cell->OccludedVolume(scene);
      if (occluded != nullptr) shared->view.volumes.Append(scene.FrameArena(), occluded);
      if (shared->view.listed == 0) {
        shared->view.listed = 1;
        state.visibleSharedTerrain.Append(scene.FrameArena(), shared);
      }
      continue;
    }
    if (kind != OcclusionBatcher::kBinEntity) continue;
    const uint32_t bin = (entry >> OcclusionBatcher::kBinShift) & OcclusionBatcher::kBinMask;
    SceneEntity* entity = done.cell->bins_[bin].entities[entry & OcclusionBatcher::kIndexMask];
    if ((entity->viewFlags & SceneEntity::kViewVisible) != 0) continue;
    entity->viewFlags |= SceneEntity::kViewVisible | SceneEntity::kViewListed;
    state.visibleEntities.Append(scene.FrameArena(), entity);
  }
}

}  // namespace zyn
