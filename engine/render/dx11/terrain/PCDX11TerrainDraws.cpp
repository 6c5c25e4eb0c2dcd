/*
 * Turns queued terrain draw requests into drawables that live in frame memory. Queuing links a
 * request into the device's list; the build step detaches that list, hands the builder the frame's
 * shadow views and builds the requests one by one. For each request the builder walks the nodes'
 * batches and files entries with sort keys into four lists: main, fading, light shadows and shadow
 * views. The emit methods then make drawables of them, sorting and merging all but the fading
 * ones, and pass them to a scene or to the device's shadow queue. The lists are members reused
 * from request to request, and the shadow views must be set before building.
 */
#include "engine/render/dx11/terrain/PCDX11TerrainDraws.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <span>

#include "engine/core/math/Matrix.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/lights/PCDX11FrameLights.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/terrain/PCDX11RenderTerrain.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDrawable.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/render/terrain/RadixSortDrawRecords.h"

namespace zyn {

namespace {

constexpr uint32_t kFrameTag = 0;
constexpr uint32_t kFirstWordLightBits = TerrainDrawArgs::kFirstWordLights;
constexpr uint32_t kWordLightBits = TerrainDrawArgs::kWordLights;
// Twelve light bits give 0xFFF; the upper bits of the first mask word name no lights and must be
// masked off before it is read or compared as lights.
constexpr uint16_t kFirstWordMask = (1u << kFirstWordLightBits) - 1;
/// Light-set ids fit the key's low nine bits.
constexpr uint32_t kMaxLightSetId = 0x1FF;
constexpr uint32_t kFrontFaceFlags = 0x2;
/// The shadow key's light field holds this many lights' indices.
constexpr uint32_t kShadowKeyLights = 64;
/// Where the shadow key keeps the light's cascades.
constexpr uint32_t kShadowKeyCascadeShift = 16;
constexpr uint32_t kShadowKeyCascadeField = 0xF;
/// A spot shadow view whose light the request does not have.
constexpr uint32_t kNoLight = 0xFFFFFFFF;

/// Whether the node's mask holds the bit of light `index` (12 bits in the first word, 16 in
/// each following one).
bool MaskHasLight(const uint16_t* mask, uint32_t index) {
  if (index < kFirstWordLightBits) return (mask[0] & (1u << index)) != 0;
  // Light 30 leaves 18 after the first word's twelve, which is word 2, bit 2. An index past the
  // last word answers false instead of reading beyond the mask.
  const uint32_t rest = index - kFirstWordLightBits;
  const uint32_t word = 1 + rest / kWordLightBits;
  return word < PCDX11TerrainDrawRequest::kNodeMaskWords && (mask[word] & (1u << (rest % kWordLightBits))) != 0;
}

template <typename T, typename... Args>
T* NewInFrame(PCDX11RenderDevice* device, Args&&... args) {
  // Frame memory is never freed piece by piece and no destructor runs here, so T should own
  // nothing that needs releasing. A full arena gives null, which callers must check.
  void* memory = device->AllocFrame(sizeof(T), kFrameTag);
  return memory != nullptr ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}

/// The group box's centre placed by the transform (rows: right, up, forward, position).
Vector4 PlacedCentre(const TerrainBlockGroup& group, const Matrix& m) {
  float c[3];
  // A box from (0, 0, 0) to (10, 4, 20) has the centre (5, 2, 10); a transform that only moves by
  // (100, 0, 0) places it at (105, 2, 10).
  for (int k = 0; k < 3; ++k) c[k] = (group.boxMinimum[k] + group.boxMaximum[k]) * 0.5f;
  Vector4 out{};
  out.x = c[0] * m.m[0][0] + c[1] * m.m[1][0] + c[2] * m.m[2][0] + m.m[3][0];
  out.y = c[0] * m.m[0][1] + c[1] * m.m[1][1] + c[2] * m.m[2][1] + m.m[3][1];
  out.z = c[0] * m.m[0][2] + c[1] * m.m[1][2] + c[2] * m.m[2][2] + m.m[3][2];
  out.w = 1.0f;
  return out;
}

/// The distance from the eye to the group's box placed by the transform (the box around its
/// eight placed corners), as the material measures it.
float GroupViewDistance(const PCDX11TerrainDrawable& drawable, const Matrix& m, const Vector4& eye) {
  const auto* material = drawable.GetMaterial();
  // Without a material there is nothing to measure with, so the distance is 0.
  if (material == nullptr) return 0.0f;
  const TerrainBlockGroup& group = drawable.terrain->GetBlockGroups()[drawable.group];
  float low[3] = {0, 0, 0};
  float high[3] = {0, 0, 0};
  for (uint32_t corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number choose minimum or maximum per axis: corner 5 takes the
    // maximum x, minimum y and maximum z.
    const float p[3] = {(corner & 1) != 0 ? group.boxMaximum[0] : group.boxMinimum[0],
                        (corner & 2) != 0 ? group.boxMaximum[1] : group.boxMinimum[1],
                        (corner & 4) != 0 ? group.boxMaximum[2] : group.boxMinimum[2]};
    for (int k = 0; k < 3; ++k) {
      const float v = p[0] * m.m[0][k] + p[1] * m.m[1][k] + p[2] * m.m[2][k] + m.m[3][k];
      // The first corner seeds both bounds; starting from the zeros above would stretch the box to
      // the world origin.
      low[k] = corner == 0 ? v : std::min(low[k], v);
      high[k] = corner == 0 ? v : std::max(high[k], v);
    }
  }
  return material->GetBoxDistance({low[0], low[1], low[2], 1.0f}, {high[0], high[1], high[2], 1.0f},
                                  {eye.x, eye.y, eye.z, 1.0f}, false);
}

}  // namespace

// Unpacks the argument words into the request and answers how many lights were dropped: 130 lights
// keep 128 and answer 2. The request's instance must already be set, because its world matrix is
// the fallback transform.
uint32_t FillTerrainDrawRequest(PCDX11TerrainDrawRequest* request, const TerrainDrawArgs& args) {
  using Request = PCDX11TerrainDrawRequest;
  request->passWord = static_cast<uint32_t>(args.words[Request::kPassWordArg]);
  request->flags = static_cast<uint32_t>(args.words[Request::kFlagsArg]);
  const auto* lights = reinterpret_cast<IRenderLight* const*>(args.words[Request::kLightsArg]);
  // A null light array counts as no lights, whatever the count word says.
  const auto lightCount = lights != nullptr ? static_cast<uint32_t>(args.words[Request::kLightCountArg]) : 0u;
  // A lit draw has room for 128 lights: the rest are dropped. Another back end's light keeps
  // its place, so the nodes' bits still name the lights after it, but lights nothing.
  request->lightCount = std::min(lightCount, Request::kMaxLights);
  for (uint32_t i = 0; i < request->lightCount; ++i) request->lights[i] = dynamic_cast<PCDX11RenderLight*>(lights[i]);
  const auto* transform = reinterpret_cast<const Matrix*>(args.words[Request::kTransformArg]);
  // The matrix is copied into the request, and the drawables later point at that copy.
  request->transform = transform != nullptr ? *transform : request->instance->GetWorldMatrix();
  // The per-node shadow words and light masks are kept as pointers, not copied, so the caller's
  // arrays must stay valid until Build has read them.
  request->nodeShadowViews = reinterpret_cast<const uint32_t*>(args.words[Request::kShadowViewsArg]);
  request->nodeLightMasks = reinterpret_cast<const uint16_t*>(args.words[Request::kNodeLightMasksArg]);
  return lightCount - request->lightCount;
}

// Gathers the lights a node's mask names, or all of the request's lights when the mask is null,
// and asks the light manager for their set. Empty places are skipped. Each index is visited at
// most once and stays below the request's count, so the local array cannot overflow. Without a
// light manager or frame arena the answer is null.
const PCDX11LightSet* PCDX11TerrainDrawBuilder::LightSetOf(const PCDX11TerrainDrawRequest& request,
                                                           const uint16_t* mask, PCDX11RenderDevice* device,
                                                           PCDX11LightManager* lights) {
  LinearArena* arena = device->GetFrameArena();
  if (lights == nullptr || arena == nullptr) return nullptr;
  PCDX11RenderLight* chosen[PCDX11TerrainDrawRequest::kMaxLights];
  uint32_t count = 0;
  if (mask == nullptr) {
    for (uint32_t i = 0; i < request.lightCount; ++i) {
      if (request.lights[i] != nullptr) chosen[count++] = request.lights[i];
    }
  } else {
    for (uint32_t w = 0; w < PCDX11TerrainDrawRequest::kNodeMaskWords; ++w) {
      const uint32_t bits = w == 0 ? (mask[0] & kFirstWordMask) : mask[w];
      // Words after the first start at 12, 28, 44 and so on, so bit 3 of word 2 names light 31.
      const uint32_t first = w == 0 ? 0 : kFirstWordLightBits + (w - 1) * kWordLightBits;
      for (uint32_t b = 0; b < kWordLightBits; ++b) {
        const uint32_t light = first + b;
        if ((bits & (1u << b)) != 0 && light < request.lightCount && request.lights[light] != nullptr)
          chosen[count++] = request.lights[light];
      }
    }
  }
  return lights->GetBuildingLightSet(chosen, count, *arena);
}

TerrainDrawCounts PCDX11TerrainDrawBuilder::Build(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device,
                                                  PCDX11LightManager* lights, uint32_t sceneFlags) {
  TerrainDrawCounts counts;
  PCDX11RenderTerrain* terrain = request.terrain;
  CommonRenderTerrainInstance* instance = request.instance;
  if (terrain == nullptr || !terrain->IsBuilt() || instance == nullptr || request.scene == nullptr) return counts;
  TerrainGroupRecord* records = instance->GetGroupRecords();
  const uint32_t groupCount = std::min(instance->GetGroupCount(), terrain->GetGroupCount());
  if (records == nullptr || groupCount == 0) return counts;
  // The sort must run before anything below reads the records' batch ids and sort positions, since
  // both go into the keys and the run building.
  SortTerrainGroups(instance, records);
  main_.clear();
  fades_.clear();
  shadows_.clear();
  viewShadows_.clear();
  fadeValues_.clear();
  setIds_.clear();
  // Sized by the terrain's groups, which may outnumber the instance's; places past groupCount stay
  // 0.
  positions_.assign(terrain->GetGroupCount(), 0);
  // A spot's light index depends on this request's light list, so the mapping is redone for each
  // request before any node is looked at.
  MapSpotShadowViews(request);
  for (uint32_t g = 0; g < groupCount; ++g) positions_[g] = records[g].sortPosition;

  // Layer fades: base groups draw whole; layer groups (drawn only with tessellation on) fade
  // out between the request's fade start and end by their distance from the camera.
  const bool tessellation = device->GetManager()->GetSettings()->tessellation;
  const TerrainLayerRecord* layer = terrain->GetLayer();
  // Without a layer record all groups are base groups and the fade loop below does nothing.
  const uint32_t baseCount = layer != nullptr ? std::min(layer->baseGroupCount, groupCount) : groupCount;
  Vector4 camera{};
  request.scene->GetCameraPosition(&camera);
  std::vector<float>& fade = groupFades_;
  fade.assign(groupCount, 1.0f);
  for (uint32_t g = baseCount; g < groupCount; ++g) {
    if (!tessellation) {
      fade[g] = kFadedOut;
      continue;
    }
    const Vector4 centre = PlacedCentre(terrain->GetBlockGroups()[g], request.transform);
    const float dx = centre.x - camera.x, dy = centre.y - camera.y, dz = centre.z - camera.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With a fade from 100 to 200, a group at distance 150 gets 0.5, one at 50 gets 1 and one at
    // 250 gets 0. An empty or reversed range leaves the fade at 1 and avoids dividing by zero.
    if (request.fadeEnd > request.fadeStart) {
      fade[g] = std::clamp((request.fadeEnd - distance) / (request.fadeEnd - request.fadeStart), 0.0f, 1.0f);
    }
  }
  // A negative determinant means the transform mirrors, which turns the triangles' winding around,
  // so the draws must swap which side counts as the front.
  const bool mirrored = MatrixDeterminant3x3(request.transform) < 0.0f;
  const uint32_t drawFlags = mirrored ? kFrontFaceFlags : 0;
  const uint16_t excluded = (sceneFlags & kSceneExclusionChoice) != 0 ? kBatchExcludedWithChoice : kBatchExcludedOtherwise;
  const bool ownMasks = request.nodeLightMasks != nullptr && (request.flags & PCDX11TerrainDrawRequest::kSharedLights) == 0;
  const PCDX11LightSet* requestSet = nullptr;
  // Kept apart from the pointer because the set itself may be null; testing the pointer would then
  // rebuild it for each node.
  bool requestSetMade = false;
  const uint16_t* previousMask = nullptr;
  const PCDX11LightSet* previousSet = nullptr;
  // A distant instance casts no shadow.
  const bool casts = lights != nullptr && (request.flags & PCDX11TerrainDrawRequest::kDistant) == 0;
  for (uint32_t n = 0; n < terrain->GetNodeCount(); ++n) {
    // A node without a batch list is passed over and does not disturb the remembered mask, so the
    // nodes on either side of it can still share a set.
    const TerrainBatchList* list = terrain->GetBatchList(n);
    if (list == nullptr) continue;
    const uint16_t* mask =
        ownMasks ? request.nodeLightMasks + size_t{n} * PCDX11TerrainDrawRequest::kNodeMaskWords : nullptr;
    const PCDX11LightSet* set = nullptr;
    if (mask != nullptr && (mask[0] & PCDX11TerrainDrawRequest::kOwnMaskBit) != 0) {
      // Neighbouring nodes with the same light bits share their set.
      const bool same = previousMask != nullptr &&
                        (previousMask[0] & kFirstWordMask) == (mask[0] & kFirstWordMask) &&
                        std::equal(mask + 1, mask + PCDX11TerrainDrawRequest::kNodeMaskWords, previousMask + 1);
      set = same ? previousSet : LightSetOf(request, mask, device, lights);
      previousMask = mask;
      previousSet = set;
    } else {
      if (!requestSetMade) requestSet = LightSetOf(request, nullptr, device, lights);
      requestSetMade = true;
      set = requestSet;
    }
    // A node whose mask lacks the own-mask bit is treated as reached by all the request's lights,
    // for shadows as well as for lighting.
    const bool hasOwnMask = mask != nullptr && (mask[0] & PCDX11TerrainDrawRequest::kOwnMaskBit) != 0;
    const uint32_t viewBits = NodeShadowViewBits(request, n, hasOwnMask ? mask : nullptr);
    for (uint32_t b = 0; b < list->count; ++b) {
      const TerrainBatch& batch = list->Batches()[b];
      const uint32_t g = batch.group;
      // The group index is tested first because it also indexes the fade values and the records.
      if (g >= groupCount || fade[g] == kFadedOut || (batch.flags & excluded) != 0) continue;
      const CommonMaterial* material = records[g].material;
      if (material == nullptr) continue;
      // A pass survives only if material, group and request all ask for it: 0x93, 0x83 and 0x81
      // leave 0x81, which still holds the shadow caster bit 0x80.
      const uint32_t mask32 = material->GetPassWord() & terrain->GetGroup(g).flags & request.passWord;
      if (casts && (mask32 & PCDX11RenderTerrain::kShadowCasterPasses) != 0) {
        AddShadowEntries(request, hasOwnMask ? mask : nullptr, batch, mask32, records[g].batch, records[g].sortPosition);
      }
      // The shadow views this node casts into draw the batch in their own scenes.
      if (viewBits != 0) {
        // The request's own pass word is left out here, and this comes before the test for an
        // empty mask, so a batch that draws in none of the request's passes can still cast into a
        // shadow view.
        AddShadowViewEntries(viewBits, batch, material->GetPassWord() & terrain->GetGroup(g).flags, records[g].batch);
      }
      if (mask32 == 0) continue;
      uint32_t setId = 0;
      if ((mask32 & kLitPasses) != 0 && set != nullptr) {
        const auto found = std::find(setIds_.begin(), setIds_.end(), set);
        // A set's id is its place in this list plus one, and 0 means no set, so the third set gets
        // 3. At 511 sets the list is full: a new set is not added, the second search misses, and
        // the id falls back to 0 instead of overflowing the key's nine bits.
        if (found == setIds_.end() && setIds_.size() < kMaxLightSetId) setIds_.push_back(set);
        setId = static_cast<uint32_t>(std::find(setIds_.begin(), setIds_.end(), set) - setIds_.begin()) + 1;
        if (setId > setIds_.size()) setId = 0;
      }
      // The pointer follows the id, so an entry keyed with 0 carries no set that its key doesn't
      // show.
      const void* light = setId != 0 ? set : nullptr;
      if (fade[g] != 1.0f) {
        // The two lists are pushed together and fades_ is never sorted, so the same index finds an
        // entry and its fade value.
        fades_.push_back({&batch, light, mask32, FadeTerrainKey(terrain->GetBlockGroups()[g].layerId, n, mirrored)});
        fadeValues_.push_back(fade[g]);
      } else {
        main_.push_back({&batch, light, mask32, MainTerrainKey(records[g].batch, n, setId, mirrored)});
      }
    }
  }
  counts.lightSets = static_cast<uint32_t>(setIds_.size());
  EmitMain(request, device, drawFlags, &counts);
  EmitFades(request, device, drawFlags, &counts);
  EmitShadows(request, device, lights, drawFlags, &counts);
  EmitShadowViews(request, device, drawFlags, &counts);
  return counts;
}

// Directional views take the first slots. Their count decides where the spot views begin, so the
// spots are numbered again after each change.
void PCDX11TerrainDrawBuilder::SetShadowViews(IRenderScene* const* scenes, uint32_t count) {
  directionalViewCount_ = std::min(count, PCDX11TerrainDrawRequest::kMaxShadowViews);
  std::copy_n(scenes, directionalViewCount_, shadowViews_);
  NumberSpotShadowViews();
}

// Places the spot views after the directional ones: with four directional and two spot views, the
// spots take slots 4 and 5 and bits 0x10 and 0x20. Spots that no longer fit are left out of the
// numbering but stay stored, so a later call with fewer directional views can bring them back.
void PCDX11TerrainDrawBuilder::NumberSpotShadowViews() {
  const uint32_t spots = std::min(spotViewCount_, PCDX11TerrainDrawRequest::kMaxShadowViews - directionalViewCount_);
  std::copy_n(spotScenes_, spots, shadowViews_ + directionalViewCount_);
  shadowViewCount_ = directionalViewCount_ + spots;
}

void PCDX11TerrainDrawBuilder::SetSpotShadowViews(const PCDX11SpotShadowView* views, uint32_t count) {
  spotViewCount_ = std::min(count, PCDX11TerrainDrawRequest::kMaxShadowViews);
  // Scenes and lights are copied out, so the caller's array isn't needed after the call.
  for (uint32_t s = 0; s < spotViewCount_; ++s) {
    spotScenes_[s] = views[s].scene;
    spotLights_[s] = views[s].light;
  }
  NumberSpotShadowViews();
}

void PCDX11TerrainDrawBuilder::MapSpotShadowViews(const PCDX11TerrainDrawRequest& request) {
  const uint32_t spots = shadowViewCount_ - directionalViewCount_;
  for (uint32_t s = 0; s < spots; ++s) {
    const auto* end = request.lights + request.lightCount;
    // A view without a light must not be searched for: the request's list can hold null places
    // too, and one of them would match.
    const auto* found = spotLights_[s] != nullptr ? std::find(request.lights, end, spotLights_[s]) : end;
    spotLightIndices_[s] = found != end ? static_cast<uint32_t>(found - request.lights) : kNoLight;
  }
}

uint32_t PCDX11TerrainDrawBuilder::NodeShadowViewBits(const PCDX11TerrainDrawRequest& request, uint32_t node,
                                                      const uint16_t* ownMask) const {
  // The view words name the directional views alone; their higher bits name no spot view.
  const uint32_t directionalBits =
      directionalViewCount_ == 0 ? 0u : ~0u >> (PCDX11TerrainDrawRequest::kMaxShadowViews - directionalViewCount_);
  // With three directional views, a word of 0x1F keeps 0x7. Without view words the node casts into
  // no directional view, though the spots below can still add bits.
  uint32_t bits = request.nodeShadowViews != nullptr ? request.nodeShadowViews[node] & directionalBits : 0u;
  const uint32_t spots = shadowViewCount_ - directionalViewCount_;
  for (uint32_t s = 0; s < spots; ++s) {
    const uint32_t light = spotLightIndices_[s];
    // A null mask means all of the request's lights reach the node, so each spot whose light was
    // found counts.
    if (light != kNoLight && (ownMask == nullptr || MaskHasLight(ownMask, light)))
      bits |= 1u << (directionalViewCount_ + s);
  }
  return bits;
}

void PCDX11TerrainDrawBuilder::AddShadowViewEntries(uint32_t viewBits, const TerrainBatch& batch, uint32_t passMask,
                                                    uint32_t batchId) {
  const uint32_t casterMask = passMask & PCDX11RenderTerrain::kShadowCasterPasses;
  if (casterMask == 0) return;
  for (uint32_t view = 0; view < shadowViewCount_; ++view) {
    if ((viewBits & (1u << view)) == 0 || shadowViews_[view] == nullptr) continue;
    // The entry's light field carries the view's scene here, not a light; EmitShadowViews casts it
    // back to a scene.
    viewShadows_.push_back({&batch, shadowViews_[view], casterMask, ShadowViewTerrainKey(batchId, view)});
  }
}

void PCDX11TerrainDrawBuilder::EmitShadowViews(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device,
                                               uint32_t drawFlags, TerrainDrawCounts* counts) {
  // Taken before the extra record is pushed, so sorting, run building and the reported number
  // cover real entries alone.
  const auto count = static_cast<uint32_t>(viewShadows_.size());
  counts->shadowViewEntries = count;
  if (count == 0) return;
  viewShadows_.push_back({});  // the sentinel's room
  scratch_.resize(count);
  RadixSortDrawRecords(viewShadows_.data(), count, scratch_.data());
  // One run per entry is the most that can come of this, when nothing merges.
  runs_.resize(count);
  const uint32_t runCount = BuildShadowTerrainRuns(viewShadows_.data(), count, runs_.data(), count);
  // The drawables point into this array, so it has to be in frame memory; the sorted entries are
  // overwritten by the next request. If the allocation fails, no drawables are made, though the
  // entries have been counted.
  auto* batches = static_cast<const TerrainBatch**>(device->AllocFrame(count * sizeof(const TerrainBatch*), kFrameTag));
  if (batches == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) batches[i] = viewShadows_[i].batch;
  for (uint32_t r = 0; r < runCount; ++r) {
    const TerrainDrawRun& run = runs_[r];
    const TerrainDrawEntry& first = viewShadows_[run.first];
    // The group comes from the run's first entry, so a run must never mix groups. The drawable
    // keeps the address of the request's transform, so the request must live as long as the
    // drawable does.
    auto* drawable = NewInFrame<PCDX11TerrainDrawable>(device, request.instance, first.batch->group,
                                                       batches + run.first, run.count, drawFlags, &request.transform);
    if (drawable == nullptr) return;
    static_cast<IRenderScene*>(const_cast<void*>(first.light))->AddDrawable(drawable, run.passMask, false);
    ++counts->shadowViewDrawables;
  }
}

void PCDX11TerrainDrawBuilder::AddShadowEntries(const PCDX11TerrainDrawRequest& request, const uint16_t* nodeMask,
                                                const TerrainBatch& batch, uint32_t passMask, uint32_t batchId,
                                                uint32_t sortPosition) {
  const uint32_t casterMask = passMask & PCDX11RenderTerrain::kShadowCasterPasses;
  const auto add = [&](uint32_t index) {
    PCDX11RenderLight* light = request.lights[index];
    if (light == nullptr || !light->AreShadowsActive()) return;
    // Light indices wrap at 64 in the key, so lights 3 and 67 share the value 3; the entry's
    // pointer still tells them apart when the casters are made.
    shadows_.push_back({&batch, light, casterMask,
                        ShadowLightTerrainKey(batchId, index % kShadowKeyLights, light->GetCascadeMask(), sortPosition)});
  };
  // No mask of its own means that each of the request's lights may get a shadow entry for this
  // batch.
  if (nodeMask == nullptr) {
    for (uint32_t i = 0; i < request.lightCount; ++i) add(i);
    return;
  }
  for (uint32_t w = 0; w < PCDX11TerrainDrawRequest::kNodeMaskWords; ++w) {
    const uint32_t bits = w == 0 ? (nodeMask[0] & kFirstWordMask) : nodeMask[w];
    // The same word layout as in LightSetOf; the bound on the light count keeps stray high bits
    // from reading past the list.
    const uint32_t first = w == 0 ? 0 : kFirstWordLightBits + (w - 1) * kWordLightBits;
    for (uint32_t b = 0; b < kWordLightBits; ++b) {
      if ((bits & (1u << b)) != 0 && first + b < request.lightCount) add(first + b);
    }
  }
}

void PCDX11TerrainDrawBuilder::EmitShadows(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device,
                                           PCDX11LightManager* lights, uint32_t drawFlags, TerrainDrawCounts* counts) {
  const auto count = static_cast<uint32_t>(shadows_.size());
  counts->shadowEntries = count;
  if (count == 0 || lights == nullptr) return;
  shadows_.push_back({});  // the sentinel's room
  scratch_.resize(count);
  RadixSortDrawRecords(shadows_.data(), count, scratch_.data());
  runs_.resize(count);
  const uint32_t runCount = BuildShadowTerrainRuns(shadows_.data(), count, runs_.data(), count);
  auto* batches = static_cast<const TerrainBatch**>(device->AllocFrame(count * sizeof(const TerrainBatch*), kFrameTag));
  if (batches == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) batches[i] = shadows_[i].batch;
  for (uint32_t r = 0; r < runCount; ++r) {
    // Lights whose indices share the key's field split a run where the light changes.
    const uint32_t end = runs_[r].first + runs_[r].count;
    for (uint32_t first = runs_[r].first; first < end;) {
      // A run whose entries belong to lights A, A, B gives two drawables, one with two batches and
      // one with a single batch, each pointing into the shared array at its own start.
      uint32_t last = first + 1;
      while (last < end && shadows_[last].light == shadows_[first].light) ++last;
      auto* drawable = NewInFrame<PCDX11TerrainDrawable>(device, request.instance, shadows_[first].batch->group,
                                                         batches + first, last - first, drawFlags, &request.transform);
      // When frame memory runs out, the casters queued so far stay and the rest are dropped.
      if (drawable == nullptr) return;
      // The light's lists are the drawing side's: the caster reaches them with the frame.
      auto* light = static_cast<PCDX11RenderLight*>(const_cast<void*>(shadows_[first].light));
      // The cascade mask was packed into the key by AddShadowEntries and is read back from bits 16
      // to 19, so a field value of 5 selects cascades 0 and 2.
      device->QueueShadowCaster(light, drawable, (shadows_[first].key >> kShadowKeyCascadeShift) & kShadowKeyCascadeField);
      ++counts->shadowCasters;
      first = last;
    }
  }
}

void PCDX11TerrainDrawBuilder::EmitMain(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device,
                                        uint32_t drawFlags, TerrainDrawCounts* counts) {
  const auto count = static_cast<uint32_t>(main_.size());
  counts->entries = count;
  if (count == 0) return;
  main_.push_back({});  // the sentinel's room
  scratch_.resize(count);
  RadixSortDrawRecords(main_.data(), count, scratch_.data());
  // Main entries get room for two runs each, where the shadow lists allow one; the size is passed
  // along as the limit.
  runs_.resize(2 * size_t{count});
  const uint32_t runCount = BuildMainTerrainRuns(main_.data(), count, positions_.data(), runs_.data(),
                                                 static_cast<uint32_t>(runs_.size()));
  auto* batches = static_cast<const TerrainBatch**>(device->AllocFrame(count * sizeof(const TerrainBatch*), kFrameTag));
  if (batches == nullptr) return;
  Vector4 camera{};
  request.scene->GetCameraPosition(&camera);
  for (uint32_t i = 0; i < count; ++i) batches[i] = main_[i].batch;
  for (uint32_t r = 0; r < runCount; ++r) {
    const TerrainDrawRun& run = runs_[r];
    const TerrainDrawEntry& first = main_[run.first];
    auto* drawable = NewInFrame<PCDX11TerrainDrawable>(device, request.instance, first.batch->group,
                                                       batches + run.first, run.count, drawFlags, &request.transform);
    if (drawable == nullptr) return;
    // The whole run is drawn with the first entry's light set, so entries merged into a run must
    // share it.
    drawable->lightSet = first.light;
    drawable->viewDistance = GroupViewDistance(*drawable, request.transform, camera);
    request.scene->AddDrawable(drawable, run.passMask, false);
    ++counts->drawables;
  }
}

// Makes one drawable per entry, without sorting or merging, because each needs its own fade and
// its own depth for ordering.
void PCDX11TerrainDrawBuilder::EmitFades(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device,
                                         uint32_t drawFlags, TerrainDrawCounts* counts) {
  counts->fadeEntries = static_cast<uint32_t>(fades_.size());
  if (fades_.empty()) return;
  Vector4 camera{};
  Vector4 forward{};
  request.scene->GetCameraPosition(&camera);
  request.scene->GetCameraZAxis(&forward);
  const float bias =
      (request.flags & PCDX11TerrainDrawRequest::kDistant) != 0 ? kDistantBias : request.distanceBias;
  for (size_t i = 0; i < fades_.size(); ++i) {
    const TerrainDrawEntry& entry = fades_[i];
    // The drawable expects an array of batch pointers, so even a single batch needs a small one in
    // frame memory.
    auto* batch = static_cast<const TerrainBatch**>(device->AllocFrame(sizeof(const TerrainBatch*), kFrameTag));
    if (batch == nullptr) return;
    *batch = entry.batch;
    auto* drawable = NewInFrame<PCDX11TerrainDrawable>(device, request.instance, entry.batch->group, batch, 1u,
                                                       drawFlags, &request.transform);
    if (drawable == nullptr) return;
    drawable->lightSet = entry.light;
    drawable->fade = fadeValues_[i];
    drawable->viewDistance = GroupViewDistance(*drawable, request.transform, camera);
    const Vector4 centre = PlacedCentre(request.terrain->GetBlockGroups()[entry.batch->group], request.transform);
    // This is the depth along the view direction plus the bias, not the straight distance. With
    // the camera at the origin looking along z, a centre at (5, 2, 40) and a bias of 10 give 50.
    drawable->sortValue = bias + (centre.x - camera.x) * forward.x + (centre.y - camera.y) * forward.y +
                          (centre.z - camera.z) * forward.z;
    request.scene->AddDrawable(drawable, entry.passMask, false);
    ++counts->drawables;
  }
}

void PCDX11RenderDevice::QueueTerrainDraw(PCDX11TerrainDrawRequest* request, uint32_t droppedLights) {
  // The draw's lights get their records with the frame, as a view submission's do.
  for (PCDX11RenderLight* light : std::span(request->lights, request->lightCount)) {
    // Lights are added one at a time through a local base-class pointer, since the request stores
    // the derived type; an empty place adds none.
    IRenderLight* listed = light;
    buildLights_->Add(&listed, light != nullptr ? 1 : 0);
  }
  // Requests go in at the front, so those queued as A, B, C are built as C, B, A. The link lives
  // in the request, which must therefore stay alive until the build and can be queued only once at
  // a time.
  request->next = queuedTerrainDraws_;
  queuedTerrainDraws_ = request;
  terrainLightsDropped_ += droppedLights;
}

void PCDX11RenderDevice::BuildQueuedTerrainDraws() {
  PCDX11TerrainDrawRequest* request = queuedTerrainDraws_;
  // The list is detached before anything is built, so the next draws queued start a fresh one.
  queuedTerrainDraws_ = nullptr;
  if (request == nullptr) return;
  // Made on first use and then kept, so its lists hold on to their memory from frame to frame.
  if (terrainBuilder_ == nullptr) terrainBuilder_ = std::make_unique<PCDX11TerrainDrawBuilder>();
  const PCDX11FrameShadowViews& views = lightManager_->GetFrameShadowViews();
  terrainBuilder_->SetShadowViews(views.Directional(), views.DirectionalCount());
  terrainBuilder_->SetSpotShadowViews(views.Spots(), views.SpotCount());
  // Called once before the loop, since building the requests asks the light manager for sets.
  lightManager_->BeginBuildingSets();
  for (; request != nullptr; request = request->next) {
    const TerrainDrawCounts made = terrainBuilder_->Build(*request, this, lightManager_.get());
    terrainCounts_.entries += made.entries;
    terrainCounts_.fadeEntries += made.fadeEntries;
    terrainCounts_.drawables += made.drawables;
    // The builder starts its set list afresh for each request, so a set used by two requests is
    // counted twice.
    terrainCounts_.lightSets += made.lightSets;
    terrainCounts_.shadowViewEntries += made.shadowViewEntries;
    terrainCounts_.shadowViewDrawables += made.shadowViewDrawables;
  }
}

}  // namespace zyn
