// What a light's walk does with each cell it lights: the light is noted on the cell for the
// view, and the cell's bin entities go in batches to occlusion-tree jobs against the light's
// volume, whose results link the entities with the light, put the light on the lists of
// those it lights and draw those it shadows into its shadow map.

#include <cmath>

#include "engine/render/resources/IRenderLight.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellBin.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/LightCellWalks.h"
#include "engine/scene/visibility/OcclusionBatcher.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/visibility/VisibilityStages.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

/// A light batch's entry of a bin entity, and its flag: the job found it casting a shadow
/// into the view. An entry with only the flag's bit names a shared terrain instance.
constexpr uint32_t kLitBinEntity = 0x40000000u;
constexpr uint32_t kCastsIntoView = 0x80000000u;
static_assert(kLitBinEntity == OcclusionBatcher::kBinEntity && kCastsIntoView == OcclusionBatcher::kSharedTerrain);

/// A light's walk reached the shared instance: the light goes on its list for the view, and
/// the instance on the view's shared terrain, so that it is drawn lit or into the shadows.
void ApplyLightToSharedTerrain(Scene& scene, SceneLight& light, SharedTerrainInstance& shared) {
  SceneViewState& state = scene.ViewState();
  SharedTerrainViewState& view = shared.view;
  view.ResetFrameState(scene.FrameCounter());
  if (view.lastNotedLight != &light) {
    view.lastNotedLight = &light;
    view.lit = 1;
    if ((light.viewLightFlags & SceneLight::kViewCastsShadows) != 0) view.shadowed = 1;
    if (!view.lights.Contains(&light)) view.lights.Append(scene.FrameArena(), &light);
  }
  if (view.listed == 0) {
    view.listed = 1;
    state.visibleSharedTerrain.Append(scene.FrameArena(), &shared);
  }
}

/// How one light's batch result touches one entity.
void ApplyLightToEntity(Scene& scene, SceneLight& light, SceneEntity& entity, bool castsIntoView) {
  SceneViewState& state = scene.ViewState();
  LinearArena& arena = scene.FrameArena();
  const bool visible = (entity.viewFlags & SceneEntity::kViewVisible) != 0;
  const uint32_t pass = entity.PassMask();
  const bool lit = visible &&
                   (entity.KindFlags() & EntityCullData::kDrawnInViewsMask) == EntityCullData::kDrawnInViewsValue &&
                   (light.viewLightMask & pass) != 0;
  const bool caster = (entity.KindFlags() & EntityCullData::kCastsShadows) != 0 &&
                      (light.viewLightFlags & SceneLight::kViewCastsShadows) != 0 && (light.viewShadowMask & pass) != 0;
  if (!lit && !caster) return;
  EntityLightLink& link = entity.viewLights.FindOrAdd(arena, &light, lit, caster);
  link.state |= EntityLightLink::kReaches;
  if (lit && (link.state & EntityLightLink::kOnLightList) == 0) {
    link.state |= EntityLightLink::kOnLightList;
    entity.viewLights.lights.Append(arena, &light);
  }
  if (!caster || (link.state & EntityLightLink::kShadowHandled) != 0) return;
  link.state |= EntityLightLink::kShadowHandled;
  if (visible || light.unculledShadows || castsIntoView) {
    AddShadowCaster(scene, entity, light);
    IRenderLight* render = light.GetRenderLight();
    if (render != nullptr && render->CastsLocalShadows()) ReportCasterBounds(entity, light);
  } else if ((entity.viewFlags & (SceneEntity::kViewListed | SceneEntity::kViewTouched)) == 0) {
    // Not drawn, but its links must be forgotten at the end of the view.
    entity.viewFlags |= SceneEntity::kViewTouched;
    state.touchedEntities.Append(arena, &entity);
  }
}

}  // namespace

void NoteLightOnCell(Scene& scene, ArenaList<SceneCell*>& litCells, SceneCell& cell, SceneLight& light) {
  CellViewState& view = cell.view;
  if (view.lastNotedLight == &light) return;
  view.lastNotedLight = &light;
  if (view.lights.count == 0) litCells.Append(scene.FrameArena(), &cell);
  if (!view.lights.Contains(&light)) view.lights.Append(scene.FrameArena(), &light);
}

