// The cell stage of a view: the walk from the start cells through open portals, the visits
// of the cells it reaches, and the gathering of what each seen cell holds.

#include <cstring>

#include "engine/core/jobs/JobChain.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/cells/SceneDynamicPortal.h"
#include "engine/scene/entities/SceneEntity.h"
#include "engine/scene/visibility/FrameArenaBlock.h"
#include "engine/scene/visibility/FrameViewVolume.h"
#include "engine/scene/visibility/TraversalList.h"
#include "engine/scene/visibility/VisibilityStages.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

/// Reserved size of the visited-cell list.
constexpr uint32_t kReservedVisitedCells = 100;

/// What a traversal job's completion hands back.
struct PortalTraversalBlock {
  CompletionCallbackBlock head;
  SceneCell* cell;
  PortalTraversalResults* results;
  const TraversalEntry* listEntries;
  uint32_t listCount;
  int32_t groupStart;
  Vector4 eyePoint;
};

/// The exterior group's first cell is seen but never walked on from.
bool IsExteriorCell(Scene& scene, const SceneCell* cell) {
  SceneCellGroup* exterior = scene.GetCellGroup(SceneCellGroup::kExteriorGroup);
  return exterior != nullptr && exterior->GetCell(0) == cell;
}

bool MayEnter(const ScenePortal& portal) {
  return portal.open != 0 && portal.targetCell != nullptr && portal.targetCell->GetQueryMark() == 0 &&
         portal.targetCell->IsActive();
}

/// Queues one traversal job over `count` of the listed portals.
void QueueTraversalJob(Scene& scene, SceneCell* cell, const Vector4& eye, const TraversalEntry* excluded,
                       uint32_t excludedCount, int32_t groupStart, ViewVolume* volume, const ScenePortal* const* portals,
                       uint32_t count) {
  LinearArena& arena = scene.FrameArena();
  SceneViewState& state = scene.ViewState();
  auto* request = TakeArenaBlock<PortalTraversalRequest>(arena, PortalTraversalRequest::BytesFor(count));
  request->eyePoint = eye;
  request->jobArena = &scene.JobArena();
  request->cell = cell;
  request->volume = volume;
  request->excludedCount = excludedCount;
  request->portalCount = count;
  std::memcpy(request->Portals(), portals, count * sizeof(const ScenePortal*));
  // One entry a portal covers the worst case, when no two portals in a row lead into the same
  // cell.
  const uint32_t resultBytes = PortalTraversalResults::BytesFor(count);
  auto* results = TakeArenaBlock<PortalTraversalResults>(arena, resultBytes);
  results->head.count = 0;
  const PortalTraversalBlock block{{&SceneCell::PortalTraversalDone}, cell, results, excluded, excludedCount,
                                   groupStart, eye};
  Job job;
  CompletionRecord* record = state.queueA.BeginJob(arena, state.context, &job, &block, sizeof(block));
  job.run = &RunJobHarness<JobHarness_JobCellPortalTraversal>;
  job.stackScratchSize = kTraversalScratchBytes;
  job.sizeHint = kTraversalScratchBytes;
  job.PushParam(0u, 0u);
  job.SetScratch(results, resultBytes);
  job.AddInput(request, PortalTraversalRequest::BytesFor(count));
  job.AddInput(excluded, excludedCount * static_cast<uint32_t>(sizeof(TraversalEntry)));
  // A cell's walk goes on from what its job reached: a chain, so it never leaves this thread.
  state.queueA.RunJobHere(job, record);
}

}  // namespace

// A cell reached by several paths is visited once for each, and its volume gathers them all, while
// the list entry keeps only the view of this path, cut by the cell's occluders, for the walk to go
// on with.
void SceneCell::Visit(Scene& scene, const Vector4& eye, TraversalList& list, ViewVolume* volume) {
  LinearArena& arena = scene.FrameArena();
  const uint32_t frame = scene.FrameCounter();
  view.ResetFrameState(frame);
  // However often the cell is entered in a frame, it is listed once, so GatherVisibleCells gathers
  // it once.
  if (view.lastVisitFrame != frame) {
    scene.ViewState().request->visitedCells.Append(arena, this);
    view.lastVisitFrame = frame;
  }
  ViewVolume* admitted = AdmitThroughOccluders(scene, volume);
  view.Lock();
  // The first view is copied, because later merges change the cell's volume and must not widen the
  // one this walk goes on with. Outside a group the job merged the view before this cell's
  // occluders were cut from it, so they are left for GetViewVolume to carve. Inside a group no job
  // has merged this view, and it is merged here.
  if (view.volume == nullptr) {
    view.volume = CopyToFrameViewVolume(scene, *admitted);
  } else if (list.groupStart == TraversalList::kNoGroup) {
    // The traversal job has merged this view into the volume under the lock already.
    view.flags |= CellViewState::kOccludersPending;
  } else {
    view.volume->MergeFrom(*admitted);
  }
  view.Unlock();
  // Taken before the append, this is the cell's own index, where WalkOn may open a group. The cell
  // is listed before the walk goes on, so that neither a link nor a portal leads straight back
  // into it.
  const uint32_t entryIndex = list.entries.count;
  list.entries.Append(arena, {this, admitted});
  if (active_ && !IsExteriorCell(scene, this)) WalkOn(scene, eye, list, admitted, entryIndex);
  LowerOccluderVisits();
}

