#include <algorithm>

#include "engine/core/math/Matrix.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

namespace {

/// The view's field of view is widened so that what lies just off the screen's edge (shadows,
/// large objects leaning in) is culled as seen.
constexpr float kFieldOfViewWidening = static_cast<float>(1.0499999523162842);
/// The radius of the sphere around the camera that finds the cells it is in.
constexpr float kCameraProbeRadius = 1.0f;

/// The camera position: the fourth row of the camera matrix.
Vector4 CameraPosition(const RenderParams& view) {
  return {view.camera.m[3][0], view.camera.m[3][1], view.camera.m[3][2], view.camera.m[3][3]};
}

/// The frustum of the view: parallel for a field of view of 0, else from the projection
/// through the (widened) window of the device's tile.
void SetViewFrustum(Frustum* frustum, const RenderParams& view, const ProjectionWindow* window) {
  if (view.fieldOfView == 0.0f) {
    frustum->SetFromCamera({view.nearDistance, view.farDistance, 0.0f, view.aspect, 2.0f * view.parallelHalfWidth,
                            2.0f * view.parallelHalfHeight, view.camera});
    return;
  }
  Matrix projection;
  BuildPerspectiveMatrix(&projection, view.fieldOfView, view.aspect, view.nearDistance, view.farDistance);
  float x0 = -1.0f, y0 = -1.0f, x1 = 1.0f, y1 = 1.0f;
  ExtendWindow(window, &x0, &y0, &x1, &y1);
  frustum->SetFromProjection(view.nearDistance, view.farDistance, x0, y0, x1, y1, projection, view.camera);
}

/// Whether some corner of the frustum lies strictly in front of the view's clip plane.
bool FrustumReachesClipPlane(const Frustum& frustum, const RenderParams& view) {
  const Vector4& plane = view.userClipPlane;
  const Vector4 axis{plane.x, plane.y, plane.z, 0.0f};
  float lowest = 0.0f, highest = 0.0f;
  frustum.ProjectVerts(&lowest, &highest, axis);
  return highest > -plane.w;
}

/// Adds the targets of the first `room` portals of the cell that are open, lead into an active
/// cell of another group and whose box the probe touches.
uint32_t AddCellsThroughTouchedPortals(SceneCell& cell, const BasicCullingVolume& probe, SceneCell** out,
                                       uint32_t room) {
  uint32_t added = 0;
  auto consider = [&](const ScenePortal& portal) {
    if (added == room || portal.open == 0) return;
    SceneCell* target = portal.targetCell;
    if (target == nullptr || !target->IsActive() || target->GetCellGroup() == cell.GetCellGroup()) return;
    const CentreExtentBox box{portal.boxCentre, portal.boxHalfExtent};
    if (ClassifyBoxAgainstVolume(probe, box) == 0) return;
    out[added++] = target;
  };
  for (uint32_t k = 0; k < cell.GetStaticPortalCount(); ++k) consider(cell.GetStaticPortal(k));
  for (uint32_t k = 0; k < cell.GetDynamicPortalCount(); ++k) consider(cell.GetDynamicPortal(k)->GetRecord());
  return added;
}

/// The cells of the resolver group that hold the probe's centre (or that it reaches).
uint32_t FindCellsInResolver(SceneCellGroup& resolver, const BasicCullingVolume& probe, SceneCell** out) {
  const auto capacity = VisibilityRequest::kMaxStartCells;
  if (resolver.GetCellCount() == 0 || resolver.GetData() == nullptr) {
    SceneCell* first = resolver.GetCell(0);
    if (first == nullptr) return 0;
    out[0] = first;
    return 1;
  }
  if (SceneCell* cell = resolver.FindCell({probe.sphere.x, probe.sphere.y, probe.sphere.z, 0.0f}, false)) {
    out[0] = cell;
    return 1;
  }
  uint32_t count = 0;
  resolver.GetCellsFromVolume(probe, out, &count, capacity, true);
  return std::min(count, capacity);
}

/// The cells the traversal starts from when the caller named none.
void FindStartCells(Scene& scene, VisibilityRequest& request, const BasicCullingVolume& probe, SceneCell* defaultCell) {
  SceneViewState& state = scene.ViewState();
  const auto capacity = VisibilityRequest::kMaxStartCells;
  SceneCellGroup* resolver = request.cellResolver;
  request.startCellCount = resolver == nullptr
                               ? scene.FindCells(probe, request.startCells, capacity, true, "Camera", nullptr)
                               : FindCellsInResolver(*resolver, probe, request.startCells);
  if (request.startCellCount == 0) {
    SceneCell* stand = state.lastCameraCell != nullptr ? state.lastCameraCell : defaultCell;
    request.startCells[0] = stand;
    request.startCellCount = stand != nullptr ? 1 : 0;
    request.fallback = 1;
    return;
  }
  state.lastCameraCell = request.startCells[0];
  if (resolver == nullptr) return;
  for (uint32_t i = 0; i < request.startCellCount && request.startCellCount < capacity; ++i) {
    request.startCellCount += AddCellsThroughTouchedPortals(*request.startCells[i], probe,
                                                            request.startCells + request.startCellCount,
                                                            capacity - request.startCellCount);
  }
}

}  // namespace

void FillCullingContext(Scene& scene, uint32_t frameNumber) {
  SceneViewState& state = scene.ViewState();
  const RenderParams& view = scene.CurrentView();
  CullingContext& context = state.context;
  context.eyePoint = CameraPosition(view);
  const float* axis = view.camera.m[2];
  const float distance = context.eyePoint.x * axis[0] + (context.eyePoint.y * axis[1] + context.eyePoint.z * axis[2]);
  context.viewAxis = {axis[0], axis[1], axis[2], distance};
  context.frameNumber = frameNumber;
  context.drawFilterMask = scene.DrawFilterMask();
  context.drawFilterValue = scene.DrawFilterValue();
  context.lodBias = (scene.Device() != nullptr ? scene.Device()->GetLodBias() : 0.0f) + 0.0f;
  context.viewScale = view.viewScale;
  context.completionSemaphore = state.queueA.Semaphore();
}

bool SetUpView(Scene& scene, VisibilityRequest& request) {
  SceneViewState& state = scene.ViewState();
  RenderParams& view = scene.MutableCurrentView();
  view.fieldOfView *= kFieldOfViewWidening;
  state.viewFrustum.allocator = &scene.ArenaAllocator();
  SetViewFrustum(&state.viewFrustum, view, state.projectionWindow);
  if (view.userClipPlaneEnabled != 0 && !FrustumReachesClipPlane(state.viewFrustum, view)) return false;

  auto* root = TakeArenaBlock<ViewVolume>(scene.FrameArena());
  *root = ViewVolume{};
  root->Init(&scene.ArenaAllocator());
  root->InitFromView(view, state.projectionWindow);
  request.rootVolume = root;

  request.eyePoint = CameraPosition(view);
  SceneCellGroup* global = scene.GetCellGroup(SceneCellGroup::kGlobalGroup);
  SceneCell* defaultCell = global != nullptr ? global->GetCell(0) : nullptr;
  BasicCullingVolume probe{};
  probe.kind = kVolumeSphere;
  probe.sphere = {request.eyePoint.x, request.eyePoint.y, request.eyePoint.z, kCameraProbeRadius};
  request.cellResolver = static_cast<SceneCellGroup*>(scene.GetCellResolver());
  if (request.callerCellCount > 0) return true;
  FindStartCells(scene, request, probe, defaultCell);
  return true;
}

}  // namespace zyn
