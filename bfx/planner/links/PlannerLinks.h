#pragma once
// A space's planner's links as a whole: making a point link and attaching it to its layers,
// attaching and detaching lists of links on layers (island changes applied per layer at the
// end), switching a link on and off, destroying it, and where an agent arrives across one.
//
//   bfx::LinkImpl* link = bfx::CreatePlannerLink(planner, a, b, params, serial);
//   bfx::SetLinkEnabled(handle, 0);      // its islands split where only it joined them
//   bfx::DestroyLink(link);

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class LinkBase;
class LinkImpl;
class LinkStripImpl;
class Planner;
class PlannerLayer;
struct Area;
class ResourceHandle;
struct HalfLink;
struct LinkDat;
struct LinkSegment;

/// A new point link (ends in space coordinates) with a validated copy of `params`, listed
/// with the planner and attached to each of its layers that exists.
LinkImpl* CreatePlannerLink(Planner& planner, const Vec3& a, const Vec3& b, const LinkDat& params, int32_t serial);
/// The same for a strip between two segments.
LinkStripImpl* CreatePlannerLinkStrip(Planner& planner, const LinkSegment& a, const LinkSegment& b,
                                      const LinkDat& params, int32_t serial);
/// Attaches each link on the layers of `layerMask` that are also the link's, anew where it
/// was attached before.
void AttachLinks(Planner& planner, const Array<LinkBase*>& links, uint32_t layerMask);
/// Detaches each link from the layers of `layerMask`.
void DetachLinks(Planner& planner, const Array<LinkBase*>& links, uint32_t layerMask);
/// Appends, each once, the planner's links with a half-link on `layer` on one of the listed
/// areas or their pieces.
void CollectLinksOnAreas(Planner& planner, const PlannerLayer& layer, const Array<Area*>& areas,
                         Array<LinkBase*>* out);
/// Unlists the link, detaches it from its layers and destroys it; under the lock, timed.
void DestroyLink(LinkBase* link);
/// Switches the handle's link on (non-zero) or off; the islands and the cross-graph follow
/// each half-link whose usability changed. Under the lock.
void SetLinkEnabled(const ResourceHandle& link, int32_t enabled);
/// The point across the half-link's link from `point`, moved onto the twin's area.
Vec3 GetArrivalPoint(const HalfLink& halfLink, const Vec3& point);

}  // namespace bfx