// A cell with links opens a group unless one is open already. Its linked cells are visited
// recursively with the admitted volume and append to the same list, and cells met inside the open
// group queue nothing themselves. Once the recursion is back, the cell that opened the group
// queues the portals of its entries, so that each job excludes the whole group. With the opener at
// index 2 and two more cells reached by links, those are entries 2 to 4.
void SceneCell::WalkOn(Scene& scene, const Vector4& eye, TraversalList& list, ViewVolume* admitted,
                       uint32_t entryIndex) {
  bool groupStartsHere = false;
  if (HasLinks()) {
    if (list.groupStart == TraversalList::kNoGroup) {
      list.groupStart = static_cast<int32_t>(entryIndex);
      groupStartsHere = true;
    }
    auto visitLinked = [&](SceneCell* other) {
      if (other != nullptr && other->IsActive() && !list.Lists(other)) other->Visit(scene, eye, list, admitted);
    };
    for (uint32_t i = 0; i < GetLinkedCellCount(); ++i) visitLinked(GetLinkedCell(i));
    for (uint32_t i = 0; i < GetOutgoingLinkCount(); ++i) visitLinked(GetOutgoingLink(i));
  }
  if (list.groupStart == TraversalList::kNoGroup) {
    QueuePortalTraversal(scene, eye, list, admitted);
  } else if (groupStartsHere) {
    const uint32_t start = static_cast<uint32_t>(list.groupStart);
    // Closed before queueing, since each job's completion hands groupStart on to the visits of
    // what it reached. Those must count as ungrouped, or Visit would merge a view the job has
    // merged already.
    list.groupStart = TraversalList::kNoGroup;
    for (uint32_t i = start; i < list.entries.count; ++i) {
      const TraversalEntry entry = list.entries.data[i];
      entry.cell->QueuePortalTraversal(scene, eye, list, entry.volume);
    }
  }
}

void SceneCell::QueuePortalTraversal(Scene& scene, const Vector4& eye, const TraversalList& list, ViewVolume* volume) {
  LinearArena& arena = scene.FrameArena();
  const uint32_t frame = scene.FrameCounter();
  const uint32_t total = GetStaticPortalCount() + GetDynamicPortalCount();
  if (total == 0) return;
  auto** portals = TakeArenaBlock<const ScenePortal*>(arena, total * static_cast<uint32_t>(sizeof(ScenePortal*)));
  uint32_t count = 0;
  auto consider = [&](const ScenePortal& portal) {
    if (!MayEnter(portal)) return;
    // This must come before the job, which builds on whatever volume the target holds: one left
    // from an earlier frame would be taken for part of this view. The reset in Visit then finds
    // the same stamp and keeps what the job merged.
    portal.targetCell->view.ResetFrameState(frame);
    portals[count++] = &portal;
  };
  for (const ScenePortal& portal : portals_) consider(portal);
  for (const SceneDynamicPortal* dynamic : dynamicPortals_) consider(dynamic->GetRecord());
  if (count == 0) return;
  // The jobs read the walk's cells while later visits append to the list: they get a copy.
  const uint32_t excludedCount = list.entries.count;
  auto* excluded = TakeArenaBlock<TraversalEntry>(arena, excludedCount * static_cast<uint32_t>(sizeof(TraversalEntry)));
  std::memcpy(excluded, list.entries.data, excludedCount * sizeof(TraversalEntry));
  // A cell with many portals is split over requests, so that each job's scratch holds its
  // portal copies beside one temporary volume.
  for (uint32_t first = 0; first < count; first += JobHarness_JobCellPortalTraversal::kMaxRequestPortals) {
    // For example, 150 portals go as 64, 64 and 22. Where the split falls between portals into the
    // same cell, both jobs may report it, and it is visited for each.
    const uint32_t part = std::min(count - first, JobHarness_JobCellPortalTraversal::kMaxRequestPortals);
    QueueTraversalJob(scene, this, eye, excluded, excludedCount, list.groupStart, volume, portals + first, part);
  }
}