void BatchCellForLight(Scene& scene, SceneCell& cell, SceneLight& light, const ViewVolume* volume) {
  uint32_t items = cell.GetSharedInstanceCount();
  for (uint32_t b = 0; b < cell.GetBinCount(); ++b) items += static_cast<uint32_t>(cell.GetBin(b).entities.size());
  if (items == 0) return;
  PackedOcclusionTree* tree = nullptr;
  uint32_t treeBytes = 0;
  if (volume != nullptr) {
    treeBytes = volume->SerialisedSize();
    tree = TakeArenaBlock<PackedOcclusionTree>(scene.FrameArena(), treeBytes);
    volume->Serialise(tree);
  }
  const PolytopeBlock* casters = nullptr;
  uint32_t casterBytes = 0;
  if ((light.viewLightFlags & SceneLight::kViewCastsShadows) != 0 && !light.unculledShadows) {
    casters = GetFlatShadowVolume(scene, light);
    casterBytes = light.viewShadowVolumeBytes;
  }
  OcclusionBatcher batcher(scene, &cell, light, tree, treeBytes, casters, casterBytes);
  batcher.SetRemaining(items);
  batcher.AddBins(cell);
  batcher.AddSharedTerrain(cell);
  batcher.FlushLast();
}

void LightOcclusionDone(void*, void* block, void* argument) {
  const auto& done = *static_cast<const OcclusionResultsBlock*>(block);
  Scene& scene = *static_cast<TraversalDrain*>(argument)->scene;
  const uint32_t count = done.results->count;
  const auto* entries = reinterpret_cast<const uint32_t*>(done.results + 1);
  for (uint32_t i = 0; i < count; ++i) {
    if (i + 3 < count) __builtin_prefetch(&entries[i + 3]);
    const uint32_t entry = entries[i];
    if ((entry & kLitBinEntity) == 0) {
      // Lights are not batched for lights: the rest name shared terrain.
      if ((entry & kCastsIntoView) != 0)
        ApplyLightToSharedTerrain(scene, *done.light, *done.cell->GetSharedInstance(entry & OcclusionBatcher::kIndexMask));
      continue;
    }
    const uint32_t bin = (entry >> OcclusionBatcher::kBinShift) & OcclusionBatcher::kBinMask;
    SceneEntity* entity = done.cell->GetBin(bin).entities[entry & OcclusionBatcher::kIndexMask];
    ApplyLightToEntity(scene, *done.light, *entity, (entry & kCastsIntoView) != 0);
  }
}

void ReportCasterBounds(const SceneEntity& entity, const SceneLight& light) {
  IRenderLight* render = light.GetRenderLight();
  if (render == nullptr || (entity.viewFlags & SceneEntity::kViewVisible) == 0) return;
  if ((entity.KindFlags() & EntityCullData::kDrawnInViewsMask) != EntityCullData::kDrawnInViewsValue) return;
  const BasicCullingVolume& bounds = entity.WorldBounds();
  Vector4 centre;
  Vector4 reach;
  if (bounds.kind == kVolumeOrientedBox) {
    // The render light takes axis-aligned receivers: the box's enclosing one.
    const OrientedBox& box = bounds.box;
    centre = box.centre;
    reach = {std::fabs(box.axes[0].x) + std::fabs(box.axes[1].x) + std::fabs(box.axes[2].x),
             std::fabs(box.axes[0].y) + std::fabs(box.axes[1].y) + std::fabs(box.axes[2].y),
             std::fabs(box.axes[0].z) + std::fabs(box.axes[1].z) + std::fabs(box.axes[2].z), 0.0f};
  } else if (bounds.kind == kVolumeSphere) {
    centre = {bounds.sphere.x, bounds.sphere.y, bounds.sphere.z, 1.0f};
    reach = {bounds.sphere.w, bounds.sphere.w, bounds.sphere.w, 0.0f};
  } else {
    return;
  }
  render->AddReceiverBounds({centre.x - reach.x, centre.y - reach.y, centre.z - reach.z, 1.0f},
                            {centre.x + reach.x, centre.y + reach.y, centre.z + reach.z, 1.0f});
}

}  // namespace zyn
