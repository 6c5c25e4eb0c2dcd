#pragma once
// The link steps a mover meets along a path of areas: where the next link begins, which of
// several parallel links between two areas to take, whether a cheap link is worth taking
// even between areas that share an edge, and where the line between two points passes a
// portal; and whether the rest of a kept path can still be walked.
//
//   bfx::LinkSegment entry;
//   bfx::PathCursor at;
//   bfx::HalfLink* link;
//   bfx::FindLinkStep(position, cursor, target, filter, &entry, &at, &link);

#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/paths/PathCursor.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;
struct AreaFilter;
struct HalfLink;

/// The first link step of the path from the cursor, for an agent at P going to Q: the
/// link's entry segment, the cursor of the area where it starts and its half-link; with no
/// link step before the path's end, the segment {Q, Q}, the last area and no half-link.
void FindLinkStep(const Vec3& p, const PathCursor& cursor, const Vec3& q, const AreaFilter& filter,
                  LinkSegment* segment, PathCursor* at, HalfLink** halfLink);
/// The usable half-link from A towards B cheapest to take from P (the first of equals), or null.
HalfLink* BestLinkBetween(Area* a, const Area* b, const Vec3& p, const AreaFilter& filter);
/// The usable half-link from A towards B whose route from P to Q beats the straight line, or null.
HalfLink* FindShortcutLink(Area* a, const Area* b, const Vec3& p, const Vec3& q, const AreaFilter& filter);
/// A's list holds a half-link the request may take towards B.
bool HasUsableLink(Area* a, const Area* b, const AreaFilter& filter);
/// Every area of the path from the cursor on still exists and each after the first is an
/// edge neighbour of the one before or reached from it by a link the request may take.
bool IsPathTraversable(const PathCursor& cursor, const AreaFilter& filter);
/// The point of A's portal towards B nearest to the line through P and Q, within the portal;
/// B's centre when the two share no edge.
Vec3 PortalCrossingPoint(const Vec3& p, const Vec3& q, Area* a, const Area* b);

}  // namespace bfx
