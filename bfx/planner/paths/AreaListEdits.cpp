/*
 * Edits routes held as lists of areas: cuts out short loops, splices a run into a list, and finds
 * the way round the other side of a vertex. Splicing finishes with the loop removal on its own
 * output. The detour search collects the ring of areas round the vertex, walks it against the
 * path's direction and compares the cost factors of the areas met.
 */
#include "bfx/planner/paths/AreaListEdits.h"

#include <algorithm>

#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

// How far after a position a repeated area still counts as a detour.
constexpr int32_t kLoopReach = 15;
// A ring around one vertex that has not closed after this many areas never will (a broken
// mesh could otherwise keep a walk going for ever).
constexpr int32_t kMostRingAreas = 256;
constexpr int32_t kRingCapacity = 10;
constexpr uint32_t kImpassableFactor = 0xFFFFFFFFu;

int32_t FindInList(const AreaList& list, const Area* area) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (list[i] == area) return i;
  }
  return -1;
}

}  // namespace

// Removes at most one loop per call, the first repeat found from `position` on, and keeps the
// earlier copy. For A B C B D from 0, the match is i = 1, d = 3; two entries go and A B D is left.
void RemoveAreaLoop(AreaList* list, int32_t position) {
  const int32_t last = std::min(position + kLoopReach, list->Count() - 1);
  if (last - 1 < position) return;
  for (int32_t i = position; i < last; ++i) {
    for (int32_t d = i + 1; d <= last; ++d) {
      if ((*list)[d] != (*list)[i]) continue;
      const int32_t removed = d - i;
      for (int32_t k = d + 1; k < list->Count(); ++k) (*list)[k - removed] = (*list)[k];
      for (int32_t k = 0; k < removed; ++k) list->PopBack();
      return;
    }
  }
}

// Appends the list from `start`, with the stretch between the run's first and last areas replaced
// by the run. List A B C D E with run B X D gives A B X D E. If the run is empty or its first area
// is not found, the rest of the list is copied unchanged.
void SpliceAreaRun(const AreaList& list, int32_t start, const AreaList& run, AreaList* out) {
  int32_t at = std::max(start, 0);
  while (at < list.Count() && (run.Count() == 0 || list[at] != run[0])) out->Push(list[at++]);
  if (at == list.Count()) return;
  const int32_t before = out->Count();
  for (Area* area : run) out->Push(area);
  while (at < list.Count() && list[at] != run[run.Count() - 1]) ++at;
  for (++at; at < list.Count(); ++at) out->Push(list[at]);
  // Starting one area before the join catches a run that doubles back. List A B C D E with run C B
  // D first gives A B C B D E, which shrinks to A B D E from position 1.
  RemoveAreaLoop(out, before < 2 ? 0 : before - 1);
}

// Circles a vertex by crossing an edge, finding the edge back, and leaving by the one beside it.
// The starting area is pushed last, when the ring closes. A border edge or a neighbour with no
// edge back ends the walk, and `out` is emptied.
bool CollectVertexRing(Area* area, uint32_t edge, int32_t direction, AreaList* out) {
  Area* current = area;
  uint32_t across = edge;
  for (int32_t steps = 0; steps < kMostRingAreas; ++steps) {
    Area* neighbour = across < current->EdgeCount() ? current->Edges()[across].neighbour.Get() : nullptr;
    const int32_t back = neighbour != nullptr ? FindEdgeTo(neighbour, current).index : -1;
    if (back < 0) break;
    out->Push(neighbour);
    const uint32_t count = neighbour->EdgeCount();
    // Wraps at both ends: with 4 edges, back = 3 goes on to 0 in direction 1, and back = 0 goes to
    // 3 otherwise.
    across = direction == 1 ? (static_cast<uint32_t>(back) + 1) % count
                            : (back == 0 ? count - 1 : static_cast<uint32_t>(back) - 1);
    if (neighbour == area) return true;
    current = neighbour;
  }
  out->Clear();
  return false;
}

// The larger of the area's own factor and its raised one, which counts only if the mask test
// passes. Failing the flag test makes the area impassable whatever its costs.
uint32_t PerAreaFactor(const Area& area, const AreaFilter& filter) {
  uint32_t raised = 1;
  if (PassesMaskTest(area, filter)) {
    raised = (area.shape & kAreaRestricted) != 0 ? kImpassableFactor
                                                  : (area.costWord >> kAreaRaisedCostShift) & kAreaCostFactorMask;
  }
  return PassesFlagTest(area, filter) ? std::max(area.CostFactor(), raised) : kImpassableFactor;
}

bool FindVertexDetour(int32_t position, int32_t index, int32_t direction, const AreaList& path,
                      const AreaFilter& filter, AreaList* out) {
  if ((direction != 0 && direction != 1) || index < 0 || index >= path.Count() - 1 || path[index] == nullptr) {
    return false;
  }
  Area* from = path[index];
  const int32_t edge = FindEdgeTo(from, path[index + 1]).index;
  if (edge < 0) return false;
  AreaList ring(kCategoryPlanner);
  ring.Grow(kRingCapacity);
  if (!CollectVertexRing(from, static_cast<uint32_t>(edge), direction, &ring)) return false;

  int32_t first = std::max(position, 0);
  while (first < path.Count() && FindInList(ring, path[first]) < 0) ++first;
  if (first >= path.Count()) return false;
  // The detour replaces an unbroken stretch of path areas on the ring; a single area has nothing
  // to go round.
  int32_t last = first;
  while (last + 1 < path.Count() && FindInList(ring, path[last + 1]) >= 0) ++last;
  if (last == first) return false;
  const int32_t fromRing = FindInList(ring, path[first]);
  const int32_t toRing = FindInList(ring, path[last]);
  // The ring begins with path[index + 1] and ends with `from`, so stepping down goes the other way
  // round. With ring B C D E A and path A B C, it runs from 4 to 1 and gives A E D C.
  for (int32_t at = fromRing;; at = at == 0 ? ring.Count() - 1 : at - 1) {
    out->Push(ring[at]);
    if (at == toRing) break;
  }

  const uint32_t limit = PerAreaFactor(*from, filter);
  for (const Area* area : *out) {
    // One area dearer than `from` rejects the whole detour. Test and clearing cover everything in
    // `out`, so it should come in empty.
    if (PerAreaFactor(*area, filter) > limit) {
      out->Clear();
      return false;
    }
  }
  return true;
}

}  // namespace bfx
