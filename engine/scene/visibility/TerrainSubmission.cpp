// Stage 5 of a view: each drawn terrain instance is cut into its node blocks, and a
// terrain-node job per block and query marks the nodes the view sees through each volume,
// those each of the view's lights reaches and the sun's shadow cascades each node touches;
// once the last job of an instance reported, the instance is drawn with the shadow views of
// its nodes, the view's marks of its nodes (seen, near), its lights (the sun first) and each
// node's bits of the lights that reach it, in the device's layout.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "engine/core/jobs/JobHarness.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/IRenderLight.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/render/terrain/RenderTerrain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/entities/SceneLight.h"
#include "engine/scene/terrain/SharedTerrainInstance.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/TerrainNodeJob.h"
#include "engine/scene/visibility/TerrainStages.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "engine/world/terrain/TerrainNodes.h"

namespace zyn {

namespace {

/// The stack-size word of a terrain-node job; the tag of the device's frame memory.
constexpr uint32_t kTerrainJobStackWord = 0x8000;
constexpr uint32_t kMarkMemoryTag = 10;
/// Bytes before the mark words in their block: the node count.
constexpr uint32_t kMarkHeaderBytes = 32;
/// The device's per-node light words, and where a light's bit lies in them.
constexpr uint32_t kLightWords = TerrainDrawArgs::kNodeLightWords;
constexpr uint32_t kFirstWordLights = TerrainDrawArgs::kFirstWordLights;
constexpr uint32_t kWordLights = TerrainDrawArgs::kWordLights;
constexpr uint32_t kLightBitsMask = 0xFFFF;
constexpr uint32_t kFirstWordLightMask = (1u << kFirstWordLights) - 1;
/// Where the rectangle query leaves the cascades a node touches in its mark word; the sun's
/// cascades are the frame's first shadow views.
constexpr uint32_t kCascadeShift = 28;
constexpr uint32_t kCascadeBits = 0xF;

/// The most shadow lights a cell's model is drawn for.
constexpr uint32_t kMaxModelShadowLights = 64;
/// What the device is told for a cell's model: not visible itself, every cascade, no mirror.
constexpr uint32_t kAllCascadesLimit = 0xFFFFFFFFu;
constexpr uint32_t kModelNotMirrored = 0;
/// The passes an instance is drawn in: all of them in the view, the shadow pass when it is
/// only lit.
constexpr uint32_t kAllPasses = 0xFFFFFFFFu;
constexpr uint32_t kShadowPass = 0x80;
/// The view's marks are the device's per-node view flags, word for word.
static_assert(TerrainNodeQuery::kViewTreeMask == TerrainDrawArgs::kNodeVisible);
static_assert(TerrainNodeQuery::kPlaneMask == TerrainDrawArgs::kNodeNear);

/// One instance's submission in the frame arena: what its draw needs once its node jobs
/// reported.
struct TerrainSubmission {
  IRenderTerrainInstance* renderInstance;
  /// The nodes' mark words: the first also holds the view's marks, the first 12 lights' bits
  /// and the cascades; each further one (null until a light needs it) 16 lights' bits.
  uint32_t* marks[kLightWords];
  /// The device's per-node shadow-view words, or null when the sun's cascades were not asked.
  uint32_t* shadowViews;
  /// The nodes' view flags (the first mark words) once a view volume tested them; null
  /// while none did, so the device counts every node as seen.
  const uint32_t* nodeFlags;
  /// The draw's render lights in the order of their bits, and whether any light marks nodes.
  IRenderLight** lights;
  uint32_t lightCount;
  bool nodeLights;
  uint32_t nodeCount;
  uint32_t pendingJobs;
  uint32_t passWord;
  Matrix world;
};

/// What a terrain-node job's completion hands back.
struct TerrainJobBlock {
  CompletionCallbackBlock head;
  Scene* scene;
  TerrainSubmission* submission;
};

/// The nodes' light bits in the device's layout (device frame memory): every node has a mask
/// of its own, so a node no light reached takes none. Null without a device frame.
uint16_t* NodeLightMasks(Scene& scene, const TerrainSubmission& submission) {
  if (!submission.nodeLights || scene.Device() == nullptr) return nullptr;
  const uint32_t bytes = submission.nodeCount * kLightWords * static_cast<uint32_t>(sizeof(uint16_t));
  auto* masks = static_cast<uint16_t*>(scene.Device()->AllocFrame(bytes, kMarkMemoryTag));
  if (masks == nullptr) return nullptr;
  for (uint32_t n = 0; n < submission.nodeCount; ++n) {
    uint16_t* node = masks + size_t{n} * kLightWords;
    node[0] = static_cast<uint16_t>((submission.marks[0][n] & kFirstWordLightMask) | TerrainDrawArgs::kOwnMaskBit);
    for (uint32_t w = 1; w < kLightWords; ++w) {
      node[w] = static_cast<uint16_t>(submission.marks[w] != nullptr ? submission.marks[w][n] & kLightBitsMask : 0);
    }
  }
  return masks;
}

void DrawSubmission(Scene& scene, TerrainSubmission& submission) {
  if (submission.shadowViews != nullptr) {
    for (uint32_t n = 0; n < submission.nodeCount; ++n)
      submission.shadowViews[n] = submission.marks[0][n] >> kCascadeShift & kCascadeBits;
  }
  TerrainDrawArgs args{};
  args.words[TerrainDrawArgs::kPassWordArg] = submission.passWord;
  args.words[TerrainDrawArgs::kLightsArg] = reinterpret_cast<uintptr_t>(submission.lights);
  args.words[TerrainDrawArgs::kLightCountArg] = submission.lightCount;
  args.words[TerrainDrawArgs::kTransformArg] = reinterpret_cast<uintptr_t>(&submission.world);
  args.words[TerrainDrawArgs::kShadowViewsArg] = reinterpret_cast<uintptr_t>(submission.shadowViews);
  args.words[TerrainDrawArgs::kNodeLightMasksArg] = reinterpret_cast<uintptr_t>(NodeLightMasks(scene, submission));
  args.words[TerrainDrawArgs::kNodeFlagsArg] = reinterpret_cast<uintptr_t>(submission.nodeFlags);
  submission.renderInstance->Draw(args);
  ++scene.ViewState().submittedTerrain;
}

void TerrainJobDone(void*, void* block, void*) {
  const auto& done = *static_cast<const TerrainJobBlock*>(block);
  if (--done.submission->pendingJobs == 0) DrawSubmission(*done.scene, *done.submission);
}

/// The mark words of the instance's nodes: the device's frame memory, or the scene's frame
/// arena outside a device frame.
uint32_t* TakeMarks(Scene& scene, uint32_t nodeCount) {
  const uint32_t bytes = kMarkHeaderBytes + nodeCount * static_cast<uint32_t>(sizeof(uint32_t));
  void* memory = scene.Device() != nullptr ? scene.Device()->AllocFrame(bytes, kMarkMemoryTag) : nullptr;
  if (memory == nullptr) memory = TakeArenaBytes(scene.FrameArena(), bytes);
  std::memset(memory, 0, bytes);
  *static_cast<uint32_t*>(memory) = nodeCount;
  return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(memory) + kMarkHeaderBytes);
}

/// The device's per-node shadow-view words: they must outlive the view until the frame is
/// built, so without a device frame there are none.
uint32_t* TakeShadowViews(Scene& scene, uint32_t nodeCount) {
  if (scene.Device() == nullptr) return nullptr;
  return static_cast<uint32_t*>(
      scene.Device()->AllocFrame(nodeCount * static_cast<uint32_t>(sizeof(uint32_t)), kMarkMemoryTag));
}

/// Queues the job of one block and query; `extra` (null for none) is its fourth output. A
/// query that marks every node takes no block (null): its header is its only output.
void QueueBlockJob(Scene& scene, TerrainSubmission* submission, TerrainNodeQuery* query, const TerrainNodeBlock* block,
                   const void* extra, uint32_t extraBytes) {
  SceneViewState& state = scene.ViewState();
  uint32_t nodes = 0;
  const TerrainJobBlock callback{{&TerrainJobDone}, &scene, submission};
  Job job;
  CompletionRecord* record = state.queueA.BeginJob(scene.FrameArena(), state.context, &job, &callback, sizeof(callback));
  job.run = &RunJobHarness<JobHarness_JobTerrainNodeIntersections>;
  job.PushParam(0u, 0u);
  job.AddOutput(query, static_cast<uint32_t>(sizeof(TerrainNodeQuery)));
  if (block != nullptr) {
    job.sizeHint = kTerrainJobStackWord;
    nodes = block->root->SubtreeSize();
    job.AddOutput(const_cast<TerrainNodeBlock*>(block), static_cast<uint32_t>(offsetof(TerrainNodeBlock, root)));
    job.AddOutput(const_cast<TerrainNode*>(block->root),
                  block->root->SubtreeSize() * static_cast<uint32_t>(sizeof(TerrainNode)));
    if (extra != nullptr) job.AddOutput(const_cast<void*>(extra), extraBytes);
  }
  ++submission->pendingJobs;
  state.queueA.AddJob(job, record, nodes);
}

TerrainNodeQuery* TakeQuery(Scene& scene, uint32_t kind, uint32_t* marks) {
  auto* query = TakeArenaBlock<TerrainNodeQuery>(scene.FrameArena());
  std::memset(static_cast<void*>(query), 0, sizeof(TerrainNodeQuery));
  query->kind = kind;
  query->marks = marks;
  return query;
}

}  // namespace

