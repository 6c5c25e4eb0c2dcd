// The light stage of a view: the unbounded lights join the lights the cells brought, the
// first enabled directional light with a home cell becomes the sun, each light is decided
// to reach the view or not, and the shadow casters of the lights that shadow it are found
// by shadow-testing jobs. An entity drawn into a light's shadow map is listed with that
// light's render light; the sun, and each static light whose volume meets them, light the
// visible entities of the cells they reached.

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/IRenderLight.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellBin.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/ShadowTestingJob.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

namespace {

/// How far towards the light a directional light's shadow volume reaches.
constexpr float kSunDistance = 100000000.0f;
/// Shadow-testing batches: all that remain, unless more than this remain...
constexpr uint32_t kWholeBatchLimit = 384;
/// ...then batches of this many.
constexpr uint32_t kSplitBatch = 256;
constexpr uint32_t kShadowTestingStackWord = 0x4000;
/// An empty cascade rectangle runs from this to its negative.
constexpr float kNoExtent = 3.0e38f;

struct ShadowCastersBlock {
  CompletionCallbackBlock head;
  SceneLight* light;
  ShadowTestingResults* results;
};

/// Notes the light on a cell the view saw; the first light of a cell lists it as lit.
void NoteLightOnCell(Scene& scene, VisibilityRequest& request, SceneCell& cell, SceneLight* light) {
  CellViewState& view = cell.view;
  if (view.lastNotedLight == light) return;
  view.lastNotedLight = light;
  if (view.lights.count == 0) request.litCells.Append(scene.FrameArena(), &cell);
  if (!view.lights.Contains(light)) view.lights.Append(scene.FrameArena(), light);
}

bool SeenThisView(const Scene& scene, const SceneCell& cell) {
  return cell.view.frameStamp == scene.FrameCounter() && cell.view.frustums.count != 0;
}

bool MeetsAFrustum(const SceneLight& light, const SceneCell& cell) {
  for (uint32_t f = 0; f < cell.view.frustums.count; ++f) {
    if (light.Volume().IntersectsFrustum(cell.view.frustums.data[f])) return true;
  }
  return false;
}

/// A directional light reaches every visited cell that is active, lets directional lights
/// in and, for a dynamic light, is one of its cells.
void ReachVisitedCellsBySun(Scene& scene, VisibilityRequest& request, SceneLight& light) {
  for (uint32_t i = 0; i < request.visitedCells.count; ++i) {
    SceneCell& cell = *request.visitedCells.data[i];
    if (!cell.IsActive() || cell.BarsDirectionalLights()) continue;
    if (!light.IsStatic() && !light.HasCell(&cell)) continue;
    NoteLightOnCell(scene, request, cell, &light);
    light.viewLightFlags |= SceneLight::kViewReached;
  }
}

/// A static light reaches the view when its volume meets a frustum through which the view
/// saw one of its cells.
void ReachRegisteredCells(Scene& scene, VisibilityRequest& request, SceneLight& light, bool dynamic) {
  for (SceneCell* cell : light.Cells()) {
    if (cell == nullptr || !SeenThisView(scene, *cell)) continue;
    if (dynamic) {
      NoteLightOnCell(scene, request, *cell, &light);
    } else if (MeetsAFrustum(light, *cell)) {
      NoteLightOnCell(scene, request, *cell, &light);
      light.viewLightFlags |= SceneLight::kViewReached;
    }
  }
}

void ListEntity(Scene& scene, SceneEntity& entity) {
  if ((entity.viewFlags & SceneEntity::kViewListed) != 0) return;
  entity.viewFlags |= SceneEntity::kViewListed;
  scene.ViewState().visibleEntities.Append(scene.FrameArena(), &entity);
}

}  // namespace

