/*
 * Creates and removes the two halves of a link's connection between areas. Creation sets flags and
 * twins and enters the halves in their areas' lists and the link's array before NoteIslands runs;
 * removal takes them out before it and frees them afterwards. With a change list the islands are
 * only noted, and the caller refreshes them later.
 */
#include "bfx/planner/links/HalfLinkPairs.h"

#include <initializer_list>

#include "bfx/planner/crossgraph/XGraph.h"
#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

void PushOnArea(HalfLink* halfLink) {
  halfLink->next = halfLink->area->halfLinks;
  halfLink->area->halfLinks = halfLink;
}

void UnlinkFromArea(HalfLink* halfLink) {
  Area& area = *halfLink->area;
  if (area.halfLinks.Get() == halfLink) {
    area.halfLinks = halfLink->next;
  } else {
    // The list is singly linked, so the entry before has to be searched for; if the half-link is
    // not found, the list stays as it is.
    HalfLink* before = area.halfLinks;
    while (before != nullptr && before->next != halfLink) before = before->next;
    if (before != nullptr) before->next = halfLink->next;
  }
  halfLink->next = nullptr;
}

void RemoveFromLink(HalfLink* halfLink) {
  Array<HalfLink*>& halves = halfLink->link->halfLinks;
  int32_t kept = 0;
  for (int32_t i = 0; i < halves.Count(); ++i) {
    if (halves[i] != halfLink) halves[kept++] = halves[i];
  }
  while (halves.Count() > kept) halves.PopBack();
}

// Notes the islands of both halves for a batch, or refreshes them at once.
void NoteIslands(HalfLink* first, HalfLink* second, IslandChangeList* changes) {
  const uint32_t a = IslandOf(*first->area);
  const uint32_t b = IslandOf(*second->area);
  // A pair whose ends share an island adds no connection between islands.
  if (a == b) return;
  if (changes != nullptr) {
    changes->Note(a, first->area);
    changes->Note(b, second->area);
    return;
  }
  IslandChangeList now;
  now.Note(a, first->area);
  now.Note(b, second->area);
  first->layer->GetIslands().RefreshLinkPairs(now);
}

}  // namespace

HalfLink* CreateHalfLinkPair(LinkBase& link, PlannerLayer& layer, Area* a, const LinkSegment& sa, Area* b,
                             const LinkSegment& sb, IslandChangeList* changes) {
  auto* first = new (kCategoryPlanner) HalfLink(&link, &layer, a, sa.start, sa.end, 0);
  auto* second = new (kCategoryPlanner) HalfLink(&link, &layer, b, sb.start, sb.end, 1);
  if (link.params.m_bidirectional == 0) second->flags |= kHalfLinkDirectionDisabled;
  if (a == b) {
    first->flags |= kHalfLinkSameArea;
    second->flags |= kHalfLinkSameArea;
  }
  first->twin = second;
  second->twin = first;
  PushOnArea(first);
  PushOnArea(second);
  for (HalfLink* half : {first, second}) {
    // Half-links are built enabled, so a disabled link has to clear the flag, and does so before
    // the islands are noted.
    if (link.enabled != 0) {
      half->flags |= kHalfLinkEnabled;
    } else {
      half->flags &= static_cast<uint8_t>(~kHalfLinkEnabled);
    }
    link.halfLinks.Push(half);
  }
  NoteIslands(first, second, changes);
  if (GetPlannerInstance()->crossGraphSwitch != 0) {
    layer.GetCrossGraph().AddHalfLink(first);
    layer.GetCrossGraph().AddHalfLink(second);
  } else {
    layer.GetCrossGraph().MarkOutOfDate();
  }
  return first;
}

void DetachHalfLinkPair(HalfLink* halfLink, IslandChangeList* changes) {
  HalfLink* twin = halfLink->twin;
  XGraph& graph = halfLink->layer->GetCrossGraph();
  for (HalfLink* half : {halfLink, twin}) {
    if (half->crossRecord != nullptr) graph.RemoveHalfLink(half);
    UnlinkFromArea(half);
    RemoveFromLink(half);
  }
  // Comes before the deletes because it reads both halves' areas and may use the first one's
  // layer.
  NoteIslands(halfLink, twin, changes);
  delete halfLink;
  delete twin;
}

void DetachLinkFromLayer(LinkBase& link, PlannerLayer& layer, IslandChangeList* changes) {
  // A detach takes out both halves and later entries slide down, so i stays. For x1, x2, y1, y2
  // with only y on the layer, i climbs to 2, the y pair goes, and the count of 2 ends the loop.
  for (int32_t i = 0; i < link.halfLinks.Count();) {
    HalfLink* half = link.halfLinks[i];
    if (half->layer == &layer) {
      DetachHalfLinkPair(half, changes);
    } else {
      ++i;
    }
  }
}

}  // namespace bfx
