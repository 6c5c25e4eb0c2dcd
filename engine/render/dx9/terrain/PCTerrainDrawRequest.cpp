/*
 * Carries a lit terrain draw through two stages. During the frame, QueueLitDraw unpacks the
 * argument words into a request in frame memory and hands it to the device. Later,
 * BuildTerrainDrawRequests follows the request chain, expands each one into a PCTerrainView and
 * passes it to PCRenderTerrain::BuildViewDrawables. The per-node arrays and LOD weights are kept
 * as pointers, not copied, so they must stay valid until the second stage. A light keeps one index
 * throughout: its slot in the request, its bit in the node masks and its entry in the view's light
 * array.
 */
#include "engine/render/dx9/terrain/PCTerrainDrawRequest.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCRenderLight.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/dx9/scene/PCScene.h"
#include "engine/render/dx9/terrain/PCRenderTerrain.h"
#include "engine/render/dx9/terrain/PCTerrainView.h"
#include "engine/render/resources/RenderTexture.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

namespace zyn {

namespace {

constexpr uint32_t kRequestMaskBits = 64;
/// A node's split value: the four cascades it casts into.
constexpr uint32_t kRequestSplitBits = 0xF;
/// The camera's forward axis is the third row of its world matrix, its place the fourth.
constexpr int kCameraForwardRow = 2;
constexpr int kCameraPlaceRow = 3;
/// The view flags a node keeps from the front's marks.
constexpr uint32_t kKeptNodeFlags = PCTerrainNodeView::kVisible | PCTerrainNodeView::kNear;
// MakeTerrainRequestView copies the front's flag bits into the node without translating them, so
// the two sets of constants must stay equal.
static_assert(PCTerrainNodeView::kVisible == TerrainDrawArgs::kNodeVisible);
static_assert(PCTerrainNodeView::kNear == TerrainDrawArgs::kNodeNear);

/// Whether a node's own mask (TerrainDrawArgs' layout) names light `light`.
bool NodeMaskNames(const uint16_t* mask, uint32_t light) {
  // Word 0 also carries kOwnMaskBit, so it has its own light count, and the later words are
  // indexed from the remainder.
  if (light < TerrainDrawArgs::kFirstWordLights) return ((mask[0] >> light) & 1u) != 0;
  const uint32_t rest = light - TerrainDrawArgs::kFirstWordLights;
  const uint32_t word = 1 + rest / TerrainDrawArgs::kWordLights;
  // Light kFirstWordLights + kWordLights has rest equal to kWordLights, so it is bit 0 of word 2.
  // The bound on `word` makes a light past the node's words count as not named, instead of reading
  // the next node's mask.
  return word < TerrainDrawArgs::kNodeLightWords && ((mask[word] >> (rest % TerrainDrawArgs::kWordLights)) & 1u) != 0;
}

void AddLight(PCTerrainNodeView& node, uint32_t light) {
  // Light 70 sets bit 6 of mask 1. The one is 64 bits wide because shifting a plain int that far
  // is undefined, and two masks limit `light` to 127.
  node.lightMasks[light / kRequestMaskBits] |= uint64_t{1} << (light % kRequestMaskBits);
}

/// A draw for the shadow casters' pass alone is the front's draw of an instance that only a
/// light brings into the view: the view sees none of its nodes, the lights' shadows take them.
bool IsShadowViewDraw(uint32_t viewPassMask) {
  // A mask of 0 also answers true, so a draw left with no pass at all is treated as light work
  // only.
  return (viewPassMask & ~PCRenderTerrain::kShadowCasterPasses) == 0;
}

}  // namespace

const PCTerrainRenderRecord* MakeInstanceGroupRecords(PCRenderDevice& device, const PCTerrainDrawRequest& request,
                                                      uint32_t* count) {
  *count = 0;
  CommonRenderTerrainInstance* instance = request.instance;
  TerrainGroupRecord* groups = instance != nullptr ? instance->GetGroupRecords() : nullptr;
  // The instance and the terrain each have a group count; the smaller one keeps the loop inside
  // both.
  const uint32_t groupCount =
      groups != nullptr ? std::min(instance->GetGroupCount(), request.terrain->GetGroupCount()) : 0u;
  if (groupCount == 0) return nullptr;
  // Must run before the loop, which copies the batch and sort position this gives each group.
  SortTerrainGroups(instance, groups);
  auto* records = static_cast<PCTerrainRenderRecord*>(device.AllocFrame(sizeof(PCTerrainRenderRecord) * groupCount, 0));
  auto* materials = static_cast<MaterialInstance*>(device.AllocFrame(sizeof(MaterialInstance) * groupCount, 0));
  // Either allocation can fail; the count is still 0 here, so the caller gets a consistent null
  // and 0.
  if (records == nullptr || materials == nullptr) return nullptr;
  for (uint32_t g = 0; g < groupCount; ++g) {
    const TerrainGroupRecord& group = groups[g];
    // A material of another back end leaves the group without one: it draws nothing here.
    MaterialInstance* material = new (&materials[g]) MaterialInstance{};
    // The cast gives null for a null material as well as for one of another type.
    material->Init(dynamic_cast<PCMaterial*>(group.material));
    for (uint32_t t = 0; t < GroupTextureSet::kTextureCount; ++t) {
      material->SetTexture(t, dynamic_cast<RenderResource*>(group.textures.textures[t]));
    }
    // The record points into the parallel materials array. Both are frame memory built with
    // placement new, so nothing deletes them and no destructor runs.
    new (&records[g]) PCTerrainRenderRecord{group.batch, group.sortPosition, material};
  }
  *count = groupCount;
  return records;
}

// Expects a freshly constructed request with `instance` already set: the instance supplies the
// fallback transform, and fields skipped here rely on their null defaults.
uint32_t FillTerrainDrawRequest(PCTerrainDrawRequest* request, const TerrainDrawArgs& args, PCLightManager* lights) {
  request->passWord = static_cast<uint32_t>(args.words[TerrainDrawArgs::kPassWordArg]);
  request->flags = static_cast<uint32_t>(args.words[TerrainDrawArgs::kFlagsArg]);
  const auto* given = reinterpret_cast<IRenderLight* const*>(args.words[TerrainDrawArgs::kLightsArg]);
  const auto count = given != nullptr ? static_cast<uint32_t>(args.words[TerrainDrawArgs::kLightCountArg]) : 0u;
  request->lightCount = std::min(count, PCTerrainDrawRequest::kMaxLights);
  for (uint32_t i = 0; i < request->lightCount; ++i) {
    auto* light = dynamic_cast<PCRenderLight*>(given[i]);
    // Slots are never compacted. If light 1 of three gets no record, light 2 still sits in slot 2
    // and matches bit 2 of the node masks.
    request->lights[i] = light != nullptr && lights != nullptr ? lights->PrepareFrameRecord(*light) : nullptr;
  }
  const auto* transform = reinterpret_cast<const Matrix*>(args.words[TerrainDrawArgs::kTransformArg]);
  // The matrix is copied by value, so unlike the arrays below the caller's transform need not
  // outlive this call.
  request->transform = transform != nullptr ? *transform : request->instance->GetWorldMatrix();
  request->nodeShadowViews = reinterpret_cast<const uint32_t*>(args.words[TerrainDrawArgs::kShadowViewsArg]);
  request->nodeFlags = reinterpret_cast<const uint32_t*>(args.words[TerrainDrawArgs::kNodeFlagsArg]);
  request->lodWeights = reinterpret_cast<const float*>(args.words[TerrainDrawArgs::kLodWeightsArg]);
  request->lodWeightCount =
      request->lodWeights != nullptr ? static_cast<uint32_t>(args.words[TerrainDrawArgs::kLodWeightCountArg]) : 0u;
  // With shared lights the mask pointer stays null, which later makes every node take every light
  // that has a record.
  if ((request->flags & TerrainDrawArgs::kSharedLights) == 0) {
    request->nodeLightMasks = reinterpret_cast<const uint16_t*>(args.words[TerrainDrawArgs::kNodeLightMasksArg]);
  }
  // With kMaxLights + 3 lights given, the first kMaxLights are kept and 3 is returned.
  return count - request->lightCount;
}

void PCRenderTerrain::QueueLitDraw(IRenderTerrainInstance* instance, const TerrainDrawArgs& args) {
  IRenderScene* scene = device_->GetCurrentScene();
  // A draw that fails one of these checks is ignored without a report.
  if (!resolved_ || instance == nullptr || scene == nullptr || !device_->IsInFrame()) return;
  void* memory = device_->AllocFrame(sizeof(PCTerrainDrawRequest), 0);
  if (memory == nullptr) return;
  auto* request = new (memory) PCTerrainDrawRequest{};
  request->terrain = this;
  request->instance = static_cast<CommonRenderTerrainInstance*>(instance);
  request->scene = scene;
  // The terrain, instance and scene are set first because the fill may read the instance's world
  // matrix.
  const uint32_t dropped = FillTerrainDrawRequest(request, args, &device_->GetLightManager());
  device_->QueueTerrainDraw(request, dropped);
}

PCTerrainView MakeTerrainRequestView(const PCTerrainDrawRequest& request, const Matrix& camera, float farDistance,
                                     PCTerrainNodeView* nodes, PCTerrainViewLight* lights, PCLightManager* manager) {
  const uint32_t nodeCount = request.terrain->GetNodeCount();
  for (uint32_t n = 0; n < nodeCount; ++n) {
    PCTerrainNodeView& node = nodes[n];
    // The caller reuses the node buffer between requests and AddLight only sets bits, so stale
    // lights would remain without this reset.
    node = PCTerrainNodeView{};
    node.flags = request.nodeFlags != nullptr ? request.nodeFlags[n] & kKeptNodeFlags : PCTerrainNodeView::kVisible;
    if (request.nodeShadowViews != nullptr) {
      // Cascades 0 and 2 (0x5) become 0x50000000. Without shadow views the word stays 0, so the
      // node names no cascade.
      node.splitWord = (request.nodeShadowViews[n] & kRequestSplitBits) << PCTerrainNodeView::kSplitShift;
    }
    const uint16_t* own = request.nodeLightMasks != nullptr
                              ? request.nodeLightMasks + static_cast<size_t>(n) * TerrainDrawArgs::kNodeLightWords
                              : nullptr;
    // A node whose own mask is marked but names no light gets none, while an unmarked node gets
    // all of the draw's lights.
    const bool hasOwn = own != nullptr && (own[0] & TerrainDrawArgs::kOwnMaskBit) != 0;
    for (uint32_t light = 0; light < request.lightCount; ++light) {
      if (request.lights[light] != nullptr && (!hasOwn || NodeMaskNames(own, light))) AddLight(node, light);
    }
  }
  for (uint32_t light = 0; light < request.lightCount; ++light) {
    lights[light] = PCTerrainViewLight{};
    // The split mask keeps its default of all four cascades, and the pass lists stay null until
    // BuildTerrainDrawRequests sets them.
    lights[light].record = request.lights[light];
  }
  PCTerrainView view;
  view.nodes = nodes;
  view.nodeCount = nodeCount;
  view.lights = lights;
  view.lightCount = request.lightCount;
  view.lightManager = manager;
  view.scene = request.scene;
  view.lodWeights = request.lodWeights;
  view.lodWeightCount = request.lodWeightCount;
  view.viewMatrix = camera;
  view.farDistance = farDistance;
  view.noFarDistance = farDistance <= 0.0f;
  // Depth along the camera's forward axis of a node point placed by the transform:
  // dot(p T - c, f) = dot(p, T3x3 f) + dot(T3 - c, f).
  const float(&f)[4] = camera.m[kCameraForwardRow];
  const float(&c)[4] = camera.m[kCameraPlaceRow];
  const float(&t)[4][4] = request.transform.m;
  float row[3];
  // Brings the forward axis into node space, so a depth costs one dot product per node. With an
  // unrotated transform at (10,0,0), a camera at (4,0,0) and forward (1,0,0), the row is (1,0,0)
  // and the offset 6, so node point (2,0,0) has depth 8.
  for (int i = 0; i < 3; ++i) row[i] = t[i][0] * f[0] + t[i][1] * f[1] + t[i][2] * f[2];
  view.cameraRow = Vector4{row[0], row[1], row[2], 0.0f};
  view.cameraOffset = (t[kCameraPlaceRow][0] - c[0]) * f[0] + (t[kCameraPlaceRow][1] - c[1]) * f[1] + (t[kCameraPlaceRow][2] - c[2]) * f[2];
  return view;
}

// Requests are walked in list order, one at a time, because they share the node buffer and the
// light array below.
PCTerrainViewCounts BuildTerrainDrawRequests(PCRenderDevice& device, const PCTerrainDrawRequest* head) {
  PCTerrainViewCounts total;
  std::unique_ptr<PCTerrainNodeView[]> nodes;
  uint32_t nodeRoom = 0;
  PCTerrainViewLight lights[PCTerrainDrawRequest::kMaxLights];
  for (const PCTerrainDrawRequest* request = head; request != nullptr; request = request->next) {
    const auto* scene = dynamic_cast<const PCScene*>(request->scene);
    // QueueLitDraw already checked that the terrain was resolved, but the walk happens later, so
    // it is checked again.
    if (scene == nullptr || !request->terrain->IsResolved()) continue;
    const uint32_t nodeCount = request->terrain->GetNodeCount();
    // The buffer only grows. Old contents need not be carried over, since each request rewrites
    // the nodes it uses.
    if (nodeCount > nodeRoom) {
      nodes = std::make_unique<PCTerrainNodeView[]>(nodeCount);
      nodeRoom = nodeCount;
    }
    PCTerrainView view = MakeTerrainRequestView(*request, *scene->GetCameraMatrix(), scene->GetViewDesc()->farDistance,
                                                nodes.get(), lights, &device.GetLightManager());
    // The instance's own materials and textures, in the batching order of its groups.
    view.groupRecords = MakeInstanceGroupRecords(device, *request, &view.groupRecordCount);
    // Only passes that both the scene and the draw name survive: 0b0110 and 0b0011 leave 0b0010.
    view.viewPassMask = scene->GetPassMask() & request->passWord;
    view.sortedPassMask = scene->GetPlacementSortedPasses();
    // Tested after the masking, so a draw whose other passes the scene lacks also becomes light
    // work only.
    view.lightOnly = IsShadowViewDraw(view.viewPassMask);
    // A distant instance casts no shadow, into the caster lists or the lights' own lists.
    view.castsShadows = (request->flags & TerrainDrawArgs::kDistant) == 0;
    view.lightPassMask = view.castsShadows ? view.viewPassMask & device.GetLightPassMask() : 0;
    if (view.lightPassMask != 0) {
      // Each light of the draw takes its own pass lists, made by its first draw of the frame.
      for (uint32_t light = 0; light < view.lightCount; ++light) {
        if (LightFrameRecord* record = request->lights[light]) {
          // The view already points at this array, so lists stored now still reach the walk below.
          lights[light].passLists = device.MakeLightPassLists(*record, view.lightPassMask);
        }
      }
    }
    const PCTerrainViewCounts made = PCRenderTerrain::BuildViewDrawables(request->terrain, view);
    total.drawables += made.drawables;
    total.sortedDrawables += made.sortedDrawables;
    total.casterDrawables += made.casterDrawables;
    total.lightDrawables += made.lightDrawables;
    total.lightSets += made.lightSets;
    total.droppedEntries += made.droppedEntries;
  }
  return total;
}

}  // namespace zyn
