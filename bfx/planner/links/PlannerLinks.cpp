/*
 * Manages the links listed with a planner and keeps the layers' islands and cross-graphs in step
 * with them. Creation validates the parameters, lists the link and attaches it layer by layer.
 * Bulk attaching and detaching gather island changes in one list per layer and apply them together
 * after the last link. Destruction goes through the same detach path before the link is deleted,
 * while switching a link keeps its half-links and only updates what depends on their usability.
 */
#include "bfx/planner/links/PlannerLinks.h"

#include "bfx/planner/crossgraph/XGraph.h"
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLink.h"
#include "bfx/planner/links/HalfLinkPairs.h"
#include "bfx/planner/mesh/AreaRecords.h"
#include "bfx/planner/links/LinkDat.h"
#include "bfx/planner/links/LinkImpl.h"
#include "bfx/planner/links/LinkStripImpl.h"
#include "bfx/planner/planner/Planner.h"
#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/timers/TimerManager.h"
#include "bfx/runtime/timers/TimerRegistration.h"

namespace bfx {
namespace {

bool HasHalfLinkOn(const LinkBase& link, const PlannerLayer* layer) {
  for (const HalfLink* half : link.halfLinks) {
    if (half->layer == layer) return true;
  }
  return false;
}

// A half-link's usability changed: the islands and the cross-graph follow.
void FollowUsability(HalfLink& half, bool nowUsable) {
  XGraph& graph = half.layer->GetCrossGraph();
  if (nowUsable) {
    half.layer->GetIslands().AddLinkMask(half);
    // With the switch off the half-link is not added now; the graph is only marked out of date.
    if (GetPlannerInstance()->crossGraphSwitch != 0) {
      graph.AddHalfLink(&half);
    } else {
      graph.MarkOutOfDate();
    }
  } else {
    half.layer->GetIslands().RefreshLinkPair(half);
    // A half-link without a cross-graph record has nothing to remove.
    if (half.crossRecord != nullptr) graph.RemoveHalfLink(&half);
  }
}

void SetEnabledBit(HalfLink& half, bool enabled) {
  if (enabled) {
    half.flags |= kHalfLinkEnabled;
  } else {
    half.flags &= static_cast<uint8_t>(~kHalfLinkEnabled);
  }
}

// Clamps a copy, so the caller's block stays as it was.
LinkDat Validated(const LinkDat& params) {
  LinkDat kept = params;
  ValidateLinkDat(&kept);
  return kept;
}

// Lists a new link with its planner and attaches it to each of its layers that exists.
template <typename Made>
Made* Adopt(Planner& planner, Made* link) {
  planner.GetLinks().Push(link);
  for (uint32_t i = 0; i < Planner::kLayerCount; ++i) {
    PlannerLayer* layer = planner.GetLayer(i);
    // The last test keeps a link from getting a second set of pairs on a layer where it already
    // has a half-link.
    if ((link->params.m_layers & (1u << i)) != 0 && layer != nullptr && !HasHalfLinkOn(*link, layer)) {
      link->AttachToLayer(layer, nullptr);
    }
  }
  return link;
}

}  // namespace

LinkImpl* CreatePlannerLink(Planner& planner, const Vec3& a, const Vec3& b, const LinkDat& params, int32_t serial) {
  return Adopt(planner, new (kCategoryPlanner) LinkImpl(&planner, a, b, Validated(params), serial));
}

LinkStripImpl* CreatePlannerLinkStrip(Planner& planner, const LinkSegment& a, const LinkSegment& b,
                                      const LinkDat& params, int32_t serial) {
  return Adopt(planner, new (kCategoryPlanner) LinkStripImpl(&planner, a, b, Validated(params), serial));
}

void AttachLinks(Planner& planner, const Array<LinkBase*>& links, uint32_t layerMask) {
  IslandChangeList changes[Planner::kLayerCount];
  for (LinkBase* link : links) {
    for (uint32_t i = 0; i < Planner::kLayerCount; ++i) {
      PlannerLayer* layer = planner.GetLayer(i);
      // Both masks must contain the layer: a call mask of 0110 and a link mask of 0011 leave only
      // layer 1.
      if (layer == nullptr || (layerMask & link->params.m_layers & (1u << i)) == 0) continue;
      // A layer that gained areas may offer nearer ones: the link's old pairs there go first.
      DetachLinkFromLayer(*link, *layer, &changes[i]);
      link->AttachToLayer(layer, &changes[i]);
    }
  }
  // Must follow the loops, when the change lists are complete for all links.
  RefreshLayerIslandLinks(planner, changes);
}

void CollectLinksOnAreas(Planner& planner, const PlannerLayer& layer, const Array<Area*>& areas,
                         Array<LinkBase*>* out) {
  for (LinkBase* link : planner.GetLinks()) {
    // One flag per link, so a link with several half-links on the areas is appended once. The
    // output list is not cleared first.
    bool touches = false;
    for (const HalfLink* half : link->halfLinks) touches = touches || (half->layer == &layer && IsRecordOf(half->area, areas));
    if (touches) out->Push(link);
  }
}

void DetachLinks(Planner& planner, const Array<LinkBase*>& links, uint32_t layerMask) {
  IslandChangeList changes[Planner::kLayerCount];
  for (LinkBase* link : links) {
    for (uint32_t i = 0; i < Planner::kLayerCount; ++i) {
      PlannerLayer* layer = planner.GetLayer(i);
      // Unlike attaching, this does not consult the link's own layer mask.
      if (layer != nullptr && (layerMask & (1u << i)) != 0) DetachLinkFromLayer(*link, *layer, &changes[i]);
    }
  }
  RefreshLayerIslandLinks(planner, changes);
}

void DestroyLink(LinkBase* link) {
  const MiddlewareLock lock;
  const ScopedTimer timer(g_createLinkTimer);
  if (link == nullptr) return;
  Planner& planner = *link->planner;
  Array<LinkBase*>& listed = planner.GetLinks();
  // Compacts the list in place and keeps the order: removing B from A, B, C gives A, C, C with two
  // kept, and the surplus entry is popped.
  int32_t kept = 0;
  for (int32_t i = 0; i < listed.Count(); ++i) {
    if (listed[i] != link) listed[kept++] = listed[i];
  }
  while (listed.Count() > kept) listed.PopBack();
  Array<LinkBase*> one(kCategoryPlanner);
  one.Push(link);
  // Has to come before the delete, because half-links point back to their link. Using the list
  // version also refreshes the islands.
  DetachLinks(planner, one, link->params.m_layers);
  delete link;
}

void SetLinkEnabled(const ResourceHandle& handle, int32_t enabled) {
  const MiddlewareLock lock;
  auto* link = static_cast<LinkBase*>(handle.Resolve());
  if (link == nullptr) return;
  // Stored even when the link has no half-links at the moment.
  link->enabled = enabled;
  for (HalfLink* half : link->halfLinks) {
    // Each pair is handled once, through its half at end 0.
    if (half->endIndex != 0 || half->twin == nullptr) continue;
    HalfLink* twin = half->twin;
    // Both states are read before either bit changes, and both bits are set before anything
    // follows, so the updates see a consistent pair. Enabling a link that is already enabled
    // changes no usability and leaves the islands and cross-graph untouched.
    const bool wasUsable[2] = {half->IsUsable(), twin->IsUsable()};
    SetEnabledBit(*half, enabled != 0);
    SetEnabledBit(*twin, enabled != 0);
    if (half->IsUsable() != wasUsable[0]) FollowUsability(*half, half->IsUsable());
    if (twin->IsUsable() != wasUsable[1]) FollowUsability(*twin, twin->IsUsable());
  }
}

// Needs a half-link that has a twin. The opposite point comes from the link's geometry and may lie
// off the mesh, hence the move onto the twin's area.
Vec3 GetArrivalPoint(const HalfLink& halfLink, const Vec3& point) {
  Vec3 arrival;
  ClosestPointOnArea(&arrival, *halfLink.twin->area, halfLink.link->GetOtherEnd(point), nullptr);
  return arrival;
}

}  // namespace bfx