const PackedOcclusionTree* PackTerrainVolume(Scene& scene, const ViewVolume& volume,
                                             const SceneTerrainInstance& instance, uint32_t* bytes) {
  ViewVolume& local = scene.OwnedViewVolume(0);
  const Matrix toLocal = instance.WorldToLocal();
  local.CopyTransformed(volume, toLocal);
  if (scene.HasClipPlane()) {
    // The clipped view's plane goes with the volume into the object's space, so nodes
    // wholly behind it are not marked as seen.
    local.userPlane = scene.ClipPlaneAsUserPlane();
    Plane::Transform(&local.userPlane, toLocal);
    local.flags |= ViewVolume::kUserPlane;
  }
  *bytes = local.SerialisedSize();
  auto* packed = TakeArenaBlock<PackedOcclusionTree>(scene.FrameArena(), *bytes);
  local.Serialise(packed);
  local.ReleaseNodes();
  return packed;
}

namespace {

/// The rectangle query of the sun's cascades, its axes and rectangles in the object's own
/// space: a world axis a is the local axis (a.R0, a.R1, a.R2), offset by a.t.
TerrainNodeQuery* CascadeQuery(Scene& scene, const SceneTerrainInstance& instance, uint32_t* marks) {
  const SceneViewState& state = scene.ViewState();
  const Matrix world = instance.LocalToWorld();
  TerrainNodeQuery* query = TakeQuery(scene, TerrainNodeQuery::kRectangles, marks);
  float offsets[SceneViewState::kSunAxes];
  for (uint32_t a = 0; a < SceneViewState::kSunAxes; ++a) {
    const Vector4& axis = state.sunBounds[a];
    auto dot = [&](uint32_t row) {
      return axis.x * world.m[row][0] + (axis.y * world.m[row][1] + axis.z * world.m[row][2]);
    };
    query->axes[a] = {dot(0), dot(1), dot(2), 0.0f};
    offsets[a] = dot(3);
  }
  for (uint32_t c = 0; c < SceneViewState::kSunCascades; ++c) {
    const Vector4& rect = state.sunBounds[SceneViewState::kSunAxes + c];
    query->rectangles[c] = {rect.x - offsets[0], rect.y - offsets[0], rect.z - offsets[1], rect.w - offsets[1]};
  }
  return query;
}

/// Whether the view's sun casts the instance's shadows into its cascades.
bool SunShadowsInstance(const Scene& scene, const TerrainDrawRecord& draw) {
  const SceneLight* sun = scene.ViewState().sun;
  return sun != nullptr && (sun->viewLightFlags & SceneLight::kViewCastsShadows) != 0 &&
         (sun->viewShadowMask & draw.mask) != 0;
}

/// A cell of its own (no links, no dynamic portals) draws its render model into the shadow
/// maps of the view's lights that reach it and cast shadows in the view.
void SubmitCellModel(Scene& scene, SceneCell& cell) {
  if (cell.GetRenderModelInstance() == nullptr || cell.HasLinks() || cell.GetDynamicPortalCount() != 0 ||
      scene.GetLightMask() == 0)
    return;
  // The device may keep the list for the frame: it lives in the frame arena.
  auto** shadowLights = TakeArenaBlock<IRenderLight*>(
      scene.FrameArena(), kMaxModelShadowLights * static_cast<uint32_t>(sizeof(IRenderLight*)));
  uint32_t count = 0;
  const ArenaList<SceneLight*>& lights = cell.view.lights;
  for (uint32_t i = 0; i < lights.count && count < kMaxModelShadowLights; ++i) {
    const SceneLight* light = lights.data[i];
    const uint8_t flags = light->viewLightFlags;
    if ((flags & SceneLight::kViewReached) == 0 || (flags & SceneLight::kViewCastsShadows) == 0) continue;
    if (light->viewLightMask == 0 || light->ForcedCell() != nullptr || light->GetRenderLight() == nullptr) continue;
    shadowLights[count++] = light->GetRenderLight();
  }
  if (scene.Device() != nullptr) {
    scene.Device()->SetViewSubmission(false, nullptr, 0, reinterpret_cast<uintptr_t>(shadowLights), count,
                                      kAllCascadesLimit, kModelNotMirrored);
  }
  cell.DrawRenderModel();
}

/// Whether the light lights the instance in this view; one drawn for its shadows only must
/// cast them.
bool LightsInstance(const SceneLight& light, const TerrainDrawRecord& draw, bool lightPass) {
  if (!light.IsEnabled() || (light.viewLightFlags & SceneLight::kViewReached) == 0) return false;
  if (lightPass && (light.viewLightFlags & SceneLight::kViewCastsShadows) == 0) return false;
  const uint32_t mask = lightPass ? light.viewShadowMask : (light.viewLightMask | light.viewShadowMask);
  return (mask & draw.mask) != 0;
}

/// The mark words of light bit `bit`, taken when first needed; its mask within them.
uint32_t* LightWord(Scene& scene, TerrainSubmission* submission, uint32_t bit, uint16_t* mask) {
  const uint32_t word = bit < kFirstWordLights ? 0 : 1 + (bit - kFirstWordLights) / kWordLights;
  const uint32_t within = bit < kFirstWordLights ? bit : (bit - kFirstWordLights) % kWordLights;
  *mask = static_cast<uint16_t>(1u << within);
  if (submission->marks[word] == nullptr) submission->marks[word] = TakeMarks(scene, submission->nodeCount);
  return submission->marks[word];
}

/// Each light of the draw that reaches the instance marks the nodes it lights with its bit:
/// a light linked to the instance by its nodes' masks, any other every node.
void QueueLightJobs(Scene& scene, TerrainSubmission* submission, const SceneTerrainInstance& instance,
                    const TerrainDrawLights& order, const TerrainDrawRecord& draw, bool lightPass) {
  for (uint32_t bit = 0; bit < order.count; ++bit) {
    if (!LightsInstance(*order.lights[bit], draw, lightPass)) continue;
    uint16_t mask = 0;
    uint32_t* marks = LightWord(scene, submission, bit, &mask);
    submission->nodeLights = true;
    const int32_t linked = order.linked[bit];
    if (linked == TerrainDrawLights::kNotLinked) {
      TerrainNodeQuery* query = TakeQuery(scene, TerrainNodeQuery::kMarkAll, marks);
      query->markMask = mask;
      query->nodeCount = instance.nodeCount;
      QueueBlockJob(scene, submission, query, nullptr, nullptr, 0);
      continue;
    }
    TerrainNodeQuery* query = TakeQuery(scene, TerrainNodeQuery::kLightBit, marks);
    query->bitIndex = static_cast<uint32_t>(linked);
    query->markMask = mask;
    for (const TerrainNodeBlock& block : instance.blocks) {
      const uint32_t stretch = RoundUpToArenaStep(
          (block.root->SubtreeSize() + block.rootIndexOdd) * static_cast<uint32_t>(sizeof(uint64_t)));
      QueueBlockJob(scene, submission, query, &block, instance.masks.data() + block.rootIndexEven, stretch);
    }
  }
}

/// The draw's light table: every ordered light's render light (in the frame arena; the
/// device copies it) when any of them marks nodes; without nodes, those that light the
/// instance at all.
void TakeDrawLights(Scene& scene, TerrainSubmission* submission, const TerrainDrawLights& order,
                    const TerrainDrawRecord& draw, bool lightPass) {
  submission->lights = TakeArenaBlock<IRenderLight*>(
      scene.FrameArena(), std::max(order.count, 1u) * static_cast<uint32_t>(sizeof(IRenderLight*)));
  submission->lightCount = 0;
  for (uint32_t i = 0; i < order.count; ++i) {
    if (!submission->nodeLights && !LightsInstance(*order.lights[i], draw, lightPass)) continue;
    submission->lights[submission->lightCount++] = order.lights[i]->GetRenderLight();
  }
  if (submission->nodeLights) submission->lightCount = order.count;
}

}  // namespace

