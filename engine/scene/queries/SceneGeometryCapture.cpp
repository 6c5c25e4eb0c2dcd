// Geometry capture: the entities and the terrain nodes with geometry inside a frustum,
// gathered into a captured model of the render device.

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/CapturedModel.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/SeparatingAxisSet.h"
#include "engine/scene/queries/CaptureScratch.h"
#include "engine/scene/queries/SceneEntityCapture.h"
#include "engine/scene/terrain/TerrainQueryBlock.h"
#include "engine/world/terrain/SceneTerrainCallback.h"

namespace zyn {

namespace {

/// Capture frustums are square.
constexpr float kCaptureAspect = 1.0f;
/// The draw mask terrain is captured with: every bit.
constexpr uint32_t kCaptureDrawMask = 0xFFFFFFFFu;

}  // namespace

// Returns null when the scene has no device or the device gives no model, though the frame arena
// is already rewound and the frame counter raised by then. Otherwise entities and then terrain add
// themselves to one model, whose bounds are computed last, once everything is in it.
CapturedModel* Scene::CaptureGeometry(const Matrix& camera, float fieldOfView, float nearDistance, float farDistance,
                                      uint32_t flags) {
  frameArena_.current = frameArena_.begin;
  ++frameCounter_;
  if (device_ == nullptr) return nullptr;
  Frustum frustum;
  frustum.Init();
  frustum.allocator = &arenaAllocator_;
  frustum.SetPerspective(fieldOfView, kCaptureAspect, nearDistance, farDistance);
  frustum.Transform(camera);
  CapturedModel* model = device_->CreateCapturedModel();
  if (model == nullptr) return nullptr;
  model->SetProjection(camera, fieldOfView, nearDistance, farDistance, flags);
  GetSceneEntityCapture().CaptureEntities(*this, frustum, model);
  // Every group is visited, from index 0 and including those hung beneath a cell, so there is no
  // descent from a cell into its child groups.
  for (SceneCellGroup* group : cellGroups_) {
    for (uint32_t c = 0; c < group->GetCellCount(); ++c) group->GetCell(c)->CaptureTerrain(model, frustum, terrainCallback_);
  }
  frustum.Init();
  model->ComputeBounds();
  return model;
}

void SceneCell::CaptureTerrain(CapturedModel* model, const Frustum& frustum, ISceneTerrainCallback* callback) {
  if (placed_.empty()) return;
  // The axis sets below are built from the frustum returned here, not from the argument.
  const Frustum& view = ResetCaptureScratch(frustum);
  Scene& scene = *group_->GetScene();
  // Axis set 0 belongs to the scene and is refilled for each record, so whatever it held before
  // this call is lost.
  SeparatingAxisSet& axes = scene.OwnedAxisSet(0);
  for (SceneTerrainInstance& record : placed_) {
    if (record.entry.object.Get() == nullptr || record.renderInstance == nullptr) continue;
    // The callback can veto a record: the blend is asked for only when the node was accepted, and
    // either refusal skips the record. The draw record it may fill is not used further.
    if (callback != nullptr) {
      TerrainCallbackQuery query;
      GetTerrainQueryBlock().Fill(this, record, kCaptureDrawMask, &query);
      TerrainDrawRecord draw{};
      if (!callback->PrepareNode(query, draw) || !callback->PrepareNodeBlend(query)) continue;
    }
    if (!scene.PassesDrawFilter(kCaptureDrawMask)) continue;
    // The frustum is brought to the nodes rather than the nodes to the world. A placed record
    // needs its full inverse transform; any other only the owner's origin taken off, so an owner
    // at (10, 0, 0) shifts the frustum by (-10, 0, 0).
    if (record.placed) {
      axes.SetFromFrustumTransformed(view, record.WorldToLocal());
    } else {
      const Vector4 origin = record.owner != nullptr ? record.owner->GetOrigin() : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
      axes.SetFromFrustumTranslated(view, {-origin.x, -origin.y, -origin.z, 0.0f});
    }
    const Matrix world = record.LocalToWorld();
    SeparatingAxisBlock block;
    axes.Flatten(&block);
    // The matrix goes in before any node is captured, and EndCapture follows even when no node
    // passed.
    record.renderInstance->SetMatrix(&world);
    CaptureNodes(model, &block, record.nodes, record.nodeCount, record.renderInstance);
    record.renderInstance->EndCapture(model);
  }
}

// A null test captures every node with a payload, since untestedEnd then starts at count and the
// block is never dereferenced.
void SceneCell::CaptureNodes(CapturedModel* model, const SeparatingAxisBlock* test, const TerrainNode* nodes,
                             uint32_t count, IRenderTerrainInstance* sink) {
  // Pre-order over the checked array, where each node's children follow it one subtree after
  // the other: a subtree found apart is skipped whole, one found inside is not tested again.
  uint32_t untestedEnd = test != nullptr ? 0 : count;
  for (uint32_t i = 0; i < count;) {
    const TerrainNode& node = nodes[i];
    if (i >= untestedEnd) {
      const int answer = TerrainNode::TestAxisBlock(*test, node);
      if (answer == kCullingApart) {
        // The subtree size counts the node itself. With node 3 of size 4, an apart answer
        // continues at node 7, while an inside answer captures nodes 3 to 6 with no further test.
        i += node.SubtreeSize();
        continue;
      }
      if (answer == kCullingInside) untestedEnd = i + node.SubtreeSize();
    }
    if (node.HasPayload()) sink->CaptureNode(model, &node);
    ++i;
  }
}

}  // namespace zyn
