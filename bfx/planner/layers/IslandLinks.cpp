// The islands' link bookkeeping: each island's entries towards its neighbours carry the
// kinds of the usable half-links leading there, kept up as links attach, detach and switch.
#include "bfx/planner/layers/IslandTable.h"

#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/planner/search/AreaSearchState.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

IslandChangeList::IslandChangeList() : entries_(kCategoryPlanner) {}

void IslandChangeList::Note(uint32_t island, Area* area) {
  for (IslandChange& entry : entries_) {
    if (entry.island == island) {
      entry.area = area;
      return;
    }
  }
  entries_.Push({island, area});
}

// Entries are created in pairs so that either island can find and remove the other's. A fresh
// entry was just appended, hence the last index. Callers make sure the two islands differ.
IslandLink& IslandTable::LinkEntry(IslandRecord& x, IslandRecord& y) {
  int32_t at = x.FindEntry(&y);
  if (at < 0) {
    x.neighbours.Push({&y, 0, 0});
    y.neighbours.Push({&x, 0, 0});
    at = x.neighbours.Count() - 1;
  }
  return x.neighbours[at];
}

// This only adds bits. Switching off cannot simply clear them, because another half-link between
// the same islands may carry the same kind; that is why RefreshLinkPair rebuilds the masks from
// scratch.
void IslandTable::AddLinkMask(const HalfLink& halfLink) {
  if (!halfLink.IsUsable() || halfLink.twin == nullptr) return;
  const uint32_t from = IslandOf(*halfLink.area);
  const uint32_t to = IslandOf(*halfLink.twin->area);
  if (from == to) return;
  IslandRecord* fromIsland = Record(from);
  IslandRecord* toIsland = Record(to);
  if (fromIsland == nullptr || toIsland == nullptr) return;
  LinkEntry(*fromIsland, *toIsland).linkMask |= halfLink.Kinds();
}

// Both ends are refreshed because each island's masks are rebuilt only from the half-links of its
// own areas.
void IslandTable::RefreshLinkPair(const HalfLink& halfLink) {
  if (halfLink.twin == nullptr) return;
  const uint32_t from = IslandOf(*halfLink.area);
  const uint32_t to = IslandOf(*halfLink.twin->area);
  if (from == to) return;
  IslandChangeList changes;
  changes.Note(from, halfLink.area);
  changes.Note(to, halfLink.twin->area);
  RefreshLinkPairs(changes);
}

void IslandTable::RefreshLinkPairs(const IslandChangeList& changes) {
  for (const IslandChange& change : changes.Entries()) {
    if (change.area != nullptr) RefreshLinks(change.island, change.area);
  }
}

void IslandTable::RefreshLinks(uint32_t id, Area* area) {
  IslandRecord* island = Record(id);
  // The noted area may carry another island id by now; the flood would then start in the wrong
  // island, so nothing is touched.
  if (island == nullptr || IslandOf(*area) != id) return;
  // Cleared first, since the flood below only ORs kinds in. The direct marks are left alone.
  for (IslandLink& entry : island->neighbours) entry.linkMask = 0;

  PlannerInstance& instance = *GetPlannerInstance();
  // The stamp marks areas already queued, so each is visited once; EndSearch closes the search
  // after the flood.
  const uint32_t stamp = instance.NewSearchStamp();
  SetSearchStamp(*area, stamp);
  Array<Area*> queue(kCategoryPlanner);
  queue.Push(area);
  for (int32_t next = 0; next < queue.Count(); ++next) {
    Area* at = queue[next];
    for (uint32_t i = 0; i < at->EdgeCount(); ++i) {
      Area* neighbour = at->Edges()[i].neighbour;
      if (neighbour == nullptr || IslandOf(*neighbour) != id || HasSearchStamp(*neighbour, stamp)) continue;
      SetSearchStamp(*neighbour, stamp);
      queue.Push(neighbour);
    }
    for (const HalfLink* halfLink = at->halfLinks; halfLink != nullptr; halfLink = halfLink->next) {
      if (!halfLink->IsUsable() || halfLink->twin == nullptr) continue;
      const uint32_t other = IslandOf(*halfLink->twin->area);
      if (other == id) continue;
      if (IslandRecord* otherIsland = Record(other)) LinkEntry(*island, *otherIsland).linkMask |= halfLink->Kinds();
    }
  }
  instance.EndSearch();

  // Entries go in pairs: one whose way back still carries links stays, empty, with it.
  for (int32_t i = island->neighbours.Count() - 1; i >= 0; --i) {
    // A copy, not a reference: the entry is still needed after RemoveEntryAt has shifted the array
    // beneath it.
    const IslandLink entry = island->neighbours[i];
    if (entry.direct != 0 || entry.linkMask != 0) continue;
    const int32_t back = entry.island->FindEntry(island);
    if (back >= 0 && (entry.island->neighbours[back].direct != 0 || entry.island->neighbours[back].linkMask != 0)) continue;
    island->RemoveEntryAt(i);
    if (back >= 0) entry.island->RemoveEntryAt(back);
  }
}

void RefreshLayerIslandLinks(Planner& planner, const IslandChangeList* perLayer) {
  for (uint32_t i = 0; i < Planner::kLayerCount; ++i) {
    PlannerLayer* layer = planner.GetLayer(i);
    if (layer != nullptr && perLayer[i].Entries().Count() > 0) layer->GetIslands().RefreshLinkPairs(perLayer[i]);
  }
}

}  // namespace bfx