void SubmitTerrainBatch(Scene& scene, SceneTerrainInstance& instance, ViewVolume* const* volumes, uint32_t volumeCount,
                        SceneLight* const* lights, uint32_t lightCount, bool lightPass) {
  const TerrainDrawRecord* draw = instance.viewDrawBlock;
  if (draw == nullptr || instance.renderInstance == nullptr) return;
  if ((draw->passFlags & TerrainDrawRecord::kHiddenInPass) != 0 || !scene.PassesDrawFilter(draw->mask)) return;
  auto* submission = TakeArenaBlock<TerrainSubmission>(scene.FrameArena());
  submission->renderInstance = instance.renderInstance;
  std::fill(std::begin(submission->marks), std::end(submission->marks), nullptr);
  submission->shadowViews = nullptr;
  submission->nodeFlags = nullptr;
  submission->lights = nullptr;
  submission->lightCount = 0;
  submission->nodeLights = false;
  submission->nodeCount = instance.nodeCount;
  submission->pendingJobs = 0;
  submission->passWord = lightPass ? kShadowPass : kAllPasses;
  submission->world = instance.LocalToWorld();
  auto* order = TakeArenaBlock<TerrainDrawLights>(scene.FrameArena());
  OrderTerrainLights(instance, lights, lightCount, order);
  if (instance.nodes != nullptr && !instance.blocks.empty()) {
    submission->marks[0] = TakeMarks(scene, instance.nodeCount);
    for (uint32_t v = 0; v < volumeCount; ++v) {
      if (volumes[v] == nullptr) continue;
      uint32_t bytes = 0;
      const PackedOcclusionTree* packed = PackTerrainVolume(scene, *volumes[v], instance, &bytes);
      TerrainNodeQuery* query = TakeQuery(scene, TerrainNodeQuery::kViewTree, submission->marks[0]);
      for (const TerrainNodeBlock& block : instance.blocks) QueueBlockJob(scene, submission, query, &block, packed, bytes);
      submission->nodeFlags = submission->marks[0];
    }
    if (SunShadowsInstance(scene, *draw)) {
      submission->shadowViews = TakeShadowViews(scene, instance.nodeCount);
      TerrainNodeQuery* query = CascadeQuery(scene, instance, submission->marks[0]);
      for (const TerrainNodeBlock& block : instance.blocks) QueueBlockJob(scene, submission, query, &block, nullptr, 0);
    }
    QueueLightJobs(scene, submission, instance, *order, *draw, lightPass);
  }
  TakeDrawLights(scene, submission, *order, *draw, lightPass);
  if (submission->pendingJobs == 0) DrawSubmission(scene, *submission);
}

