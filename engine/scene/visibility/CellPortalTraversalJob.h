#pragma once
// The traversal job: one source cell seen through its view volume, and the open portals
// leading out of it. For every neighbour cell seen through them it reports the neighbour with
// the volume seen through its portals, and merges that view into the neighbour's volume of
// the view under the neighbour's lock.
//
//   job inputs: 0 the completion, 1 the request, 2 the cells the walk came through; stack
//   scratch kTraversalScratchBytes; scratch: the result block.
//
// Runtime records built by sizeof and offsetof; nothing stores them.

#include <cstdint>

#include "engine/core/jobs/JobHarness.h"
#include "engine/core/math/Vector.h"
#include "engine/scene/jobs/CullingJobCompletion.h"

namespace zyn {

class LinearArena;
class SceneCell;
class ScratchAllocator;
class JobTHAllocator;
struct ScenePortal;
struct ViewVolume;

/// Stack scratch of one traversal job: the portal copies and one temporary volume.
inline constexpr uint32_t kTraversalScratchBytes = 0xC000;

/// A cell with the volume it is seen through: a traversal list's entry and a job's result.
struct TraversalEntry {
  SceneCell* cell;
  ViewVolume* volume;
};

struct PortalTraversalRequest {
  Vector4 eyePoint;
  LinearArena* jobArena;
  SceneCell* cell;
  ViewVolume* volume;
  uint32_t excludedCount;
  uint32_t portalCount;

  const ScenePortal** Portals() { return reinterpret_cast<const ScenePortal**>(this + 1); }
  const ScenePortal* const* Portals() const { return reinterpret_cast<const ScenePortal* const*>(this + 1); }
  static uint32_t BytesFor(uint32_t portals) {
    return static_cast<uint32_t>(sizeof(PortalTraversalRequest) + portals * sizeof(const ScenePortal*));
  }
};

/// The job's results: the count, then the entries.
struct alignas(16) PortalTraversalResults {
  CullingResultBlock head;
  TraversalEntry* Entries() { return reinterpret_cast<TraversalEntry*>(this + 1); }
  static uint32_t BytesFor(uint32_t entries) {
    return static_cast<uint32_t>(sizeof(PortalTraversalResults) + entries * sizeof(TraversalEntry));
  }
};

class JobHarness_JobCellPortalTraversal final : public JobHarness {
 public:
  /// Portals one group gathers before it is traversed, though more lead into its cell.
  static constexpr uint32_t kMaxGroupPortals = 16;
  /// Portals one request copies: their copies take at most half the scratch, leaving the
  /// rest to the temporary volume. A cell with more is split over several requests.
  static constexpr uint32_t kMaxRequestPortals = 64;

  using JobHarness::JobHarness;
  void Run() override;
  /// Walks the request's portals, grouping adjacent ones into the same cell.
  static void TraverseCellPortals(ScratchAllocator& scratch, const PortalTraversalRequest& request,
                                  const TraversalEntry* excluded, PortalTraversalResults* results);
  /// One group of portals into `target`: builds the view through them and merges it.
  static void TraverseIntoCell(const ScenePortal* const* group, uint32_t count, SceneCell* target,
                               const ViewVolume& source, JobTHAllocator& lasting, ScratchAllocator& scratch,
                               PortalTraversalResults* results);
};

}  // namespace zyn
