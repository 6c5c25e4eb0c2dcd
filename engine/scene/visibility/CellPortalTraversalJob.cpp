/*
 * Turns one request into a list of neighbour cells, each with the volume seen through the portals
 * into it. Run unpacks the inputs, and TraverseCellPortals copies the portals to scratch, drops
 * those that cannot be looked through and hands runs with the same target to TraverseIntoCell,
 * which builds the view under the target's lock. What is reported or kept in a cell comes from the
 * job arena, since scratch is rewound after each group.
 */
#include "engine/scene/visibility/CellPortalTraversalJob.h"

#include <cstring>

#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/ScenePortal.h"
#include "engine/scene/jobs/JobTHAllocator.h"
#include "engine/scene/jobs/ScratchAllocator.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

/// A portal is looked through only when the eye lies at least this far in front of it.
constexpr float kPortalFrontDistance = 0.0001f;

// Half of 0xC000 is 24576 bytes, so with 64 portals a ScenePortal may take up to 384 bytes before
// this fails.
static_assert(JobHarness_JobCellPortalTraversal::kMaxRequestPortals * sizeof(ScenePortal) <= kTraversalScratchBytes / 2,
              "a request's portal copies leave half the scratch to the temporary volume");

/// Keeps a volume's allocator to put back after a piece of work that may replace it.
class CullingAllocatorScope {
 public:
  explicit CullingAllocatorScope(ViewVolume* volume) : volume_(volume), saved_(volume != nullptr ? volume->allocator : nullptr) {}
  void Replace(CullingAllocator* allocator) {
    if (volume_ != nullptr) volume_->allocator = allocator;
  }
  void Restore() {
    if (volume_ != nullptr) volume_->allocator = saved_;
  }

 private:
  ViewVolume* volume_;
  CullingAllocator* saved_;
};

bool IsExcluded(const SceneCell* cell, const TraversalEntry* excluded, uint32_t count) {
  for (uint32_t i = count; i-- > 0;) {
    if (excluded[i].cell == cell) return true;
  }
  return false;
}

}  // namespace

void JobHarness_JobCellPortalTraversal::Run() {
  const auto& completion = *static_cast<const CullingJobCompletion*>(job_.GetInput(0).data);
  const auto& request = *static_cast<const PortalTraversalRequest*>(job_.GetInput(1).data);
  const auto* excluded = static_cast<const TraversalEntry*>(job_.GetInput(2).data);
  auto* results = static_cast<PortalTraversalResults*>(job_.scratch.data);
  ScratchAllocator scratch(stackScratch_, job_.stackScratchSize, "traversal scratch");
  TraverseCellPortals(scratch, request, excluded, results);
  FinishCullingJob(completion, &results->head, results->head.count);
}

void JobHarness_JobCellPortalTraversal::TraverseCellPortals(ScratchAllocator& scratch,
                                                            const PortalTraversalRequest& request,
                                                            const TraversalEntry* excluded,
                                                            PortalTraversalResults* results) {
  results->head.count = 0;
  if (request.portalCount == 0) return;
  CullingArray room;
  scratch.Alloc(&room, sizeof(ScenePortal), request.portalCount, kCullingTagMisc);
  auto* copies = static_cast<ScenePortal*>(room.data);
  for (uint32_t i = 0; i < request.portalCount; ++i) std::memcpy(static_cast<void*>(copies + i), request.Portals()[i], sizeof(ScenePortal));

  JobTHAllocator lasting(request.jobArena);
  const Vector4& eye = request.eyePoint;
  const ScenePortal* group[kMaxGroupPortals];
  uint32_t grouped = 0;
  for (uint32_t i = 0; i < request.portalCount; ++i) {
    const ScenePortal& portal = copies[i];
    if (portal.targetCell == nullptr) continue;
    const Plane& p = portal.plane;
    // Signed distance of the eye from the portal's plane: for normal (0, 0, 1) and w 5, an eye at
    // z 7 gives 2 and passes, one at z 5 gives 0 and is skipped.
    const float distance = p.nx * eye.x + (p.ny * eye.y + p.nz * eye.z) - p.w;
    if (distance < kPortalFrontDistance) continue;  // a NaN distance passes
    if (IsExcluded(portal.targetCell, excluded, request.excludedCount)) continue;
    // Only portals that follow each other form a group: targets A, A, B, A give three groups and
    // can report A twice, and 20 in a row into A give groups of 16 and 4. A group holds at least
    // one portal, so the entries never outnumber the request's portals, which is what the result
    // block has room for.
    if (grouped != 0 && (group[0]->targetCell != portal.targetCell || grouped == kMaxGroupPortals)) {
      TraverseIntoCell(group, grouped, group[0]->targetCell, *request.volume, lasting, scratch, results);
      grouped = 0;
    }
    __builtin_prefetch(portal.vertices);
    group[grouped++] = &portal;
  }
  if (grouped != 0) TraverseIntoCell(group, grouped, group[0]->targetCell, *request.volume, lasting, scratch, results);
}

void JobHarness_JobCellPortalTraversal::TraverseIntoCell(const ScenePortal* const* group, uint32_t count,
                                                         SceneCell* target, const ViewVolume& source,
                                                         JobTHAllocator& lasting, ScratchAllocator& scratch,
                                                         PortalTraversalResults* results) {
  const uint32_t mark = scratch.used;
  ViewVolume temporary{};
  temporary.Init(&scratch);
  target->view.Lock();
  ViewVolume* previous = target->view.volume;
  CullingAllocatorScope scope(previous);
  // Nodes merged into the cell's volume must outlive this job: they come from the job arena.
  scope.Replace(&lasting);
  // The walk and the cell get separate clones, so later merges into the cell's volume leave the
  // reported view as it was. A false result reports nothing and leaves a null volume null.
  if (temporary.BuildFromPortals(source, group, count, previous)) {
    results->Entries()[results->head.count++] = {target, temporary.CloneInto(&lasting, source.allocator)};
    if (previous == nullptr) target->view.volume = temporary.CloneInto(&lasting, source.allocator);
  }
  // Done before the unlock, as the next holder would otherwise save this job's allocator, which
  // lives on its stack, as the volume's own.
  scope.Restore();
  target->view.Unlock();
  temporary.Reset();
  // Back to just above the portal copies, which the following groups still point into.
  scratch.used = mark;
}

}  // namespace zyn