void SubmitCellTerrain(Scene& scene, SceneCell& cell, bool lightPass) {
  SceneViewState& state = scene.ViewState();
  if (lightPass) {
    // Shared terrain that only a light brings into the view is drawn for its lights.
    for (uint32_t i = 0; i < cell.GetSharedInstanceCount(); ++i) {
      SharedTerrainInstance* shared = cell.GetSharedInstance(i);
      shared->view.ResetFrameState(scene.FrameCounter());
      const bool shadowObject = (shared->record.entry.words[0] & TerrainCallbackQuery::kHasShadowObject) != 0;
      if (shared->view.listed != 0 || (shared->view.lit == 0 && shared->record.lights.empty() && !shadowObject))
        continue;
      shared->view.listed = 1;
      state.visibleSharedTerrain.Append(scene.FrameArena(), shared);
    }
  }
  if (cell.GetPlacedObjectCount() == 0) return;
  ViewVolume* volume = lightPass ? nullptr : cell.GetViewVolume();
  SubmitCellModel(scene, cell);
  const ArenaList<SceneLight*>& lights = cell.view.lights;
  for (uint32_t k = 0; k < cell.GetPlacedObjectCount(); ++k) {
    SceneTerrainInstance& instance = cell.GetPlacedObject(k);
    if (instance.viewDrawBlock == nullptr) continue;
    SubmitTerrainBatch(scene, instance, &volume, volume != nullptr ? 1 : 0, lights.data, lights.count, lightPass);
  }
}

