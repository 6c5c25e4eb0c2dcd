#pragma once
// Attaching and detaching a link's half-links: a pair joins one area of a layer to another,
// each half at the head of its area's list, twins of each other and both in the link's
// array. The islands of the two areas learn of it, in a change list for a batch or at once.
//
//   bfx::IslandChangeList changes;
//   bfx::CreateHalfLinkPair(link, layer, a, {p, p}, b, {q, q}, &changes);
//   layer.GetIslands().RefreshLinkPairs(changes);
//   bfx::DetachLinkFromLayer(link, layer, nullptr);     // islands updated at once

namespace bfx {

class IslandChangeList;
class LinkBase;
class PlannerLayer;
struct Area;
struct HalfLink;
struct LinkSegment;

/// Joins `a` (the link's first end, where it leaves over `sa`) to `b` (its second end,
/// reached over `sb`); a one-way link's second half cannot be entered, and a pair within one
/// area is never followed. Returns the first half.
HalfLink* CreateHalfLinkPair(LinkBase& link, PlannerLayer& layer, Area* a, const LinkSegment& sa, Area* b,
                             const LinkSegment& sb, IslandChangeList* changes);
/// Takes a half-link and its twin off their areas and out of their link's array, and frees
/// them.
void DetachHalfLinkPair(HalfLink* halfLink, IslandChangeList* changes);
/// Detaches every pair the link has on the layer, keeping the order of its others.
void DetachLinkFromLayer(LinkBase& link, PlannerLayer& layer, IslandChangeList* changes);

}  // namespace bfx
