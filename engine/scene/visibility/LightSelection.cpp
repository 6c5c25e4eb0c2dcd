// The light stage of a view: the unbounded lights join the lights the cells brought, the
// first enabled directional light with a home cell becomes the sun, and each light that may
// light the view walks the cells it reaches: the sun back from the cells the view saw to its
// home cell, a static light out from its home cell, a dynamic light over the cells it was
// carried into. What the walks batch for the culling jobs links entities with the lights
// that light them and draws the shadow casters of each light into its shadow map.

#include <cstring>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/IRenderLight.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/DynamicEntityBatcher.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/LightCellWalks.h"
#include "engine/scene/visibility/ShadowTestingJob.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/visibility/VisibilityStages.h"
#include "engine/world/terrain/SceneTerrainCallback.h"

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

/// The region that can cast shadows into the view: the hull of the view frustum (or of its
/// part before the clip plane) and the light, or the frustum swept towards a directional one.
void BuildShadowVolume(Scene& scene, const SceneLight& light, Polytope* casters) {
  const bool local = !light.IsDirectional();
  Vector4 l;
  if (!local) {
    const Vector4 d = light.Direction();
    l = {-d.x * kSunDistance, -d.y * kSunDistance, -d.z * kSunDistance, 0.0f};
  } else {
    l = light.Position();
    if (light.Kind() == SceneLight::kSpot && light.DerivedRadii()[0] > 0.0f) {
      // A spot's apex lies behind its position by the near radius over the cone's slope.
      const Vector4 d = light.Direction();
      const float back = light.DerivedRadii()[1] / light.DerivedRadii()[0];
      l = {l.x - d.x * back, l.y - d.y * back, l.z - d.z * back, l.w};
    }
  }
  const Frustum& frustum = scene.ViewState().viewFrustum;
  if (scene.HasClipPlane()) {
    const Vector4& c = scene.ClipPlane();
    casters->BuildClippedShadowCaster(frustum, Plane{c.x, c.y, c.z, -c.w}, l, local);
  } else {
    casters->BuildShadowCaster(frustum, l, local);
  }
}

}  // namespace

const PolytopeBlock* GetFlatShadowVolume(Scene& scene, SceneLight& light) {
  if (light.viewShadowVolume != nullptr) return light.viewShadowVolume;
  Polytope casters;
  casters.Init();
  casters.allocator = &scene.ArenaAllocator();
  if (!light.unculledShadows) BuildShadowVolume(scene, light, &casters);
  const auto bytes = static_cast<uint32_t>(casters.FlattenedBytes());
  auto* block = TakeArenaBlock<PolytopeBlock>(scene.FrameArena(), bytes);
  casters.Flatten(block);
  light.viewShadowVolume = block;
  light.viewShadowVolumeBytes = bytes;
  light.viewMovedShadowVolume = nullptr;
  light.viewMovedShadowOffset = {0.0f, 0.0f, 0.0f, 0.0f};
  return block;
}

const PolytopeBlock* GetFlatShadowVolumeAt(Scene& scene, SceneLight& light, const Vector4& offset) {
  const PolytopeBlock* flat = GetFlatShadowVolume(scene, light);
  const Vector4& cached = light.viewMovedShadowOffset;
  if (light.viewMovedShadowVolume != nullptr && cached.x == offset.x && cached.y == offset.y && cached.z == offset.z)
    return light.viewMovedShadowVolume;
  auto* moved = TakeArenaBlock<PolytopeBlock>(scene.FrameArena(), light.viewShadowVolumeBytes);
  std::memcpy(static_cast<void*>(moved), flat, light.viewShadowVolumeBytes);
  moved->Translate(offset);
  light.viewMovedShadowVolume = moved;
  light.viewMovedShadowOffset = offset;
  return moved;
}

EntityLightLink& LinkEntityToLight(Scene& scene, SceneEntity& entity, SceneLight& light) {
  const uint32_t pass = entity.PassMask();
  const bool lit = (light.viewLightMask & pass) != 0 &&
                   (entity.KindFlags() & EntityCullData::kDrawnInViewsMask) == EntityCullData::kDrawnInViewsValue &&
                   (entity.viewFlags & SceneEntity::kViewVisible) != 0;
  const bool shadowed = (light.viewShadowMask & pass) != 0 &&
                        (light.viewLightFlags & SceneLight::kViewCastsShadows) != 0 &&
                        (entity.KindFlags() & EntityCullData::kCastsShadows) != 0;
  return entity.viewLights.FindOrAdd(scene.FrameArena(), &light, lit, shadowed);
}

void ListForView(Scene& scene, SceneEntity& entity) {
  if ((entity.viewFlags & SceneEntity::kViewListed) != 0) return;
  entity.viewFlags |= SceneEntity::kViewListed;
  scene.ViewState().visibleEntities.Append(scene.FrameArena(), &entity);
}

void AddShadowCaster(Scene& scene, SceneEntity& entity, SceneLight& light) {
  LinearArena& arena = scene.FrameArena();
  EntityLightLink& link = LinkEntityToLight(scene, entity, light);
  if ((link.state & EntityLightLink::kOnShadowList) == 0) {
    link.state |= EntityLightLink::kOnShadowList;
    if (light.GetRenderLight() != nullptr) entity.viewLights.shadowLights.Append(arena, light.GetRenderLight());
    ++scene.ViewState().shadowCasters;
  }
  ListForView(scene, entity);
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
  const PolytopeBlock* casters = GetFlatShadowVolume(scene, light);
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
    state.queueA.AddJob(job, record, count);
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
    ISceneTerrainCallback* terrain = scene.GetTerrainCallback();
    if (terrain != nullptr && !terrain->AdmitsLight(light)) {
      light.viewLightFlags &= static_cast<uint8_t>(~SceneLight::kViewReached);
      continue;
    }
    const uint32_t sharedCount = state.visibleSharedTerrain.count;
    if (light.IsDirectional()) {
      GatherSunCells(scene, light, request.visitedCells, request.litCells);
    } else if (light.IsStatic()) {
      GatherStaticLightCells(scene, light, request.litCells);
    } else if ((light.viewLightFlags & SceneLight::kViewReached) != 0) {
      // A dynamic light reached the view already when a cell's light record let it through.
      QueueDynamicEntityJobs(scene, light);
      for (SceneCell* cell : light.Cells()) {
        if (cell == nullptr) continue;
        cell->view.ResetFrameState(scene.FrameCounter());
        NoteLightOnCell(scene, request.litCells, *cell, light);
      }
      QueueShadowCasterJobs(scene, light);
    }
    if ((light.viewLightFlags & SceneLight::kViewReached) == 0) {
      for (uint32_t s = sharedCount; s < state.visibleSharedTerrain.count; ++s)
        state.visibleSharedTerrain.data[s]->view.listed = 0;
      state.visibleSharedTerrain.count = sharedCount;
    }
  }
  TraversalDrain drain{&scene, &request};
  state.queueA.Drain(&drain);
}

}  // namespace zyn