void SubmitGeometry(Scene& scene, VisibilityRequest& request) {
  SceneViewState& state = scene.ViewState();
  const uint32_t frame = scene.FrameCounter();
  state.queueA.Reset();
  for (uint32_t i = 0; i < request.visitedCells.count; ++i) SubmitCellTerrain(scene, *request.visitedCells.data[i], false);
  for (uint32_t i = 0; i < request.litCells.count; ++i) {
    SceneCell* cell = request.litCells.data[i];
    if (cell->view.lastVisitFrame != frame) SubmitCellTerrain(scene, *cell, true);
  }
  for (uint32_t i = 0; i < state.visibleSharedTerrain.count; ++i) {
    SharedTerrainInstance* shared = state.visibleSharedTerrain.data[i];
    if (shared->record.viewDrawBlock == nullptr) continue;
    // Shared terrain only a light brought into the view is drawn for its shadows.
    const ArenaList<ViewVolume*>& volumes = shared->view.volumes;
    const ArenaList<SceneLight*>& lights = shared->view.lights;
    SubmitTerrainBatch(scene, shared->record, volumes.data, volumes.count, lights.data, lights.count,
                       shared->view.visible == 0);
  }
  TraversalDrain drain{&scene, &request};
  state.queueA.Drain(&drain);
}

void SceneCell::DrawRenderModel() {
  if (renderModel_ == nullptr) return;
  if (renderModelParams_ == nullptr) renderModelParams_ = DrawableRenderDeviceSlot().Get().CreateMatrixState();
  if (renderModelParams_ == nullptr) return;
  const Vector4& origin = group_->GetOrigin();
  Matrix world;
  world.SetIdentity();
  world.SetTranslation({origin.x, origin.y, origin.z, 1.0f});
  renderModelParams_->SetMatrixCount(1);
  renderModelParams_->BindMatrices(&world, nullptr, 1);
  if (!renderModelParams_->IsFilled()) renderModelParams_->Finish();
  renderModel_->Draw(*renderModelParams_, 1.0f);
}

}  // namespace zyn
