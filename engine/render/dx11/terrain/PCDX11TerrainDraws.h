#pragma once
// Queued lit terrain draws: a visible terrain instance queues one request per view on the
// device's list for the frame (PCDX11RenderTerrain::QueueLitDraw), and the building side
// turns each into terrain drawables in the request's scene. Per batch it decides the layer,
// the fade, the exclusion and the pass mask, fills the main and fade entry arrays, sorts the
// main entries by the low 20 bits of their keys and groups them into drawable runs.
//
//   zyn::TerrainDrawArgs args{{passWord, lights, lightCount, transform, flags, views, masks}};
//   instance->Draw(args);                    // main thread, in the frame
//   builder.Build(*request, device, lights);  // building side, once per request
//
// The draw words are TerrainDrawArgs'; the lights of other back ends stay empty entries.
// Casting batches also go to the frame's shadow views: a directional view takes the nodes
// whose view words name it, a spot view the nodes whose light masks hold its light.

#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/render/dx11/lights/PCDX11FrameShadowViews.h"
#include "engine/render/dx11/terrain/TerrainDrawEntries.h"
#include "engine/render/terrain/RenderTerrain.h"

namespace zyn {

class CommonRenderTerrainInstance;
class IRenderScene;
class PCDX11LightManager;
class PCDX11RenderDevice;
class PCDX11RenderLight;
class PCDX11RenderTerrain;
struct PCDX11LightSet;

/// One queued lit draw (frame memory).
struct PCDX11TerrainDrawRequest {
  /// The words of TerrainDrawArgs, and the flag bits of its flags word.
  static constexpr uint32_t kPassWordArg = TerrainDrawArgs::kPassWordArg;
  static constexpr uint32_t kLightsArg = TerrainDrawArgs::kLightsArg;
  static constexpr uint32_t kLightCountArg = TerrainDrawArgs::kLightCountArg;
  static constexpr uint32_t kTransformArg = TerrainDrawArgs::kTransformArg;
  static constexpr uint32_t kFlagsArg = TerrainDrawArgs::kFlagsArg;
  static constexpr uint32_t kShadowViewsArg = TerrainDrawArgs::kShadowViewsArg;
  static constexpr uint32_t kNodeLightMasksArg = TerrainDrawArgs::kNodeLightMasksArg;
  static constexpr uint32_t kSharedLights = TerrainDrawArgs::kSharedLights;
  static constexpr uint32_t kDistant = TerrainDrawArgs::kDistant;
  /// Lights a request keeps; the rest are dropped (counted).
  static constexpr uint32_t kMaxLights = TerrainDrawArgs::kMaxLights;
  /// Words of each node's light mask: bit 12 of the first says the node has its own mask,
  /// its bits 0-11 and 16 of each following word are light bits.
  static constexpr uint32_t kNodeMaskWords = TerrainDrawArgs::kNodeLightWords;
  static constexpr uint16_t kOwnMaskBit = TerrainDrawArgs::kOwnMaskBit;
  /// Shadow views of a frame the nodes' view words can name (bit i: view i).
  static constexpr uint32_t kMaxShadowViews = PCDX11FrameShadowViews::kMaxViews;

  PCDX11RenderTerrain* terrain;
  CommonRenderTerrainInstance* instance;
  IRenderScene* scene;
  uint32_t passWord;
  uint32_t flags;
  uint32_t lightCount;
  PCDX11RenderLight* lights[kMaxLights];
  /// Null, or kNodeMaskWords words per node.
  const uint16_t* nodeLightMasks;
  /// Null, or one word per node: bit i when the node casts into the frame's shadow view i.
  const uint32_t* nodeShadowViews;
  Matrix transform;
  float fadeStart;
  float fadeEnd;
  float distanceBias;
  PCDX11TerrainDrawRequest* next;
};

/// Fills the request's pass word, flags, lights (at most kMaxLights), transform and node
/// shadow views from the draw words and its instance; answers the lights dropped for want of
/// room.
uint32_t FillTerrainDrawRequest(PCDX11TerrainDrawRequest* request, const TerrainDrawArgs& args);

/// What one request made, for the render line and tests.
struct TerrainDrawCounts {
  uint32_t entries = 0;
  uint32_t fadeEntries = 0;
  uint32_t drawables = 0;
  uint32_t lightSets = 0;
  /// Batches bound for lights' shadow maps, and the caster drawables they became.
  uint32_t shadowEntries = 0;
  uint32_t shadowCasters = 0;
  /// Batches bound for the frame's shadow views, and the drawables their scenes were given.
  uint32_t shadowViewEntries = 0;
  uint32_t shadowViewDrawables = 0;
};

/// The process-wide entry arrays and their use; kept across requests so they only grow.
class PCDX11TerrainDrawBuilder {
 public:
  /// Layer fade values: a batch whose layer fades to this draws nothing.
  static constexpr float kFadedOut = 0.0f;
  /// The sort value of a distant instance's fading drawables.
  static constexpr float kDistantBias = 1e10f;
  /// Passes whose drawables read a light set.
  static constexpr uint32_t kLitPasses = 0x472A;
  /// Scene flag bit 7 chooses batch flag bit 8 as the exclusion, else bit 9.
  static constexpr uint32_t kSceneExclusionChoice = 0x80;
  static constexpr uint16_t kBatchExcludedWithChoice = 0x100;
  static constexpr uint16_t kBatchExcludedOtherwise = 0x200;

