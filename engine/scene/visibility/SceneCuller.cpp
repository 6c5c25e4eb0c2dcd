#include "engine/scene/visibility/SceneCuller.h"

#include <cstring>

#include "engine/scene/Scene.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

namespace {

/// Copies a request made during a view into the frame arena, at the head of the queue.
void QueueRequest(Scene& scene, const RenderParams& view, SceneCell* const* cells, uint32_t count,
                  VisibilityCallbacks* callbacks) {
  VisibilityRequest& running = *scene.ViewState().request;
  auto* record = TakeArenaBlock<QueuedVisibilityRequest>(scene.FrameArena(), QueuedVisibilityRequest::BytesFor(count));
  record->cellCount = count;
  if (count != 0) std::memcpy(record->Cells(), cells, count * sizeof(SceneCell*));
  record->view = view;
  record->callbacks = callbacks;
  record->next = running.queueHead;
  running.queueHead = record;
}

/// Moves the records queued during the last view (head up to `older`, after that view's
/// scratch) down to the end of the protected region, in list order, so that the next view's
/// scratch cannot overwrite them. They pass through the job arena: the copies may overlap
/// the records they are made from when the view left little scratch.
void MoveQueuedDown(Scene& scene, VisibilityRequest& request, QueuedVisibilityRequest* older) {
  LinearArena& frame = scene.FrameArena();
  LinearArena& staging = scene.JobArena();
  staging.current = staging.begin;
  uint32_t total = 0;
  for (QueuedVisibilityRequest* record = request.queueHead; record != older; record = record->next) {
    const uint32_t bytes = QueuedVisibilityRequest::BytesFor(record->cellCount);
    std::memcpy(TakeArenaBytes(staging, bytes), record, bytes);
    total += bytes;
  }
  frame.current = request.protectedStart + request.protectedSize;
  auto* copies = TakeArenaBlock<unsigned char>(frame, total);
  std::memcpy(copies, staging.begin, total);
  staging.current = staging.begin;
  // Relink the copies in the same order, the last one leading to the older records.
  QueuedVisibilityRequest* previous = nullptr;
  for (uint32_t offset = 0; offset < total;) {
    auto* copy = reinterpret_cast<QueuedVisibilityRequest*>(copies + offset);
    if (previous == nullptr) {
      request.queueHead = copy;
    } else {
      previous->next = copy;
    }
    previous = copy;
    offset += QueuedVisibilityRequest::BytesFor(copy->cellCount);
  }
  previous->next = older;
  request.protectedSize = static_cast<uint32_t>(frame.current - request.protectedStart);
}

}  // namespace

void SceneCuller::ComputeVisibility(Scene& scene, const RenderParams& view, SceneCell* const* cells, uint32_t count,
                                    VisibilityCallbacks* callbacks) {
  SceneViewState& state = scene.ViewState();
  if (state.traversing) {
    QueueRequest(scene, view, cells, count, callbacks);
    return;
  }
  // The chains are made on the first view, when the job system the scene culls with runs.
  state.queueA.Init(&state);
  state.queueB.Init(&state);
  state.traversing = true;
  LinearArena& frame = scene.FrameArena();
  frame.current = frame.begin;
  VisibilityRequest request;
  request.protectedStart = frame.begin;
  request.callerCells = count != 0 ? cells : nullptr;
  request.callerCellCount = count;
  state.request = &request;
  scene.MutableCurrentView() = view;
  for (;;) {
    scene.JobArena().current = scene.JobArena().begin;
    QueuedVisibilityRequest* const remembered = request.queueHead;
    if (callbacks != nullptr) callbacks->BeginView(&scene.MutableCurrentView());
    Traverse(scene, request);
    if (callbacks != nullptr) callbacks->EndView();
    if (request.queueHead == nullptr) break;
    if (request.queueHead != remembered) MoveQueuedDown(scene, request, remembered);
    QueuedVisibilityRequest* next = request.queueHead;
    request.ResetPerRequest();
    scene.MutableCurrentView() = next->view;
    request.callerCellCount = next->cellCount;
    request.callerCells = next->cellCount != 0 ? next->Cells() : nullptr;
    callbacks = next->callbacks;
    request.queueHead = next->next;
  }
  state.request = nullptr;
  state.traversing = false;
}

void SceneCuller::WaitForCulling(Scene& scene) { scene.ViewState().queueA.WaitAll(); }

void SceneCuller::Traverse(Scene& scene, VisibilityRequest& request) {
  SceneViewState& state = scene.ViewState();
  FillCullingContext(scene, scene.AdvanceFrameCounter());
  const uint64_t jobsBefore = state.queueA.JobsQueued();
  uint64_t counts[VisibilityFigures::kCountKinds] = {};
  if (SetUpView(scene, request)) {
    RunViewStages(scene, request);
    scene.WaitForCulling();
    counts[VisibilityFigures::kCells] = request.visitedCells.count;
    counts[VisibilityFigures::kEntities] = state.submittedEntities;
    counts[VisibilityFigures::kLights] = state.visibleLights.count;
    counts[VisibilityFigures::kShadowCasters] = state.shadowCasters;
    counts[VisibilityFigures::kTerrain] = state.submittedTerrain;
  }
  counts[VisibilityFigures::kJobs] = state.queueA.JobsQueued() - jobsBefore;
  state.figures.Add(counts);
  state.sun = nullptr;
  state.ClearResults();
  state.viewFrustum.Init();
  scene.ClearClipPlane();
}

}  // namespace zyn
