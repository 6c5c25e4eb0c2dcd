#pragma once
// Queued lit terrain draws of the Direct3D 9 device: a visible terrain instance queues one
// request per view (PCRenderTerrain::QueueLitDraw) at the head of the device's node list, and
// before the frame is drawn each request becomes a terrain view over every node of its terrain
// and is walked into drawables in the request's scene.
//
//   zyn::TerrainDrawArgs args{{passWord, lights, lightCount, transform, flags, views, masks}};
//   instance->Draw(args);                         // main thread, in the frame
//   zyn::BuildTerrainDrawRequests(device, head);  // at the frame's end, before its scenes draw
//
// What the front gives per draw is all a request knows: a node is visible and near as the
// view's flags of the draw mark it (every node is visible and none near when the draw brings
// none), a node's own light mask (TerrainDrawArgs) names its lights and any other node is
// reached by every light of the draw, a node's shadow cascades are its split value, and LOD
// levels past 0 weigh what the draw's weights say (0 past them): the common instance's draw
// weighs the terrain's levels from the scene's camera when the front brings none. The groups draw with the
// instance's materials and textures, in the common batching order of its groups. A draw for the shadow casters' pass alone (an instance only a light
// brings into the view) walks its nodes for the lights' shadows only, a distant instance
// casts no shadow, and every light of a draw in the device's light passes takes its own pass
// lists for the per-light drawables.

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/terrain/RenderTerrain.h"

namespace zyn {

class CommonRenderTerrainInstance;
class IRenderScene;
class PCLightManager;
class PCRenderDevice;
class PCRenderTerrain;
struct LightFrameRecord;
struct PCTerrainNodeView;
struct PCTerrainRenderRecord;
struct PCTerrainView;
struct PCTerrainViewCounts;
struct PCTerrainViewLight;

/// One queued lit draw (frame memory).
struct PCTerrainDrawRequest {
  static constexpr uint32_t kMaxLights = TerrainDrawArgs::kMaxLights;

  PCRenderTerrain* terrain = nullptr;
  CommonRenderTerrainInstance* instance = nullptr;
  IRenderScene* scene = nullptr;
  uint32_t passWord = 0;
  uint32_t flags = 0;
  uint32_t lightCount = 0;
  /// Each light's frame record; null for a light of another back end, which keeps its bit.
  LightFrameRecord* lights[kMaxLights] = {};
  /// Null, or TerrainDrawArgs::kNodeLightWords words per node.
  const uint16_t* nodeLightMasks = nullptr;
  /// Null, or one word per node: the shadow cascades (bits 0-3) the node casts into.
  const uint32_t* nodeShadowViews = nullptr;
  /// Null, or one word per node: the view's flags (TerrainDrawArgs::kNodeVisible, kNodeNear).
  const uint32_t* nodeFlags = nullptr;
  /// The weights of LOD levels 1 and up (frame memory).
  const float* lodWeights = nullptr;
  uint32_t lodWeightCount = 0;
  Matrix transform{};
  PCTerrainDrawRequest* next = nullptr;
};

/// The request's per-group render records from its instance (frame memory, `count` of them):
/// each group's material and textures as the instance sets them, its draw order the batch the
/// common sort gives it and its sort key its place in that order. Null, count 0, without an
/// instance or groups.
const PCTerrainRenderRecord* MakeInstanceGroupRecords(PCRenderDevice& device, const PCTerrainDrawRequest& request,
                                                      uint32_t* count);

/// Fills the request's words, lights (their frame records made on first use, at most
/// kMaxLights) and transform from the draw words and its instance; answers the lights dropped.
uint32_t FillTerrainDrawRequest(PCTerrainDrawRequest* request, const TerrainDrawArgs& args, PCLightManager* lights);

/// The view one request is walked with: `nodes` and `lights` (the terrain's node count and
/// the request's light count of them) are filled here and must outlive the walk.
PCTerrainView MakeTerrainRequestView(const PCTerrainDrawRequest& request, const Matrix& camera, float farDistance,
                                     PCTerrainNodeView* nodes, PCTerrainViewLight* lights, PCLightManager* manager);

/// Walks every request of the list into its scene; answers what the walks made together.
PCTerrainViewCounts BuildTerrainDrawRequests(PCRenderDevice& device, const PCTerrainDrawRequest* head);

}  // namespace zyn