const PolytopeBlock* ViewShadowVolume(Scene& scene, SceneLight& light) {
  if (light.viewShadowVolume != nullptr) return light.viewShadowVolume;
  const SceneViewState& state = scene.ViewState();
  Vector4 l;
  const bool local = !light.IsDirectional();
  if (!local) {
    const Vector4 d = light.Direction();
    l = {-d.x * kSunDistance, -d.y * kSunDistance, -d.z * kSunDistance, 0.0f};
  } else {
    l = light.Position();
    if (light.Kind() == SceneLight::kSpot && light.DerivedRadii()[0] > 0.0f) {
      const Vector4 d = light.Direction();
      const float back = light.DerivedRadii()[1] / light.DerivedRadii()[0];
      l = {l.x - d.x * back, l.y - d.y * back, l.z - d.z * back, l.w};
    }
  }
  Polytope casters;
  casters.Init();
  casters.allocator = &scene.ArenaAllocator();
  if (scene.HasClipPlane()) {
    const Vector4& c = scene.ClipPlane();
    casters.BuildClippedShadowCaster(state.viewFrustum, Plane{c.x, c.y, c.z, -c.w}, l, local);
  } else {
    casters.BuildShadowCaster(state.viewFrustum, l, local);
  }
  auto* block = TakeArenaBlock<PolytopeBlock>(scene.FrameArena(), static_cast<uint32_t>(casters.FlattenedBytes()));
  casters.Flatten(block);
  light.viewShadowVolume = block;
  light.viewShadowVolumeBytes = static_cast<uint32_t>(casters.FlattenedBytes());
  return block;
}

void AddShadowCaster(Scene& scene, SceneEntity& entity, SceneLight& light) {
  LinearArena& arena = scene.FrameArena();
  EntityLightLink& link = entity.viewLights.FindOrAdd(arena, &light, false, true);
  if ((link.state & EntityLightLink::kOnShadowList) == 0) {
    link.state |= EntityLightLink::kOnShadowList;
    if (light.GetRenderLight() != nullptr) entity.viewLights.shadowLights.Append(arena, light.GetRenderLight());
    ++scene.ViewState().shadowCasters;
  }
  ListEntity(scene, entity);
}

void ShadowCastersDone(void*, void* block, void* argument) {
  const auto& done = *static_cast<const ShadowCastersBlock*>(block);
  Scene& scene = *static_cast<TraversalDrain*>(argument)->scene;
  SceneEntity* const* entities = done.results->Entities();
  for (uint32_t i = 0; i < done.results->head.count; ++i) AddShadowCaster(scene, *entities[i], *done.light);
}

void QueueShadowCasterJobs(Scene& scene, SceneLight& light) {
  if ((light.viewLightFlags & SceneLight::kViewCastsShadows) == 0) return;
  const std::vector<SceneEntity*>& lit = light.LitEntities();
  if (light.unculledShadows) {
    for (SceneEntity* entity : lit) AddShadowCaster(scene, *entity, light);
    return;
  }
  const PolytopeBlock* casters = ViewShadowVolume(scene, light);
  const uint32_t casterBytes = light.viewShadowVolumeBytes;
  LinearArena& arena = scene.FrameArena();
  SceneViewState& state = scene.ViewState();
  const auto total = static_cast<uint32_t>(lit.size());
  for (uint32_t first = 0; first < total;) {
    const uint32_t remaining = total - first;
    const uint32_t count = remaining > kWholeBatchLimit ? kSplitBatch : remaining;
    auto* request = TakeArenaBlock<ShadowTestingRequest>(arena);
    request->categoryMask = light.viewShadowMask;
    request->entityCount = count;
    const uint32_t resultBytes = RoundUpToArenaStep(ShadowTestingResults::BytesFor(count));
    auto* results = TakeArenaBlock<ShadowTestingResults>(arena, resultBytes);
    results->head.count = 0;
    const uint32_t pointerBytes = RoundUpToArenaStep(count * static_cast<uint32_t>(sizeof(SceneEntity*)));
    auto* pointers = TakeArenaBlock<SceneEntity*>(arena, pointerBytes);
    for (uint32_t i = 0; i < count; ++i) pointers[i] = lit[first + i];

    const ShadowCastersBlock block{{&ShadowCastersDone}, &light, results};
    Job job;
    CompletionRecord* record = state.queueA.BeginJob(arena, state.context, &job, &block, sizeof(block));
    job.run = &RunJobHarness<JobHarness_JobShadowTesting>;
    job.sizeHint = kShadowTestingStackWord;
    job.AddInput(request, static_cast<uint32_t>(sizeof(ShadowTestingRequest)));
    job.AddInput(pointers, pointerBytes);
    job.AddOutput(const_cast<PolytopeBlock*>(casters), casterBytes);
    job.SetScratch(results, resultBytes);
    state.queueA.AddJob(job, record);
    first += count;
  }
}