  /// Makes the drawables of one request and adds them to its scene; `lights` (null: none)
  /// gives the light sets. The scene's flags are `sceneFlags`.
  TerrainDrawCounts Build(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device,
                          PCDX11LightManager* lights, uint32_t sceneFlags = 0);
  /// The scenes of the frame's shadow views, in the order the nodes' view bits name them
  /// (at most kMaxShadowViews; none until set).
  void SetShadowViews(IRenderScene* const* scenes, uint32_t count);
  /// The frame's spot shadow views, numbered after the directional ones (those beyond
  /// kMaxShadowViews in all are not drawn; none until set).
  void SetSpotShadowViews(const PCDX11SpotShadowView* views, uint32_t count);

 private:
  const PCDX11LightSet* LightSetOf(const PCDX11TerrainDrawRequest& request, const uint16_t* mask,
                                   PCDX11RenderDevice* device, PCDX11LightManager* lights);
  void EmitMain(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device, uint32_t drawFlags,
                TerrainDrawCounts* counts);
  void EmitFades(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device, uint32_t drawFlags,
                 TerrainDrawCounts* counts);
  /// Adds a shadow entry per light of the node whose shadows are active, for a batch that
  /// casts (its mask meets pass 7).
  void AddShadowEntries(const PCDX11TerrainDrawRequest& request, const uint16_t* nodeMask, const TerrainBatch& batch,
                        uint32_t passMask, uint32_t batchId, uint32_t sortPosition);
  /// Sorts the shadow entries and hands each run, as one drawable, to its light's caster
  /// lists for the key's cascades.
  void EmitShadows(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device, PCDX11LightManager* lights,
                   uint32_t drawFlags, TerrainDrawCounts* counts);

  /// Numbers the spot views after the directional ones.
  void NumberSpotShadowViews();
  /// Finds each spot shadow view's light among the request's lights.
  void MapSpotShadowViews(const PCDX11TerrainDrawRequest& request);
  /// The view bits of a node: the directional views its view word names, and the spot views
  /// whose light its mask holds (every spot view whose light the request has, for a node
  /// without a mask of its own).
  uint32_t NodeShadowViewBits(const PCDX11TerrainDrawRequest& request, uint32_t node, const uint16_t* ownMask) const;
  /// Adds an entry per shadow view the node casts into, for a batch that casts.
  void AddShadowViewEntries(uint32_t viewBits, const TerrainBatch& batch, uint32_t passMask, uint32_t batchId);
  /// Sorts the shadow-view entries and adds each run, as one drawable, to its view's scene.
  void EmitShadowViews(const PCDX11TerrainDrawRequest& request, PCDX11RenderDevice* device, uint32_t drawFlags,
                       TerrainDrawCounts* counts);

  /// Directional views first, then spot views.
  IRenderScene* shadowViews_[PCDX11TerrainDrawRequest::kMaxShadowViews] = {};
  uint32_t shadowViewCount_ = 0;
  uint32_t directionalViewCount_ = 0;
  IRenderScene* spotScenes_[PCDX11TerrainDrawRequest::kMaxShadowViews] = {};
  PCDX11RenderLight* spotLights_[PCDX11TerrainDrawRequest::kMaxShadowViews] = {};
  uint32_t spotViewCount_ = 0;
  /// Per spot view, its light's index in the current request's lights, or kNoLight.
  uint32_t spotLightIndices_[PCDX11TerrainDrawRequest::kMaxShadowViews] = {};
  std::vector<TerrainDrawEntry> main_;
  std::vector<TerrainDrawEntry> fades_;
  std::vector<TerrainDrawEntry> shadows_;
  std::vector<TerrainDrawEntry> viewShadows_;
  std::vector<float> fadeValues_;  // beside fades_
  std::vector<float> groupFades_;  // per group
  std::vector<TerrainDrawEntry> scratch_;
  std::vector<TerrainDrawRun> runs_;
  std::vector<uint16_t> positions_;
  std::vector<const PCDX11LightSet*> setIds_;  // id - 1 -> set
};

}  // namespace zyn