void SceneCell::PortalTraversalDone(void*, void* block, void* argument) {
  const auto& done = *static_cast<const PortalTraversalBlock*>(block);
  Scene& scene = *static_cast<TraversalDrain*>(argument)->scene;
  const uint32_t count = done.results->head.count;
  for (uint32_t i = 0; i < count; ++i) {
    const TraversalEntry reached = done.results->Entries()[i];
    // Each neighbour gets a fresh copy, so that only the cells on its own path are barred: B and
    // C, both reached from A, may still lead into each other.
    TraversalList copy = TraversalList::CopyFrom(scene.FrameArena(), done.listEntries, done.listCount, done.groupStart);
    reached.cell->Visit(scene, done.eyePoint, copy, reached.volume);
  }
}

// The start cells count as one group from index 0, so that Visit lists them with the root volume
// and no job is queued until the list is complete. Portals between start cells are then not
// followed, as their targets are already excluded.
void StartCellTraversal(Scene& scene, SceneCell* const* cells, uint32_t count, const Vector4& eye, ViewVolume* root) {
  TraversalList list;
  list.groupStart = 0;
  for (uint32_t i = 0; i < count; ++i) {
    SceneCell* cell = cells[i];
    if (cell->IsActive() && cell->GetQueryMark() == 0) cell->Visit(scene, eye, list, root);
  }
  list.groupStart = TraversalList::kNoGroup;
  for (uint32_t i = 0; i < list.entries.count; ++i) {
    const TraversalEntry entry = list.entries.data[i];
    // The exterior cell is never walked on from, also when the walk starts in it.
    if (IsExteriorCell(scene, entry.cell)) continue;
    entry.cell->QueuePortalTraversal(scene, eye, list, entry.volume);
  }
}

// The walk has to be drained before the cells are gathered, because gathering packs each cell's
// volume as it stands and a later merge would be missed. The occlusion tests it starts are taken
// in by the second drain, which completes the visible lists.
void GatherVisibleCells(Scene& scene, VisibilityRequest& request) {
  LinearArena& arena = scene.FrameArena();
  SceneViewState& state = scene.ViewState();
  // Append alone would grow through 4, 8, 16, 32 and 64 to 128 entries for 100 cells, leaving
  // blocks of 124 entries in all behind in the arena.
  request.visitedCells.Reserve(arena, kReservedVisitedCells);
  state.visibleEntities.Reserve(arena, SceneViewState::kReservedVisibleEntities);
  state.visibleLights.Reserve(arena, SceneViewState::kReservedVisibleLights);
  state.visibleSharedTerrain.Reserve(arena, SceneViewState::kReservedVisibleTerrain);
  SceneCellGroup* global = scene.GetCellGroup(SceneCellGroup::kGlobalGroup);
  SceneCell* defaultCell = global != nullptr ? global->GetCell(0) : nullptr;
  state.queueA.Chain()->Kick();
  state.queueA.Reset();

  const bool fromCaller = request.callerCellCount != 0;
  const uint32_t given = fromCaller ? request.callerCellCount : request.startCellCount;
  SceneCell* const* source = fromCaller ? request.callerCells : request.startCells;
  // One more than given leaves room for the default cell: three given, one of them null and none
  // the default, make three starts.
  auto** starts = TakeArenaBlock<SceneCell*>(arena, (given + 1) * static_cast<uint32_t>(sizeof(SceneCell*)));
  uint32_t count = 0;
  bool hasDefault = false;
  for (uint32_t i = 0; i < given; ++i) {
    if (source[i] == nullptr) continue;  // a caller's empty entry names no cell
    starts[count++] = source[i];
    hasDefault = hasDefault || source[i] == defaultCell;
  }
  if (!hasDefault && defaultCell != nullptr) starts[count++] = defaultCell;
  StartCellTraversal(scene, starts, count, request.eyePoint, request.rootVolume);

  // Entities outside every cell are tested against the view frustum alone.
  for (SceneEntity* entity : scene.EntitiesWithoutBins()) {
    if (entity->GetDrawable() == nullptr || !entity->IsEnabled()) continue;
    if (!entity->WorldBounds().IntersectsFrustum(state.viewFrustum)) continue;
    entity->viewFlags |= SceneEntity::kViewVisible | SceneEntity::kViewListed;
    state.visibleEntities.Append(arena, entity);
  }

  TraversalDrain drain{&scene, &request};
  state.queueA.Drain(&drain);
  for (uint32_t i = 0; i < request.visitedCells.count; ++i) {
    SceneCell* cell = request.visitedCells.data[i];
    // Visit has left a volume in each listed cell, so there is one to dereference. GetViewVolume
    // carves the pending occluders in and clears their flag, which is enough because the walk
    // merges no further view after the drain.
    cell->GatherForOcclusion(scene, *cell->GetViewVolume());
  }
  state.queueA.Drain(&drain);
}

}  // namespace zyn