void SelectLights(Scene& scene, VisibilityRequest& request) {
  SceneViewState& state = scene.ViewState();
  LinearArena& arena = scene.FrameArena();
  state.visibleLights.Reserve(arena, SceneViewState::kReservedSelectedLights);
  request.litCells.Reserve(arena, SceneViewState::kReservedLitCells);

  for (SceneLight* light : scene.LightSlots()) {
    if (light == nullptr || light->Volume().kind != kVolumeUnbounded) continue;
    light->UpdateForView(scene);
    if ((light->viewLightFlags & (SceneLight::kViewLights | SceneLight::kViewListed)) == SceneLight::kViewLights) {
      light->viewLightFlags |= SceneLight::kViewListed;
      state.visibleLights.Append(arena, light);
    }
  }

  state.sun = nullptr;
  for (uint32_t i = 0; i < state.visibleLights.count; ++i) {
    SceneLight* light = state.visibleLights.data[i];
    if (light->IsEnabled() && light->HomeCell() != nullptr && light->Kind() == SceneLight::kDirectional) {
      state.sun = light;
      break;
    }
  }
  // Cascades the sun's render light leaves unfilled touch nothing.
  for (uint32_t c = 0; c < SceneViewState::kSunCascades; ++c)
    state.sunBounds[SceneViewState::kSunAxes + c] = {kNoExtent, -kNoExtent, kNoExtent, -kNoExtent};
  if (state.sun != nullptr && state.sun->GetRenderLight() != nullptr) {
    CommonRenderDevice* device = scene.Device();
    state.sun->GetRenderLight()->ComputeCascadeBounds(device != nullptr ? device->GetCurrentScene() : nullptr,
                                                      state.sunBounds);
  }

  state.queueA.Reset();
  for (uint32_t i = 0; i < state.visibleLights.count; ++i) {
    SceneLight& light = *state.visibleLights.data[i];
    if ((light.viewLightFlags & SceneLight::kViewLights) == 0 || light.HomeCell() == nullptr) continue;
    const uint32_t sharedCount = state.visibleSharedTerrain.count;
    if (light.IsDirectional()) {
      ReachVisitedCellsBySun(scene, request, light);
    } else {
      // A dynamic light reached the view already when a cell's light record let it through.
      const bool dynamic = !light.IsStatic();
      if (!dynamic || (light.viewLightFlags & SceneLight::kViewReached) != 0)
        ReachRegisteredCells(scene, request, light, dynamic);
    }
    if ((light.viewLightFlags & SceneLight::kViewReached) != 0) {
      QueueShadowCasterJobs(scene, light);
    } else {
      for (uint32_t s = sharedCount; s < state.visibleSharedTerrain.count; ++s)
        state.visibleSharedTerrain.data[s]->view.listed = 0;
      state.visibleSharedTerrain.count = sharedCount;
    }
  }
  TraversalDrain drain{&scene, &request};
  state.queueA.Drain(&drain);
  LightVisibleEntitiesInLitCells(scene);
}

void LightVisibleEntitiesInLitCells(Scene& scene) {
  SceneViewState& state = scene.ViewState();
  LinearArena& arena = scene.FrameArena();
  for (uint32_t i = 0; i < state.visibleEntities.count; ++i) {
    SceneEntity& entity = *state.visibleEntities.data[i];
    if ((entity.viewFlags & SceneEntity::kViewVisible) == 0) continue;
    if ((entity.KindFlags() & EntityCullData::kDrawnInViewsMask) != EntityCullData::kDrawnInViewsValue) continue;
    for (const SceneCellBin* bin : entity.Bins()) {
      if (bin->owner == nullptr) continue;
      const ArenaList<SceneLight*>& noted = bin->owner->view.lights;
      for (uint32_t l = 0; l < noted.count; ++l) {
        SceneLight* light = noted.data[l];
        // Dynamic lights reach their entities through their own links.
        if (!light->IsStatic() && !light->IsDirectional()) continue;
        if ((light->viewLightFlags & SceneLight::kViewReached) == 0) continue;
        if ((light->viewLightMask & entity.PassMask()) == 0) continue;
        if (light->IsDirectional() ? light != state.sun : !VolumesOverlap(light->Volume(), entity.WorldBounds()))
          continue;
        EntityLightLink& link = entity.viewLights.FindOrAdd(arena, light, true, false);
        link.state |= EntityLightLink::kReaches;
        if ((link.state & EntityLightLink::kOnLightList) == 0) {
          link.state |= EntityLightLink::kOnLightList;
          entity.viewLights.lights.Append(arena, light);
        }
      }
    }
  }
}

}  // namespace zyn
