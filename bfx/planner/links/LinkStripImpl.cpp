/*
 * Attaches a strip by working in the parameter t, from 0 to 1, along its two segments. For each
 * layer the segment ends are snapped to nearby areas, each segment is cut into stretches that lie
 * over single areas, and every overlap in t between a stretch of one side and a stretch of the
 * other becomes a half-link pair. This relies on equal t meaning opposite points, which the
 * constructor arranges by choosing the direction of the second segment. The same pairing gives the
 * point across the strip.
 */
#include "bfx/planner/links/LinkStripImpl.h"

#include <algorithm>

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/layers/NavTile.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/links/HalfLinkPairs.h"
#include "bfx/planner/mesh/AreaPieces.h"
#include "bfx/planner/mesh/AreaTreeQuery.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner/geometry/SideTests.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

/// How far a snapped point moves into its area, in unit lengths.
constexpr float kSnapInsetUnits = 0.001f;
/// Stretches this short or shorter are dropped.
constexpr float kShortestStretch = 0.001f;

// The part t0..t1 of a segment that lies over one area. Trimming can leave it empty, and such
// stretches are filtered out at the end.
struct Stretch {
  Area* area;
  float t0;
  float t1;
};

Vec3 At(const LinkSegment& s, float t) { return s.start + (s.end - s.start) * t; }

float DistanceToArea(const Area& area, const Vec3& point) {
  Vec3 nearest;
  ClosestPointOnArea(&nearest, area, point, nullptr);
  return Vec3Length(nearest - point);
}

// The point moved onto its nearest area within the snap radius and a little towards the
// area's centre; the point itself when no area is near enough.
Vec3 Snap(const PlannerLayer& layer, const Vec3& point, float snap) {
  Area* area = layer.FindClosestArea(point, AreaFilter{}, snap);
  if (area == nullptr) return point;
  Vec3 nearest;
  ClosestPointOnArea(&nearest, *area, point, nullptr);
  if (!(Vec3Length(nearest - point) < snap)) return point;
  const Vec3 toCentre = area->centre - nearest;
  const float length = Vec3Length(toCentre);
  // Capped at the distance to the centre, so the point cannot overshoot it. The test below avoids
  // dividing by zero when the point is the centre.
  const float inset = std::min(kSnapInsetUnits * GetWorldScale(), length);
  return length > 0.0f ? nearest + toCentre * (inset / length) : nearest;
}

// The parameters of the segment that lie over the area's prism and within the snap radius
// of its plane.
bool ClipToArea(const Area& area, const LinkSegment& s, float snap, float* t0, float* t1) {
  // Starts from the whole segment and narrows t0..t1 with one plane per edge, then with two planes
  // parallel to the area. It gives up as soon as nothing is left.
  const Vec3 n = area.GetNormal();
  const Vec3 d = s.end - s.start;
  *t0 = 0.0f;
  *t1 = 1.0f;
  const uint32_t count = area.EdgeCount();
  for (uint32_t i = 0; i < count; ++i) {
    const Vec3& from = area.Edges()[i].vertex;
    const Vec3 inward = Vec3Normalize(Cross(n, area.Edges()[(i + 1) % count].vertex - from));
    if (!ClipIntervalToPlane(s.start, d, {inward, Dot(inward, from)}, t0, t1)) return false;
  }
  // Together the two planes keep a slab around the area: with a level of 10 and a snap of 4,
  // heights along the normal from 6 to 14 remain.
  const float level = Dot(n, area.centre);
  if (!ClipIntervalToPlane(s.start, d, {n, level - snap}, t0, t1)) return false;
  if (!ClipIntervalToPlane(s.start, d, {n * -1.0f, -level - snap}, t0, t1)) return false;
  return *t0 < *t1;
}

// Cuts [lo, hi] out of a stretch that overlaps it; one containing it keeps its longer side.
void Trim(Stretch& s, float lo, float hi) {
  // Cutting 0.4..0.8 out of 0.2..0.6 leaves 0.2..0.4. Cutting 0.2..0.5 out of 0..1 leaves 0.5..1,
  // and the shorter side 0..0.2 is given up. A stretch equal to the cut becomes empty.
  if (s.t0 >= lo) {
    s.t0 = hi;
  } else if (s.t1 <= hi) {
    s.t1 = lo;
  } else if (lo - s.t0 >= s.t1 - hi) {
    s.t1 = lo;
  } else {
    s.t0 = hi;
  }
}

void TestCandidate(Area* area, const LinkSegment& s, float snap, const Vec3& middle, float reach, Array<Stretch>* out) {
  // A cheap sphere test against the area's radius spares the edge-by-edge clip for areas that are
  // too far away.
  const float within = reach + area->radius;
  const Vec3 toCentre = area->centre - middle;
  if (Dot(toCentre, toCentre) > within * within) return;
  float t0;
  float t1;
  if (ClipToArea(*area, s, snap, &t0, &t1)) out->Push({area, t0, t1});
}

// The stretches of the segment over the layer's areas, overlaps given to the nearer area.
void Stretches(const PlannerLayer& layer, const LinkSegment& s, float snap, Array<Stretch>* kept) {
  Array<Stretch> stretches(kCategoryPlanner);
  const Box box = GrowBox({Vec3Min(s.start, s.end), Vec3Max(s.start, s.end)}, snap);
  Array<NavTile*> tiles(kCategoryPlanner);
  layer.TilesInBox(box, &tiles);
  const Vec3 middle = (s.start + s.end) * 0.5f;
  const float reach = Vec3Length(s.end - s.start) * 0.5f + snap;
  for (NavTile* tile : tiles) {
    const auto test = [&](Area* area) {
      // An area divided into pieces is represented by its pieces alone, so the stretches, and
      // later the half-links, refer to a piece and not to the whole area.
      AreaPieces* pieces = area->pieces;
      if (pieces == nullptr || pieces->count == 0) {
        TestCandidate(area, s, snap, middle, reach, &stretches);
        return;
      }
      AreaPiece* piece = FirstPiece(pieces);
      for (uint32_t i = 0; i < pieces->count; ++i, piece = NextPiece(piece)) {
        TestCandidate(&piece->area, s, snap, middle, reach, &stretches);
      }
    };
    AreaTreeSphereQuery query(*tile, middle, reach);
    while (Area* area = query.Next()) test(area);
    for (Area* area : tile->extraAreas) test(area);
  }
  for (int32_t i = 0; i < stretches.Count(); ++i) {
    for (int32_t j = i + 1; j < stretches.Count(); ++j) {
      // Read afresh for each pair, because an earlier trim may have shortened either stretch.
      const float lo = std::max(stretches[i].t0, stretches[j].t0);
      const float hi = std::min(stretches[i].t1, stretches[j].t1);
      if (!(lo < hi)) continue;
      const auto nearness = [&](const Area& area) {
        return std::min(DistanceToArea(area, At(s, lo)), DistanceToArea(area, At(s, hi)));
      };
      // Each area is judged by its smaller distance at the two ends of the overlap. On a tie the
      // later stretch is trimmed.
      Stretch& loser = nearness(*stretches[i].area) > nearness(*stretches[j].area) ? stretches[i] : stretches[j];
      Trim(loser, lo, hi);
    }
  }
  for (const Stretch& stretch : stretches) {
    // The threshold is in t, not in length: on a segment 10 long it drops stretches of 0.01 or
    // less.
    if (stretch.t1 - stretch.t0 > kShortestStretch) kept->Push(stretch);
  }
}

Vec3 OntoArea(const Area& area, const Vec3& point) {
  Vec3 nearest;
  ClosestPointOnArea(&nearest, area, point, nullptr);
  return nearest;
}

// Projects the point onto the segment: from 0 to 10, a point at 3 gives 30 / 100 = 0.3. A segment
// without length gives 0.
float Parameter(const LinkSegment& s, const Vec3& point) {
  const Vec3 d = s.end - s.start;
  const float length = Dot(d, d);
  if (!(length > 0.0f)) return 0.0f;
  return std::clamp(Dot(point - s.start, d) / length, 0.0f, 1.0f);
}

}  // namespace

LinkStripImpl::LinkStripImpl(Planner* owner, const LinkSegment& a, const LinkSegment& b, const LinkDat& linkParams,
                             int32_t linkSerial)
    : LinkBase(owner, linkParams, linkSerial), a_(a), b_(b) {
  // Compares the gap between the connecting lines for both pairings of ends. With a from (0,0) to
  // (1,0) and b from (1,1) to (0,1), the straight pairing crosses at distance 0 and the other
  // stays 1 apart, so b is reversed.
  const float crossed = SegmentSegmentDistance(a.start, b.end, a.end, b.start);
  const float straight = SegmentSegmentDistance(a.start, b.start, a.end, b.end);
  if (crossed > straight) std::swap(b_.start, b_.end);
}

void LinkStripImpl::AttachToLayer(PlannerLayer* layer, IslandChangeList* changes) {
  const float snap = params.m_distanceA;
  // The snapped ends are local to this call, so each layer snaps from the strip's original
  // segments.
  const LinkSegment a{Snap(*layer, a_.start, snap), Snap(*layer, a_.end, snap)};
  const LinkSegment b{Snap(*layer, b_.start, snap), Snap(*layer, b_.end, snap)};
  Array<Stretch> overA(kCategoryPlanner);
  Array<Stretch> overB(kCategoryPlanner);
  Stretches(*layer, a, snap, &overA);
  Stretches(*layer, b, snap, &overB);
  for (const Stretch& i : overA) {
    for (const Stretch& j : overB) {
      // Stretches 0..0.5 and 0.3..1 share 0.3..0.5, and only that part is joined. Its ends are
      // then moved onto the areas, since the segment may run up to the snap radius off their
      // planes.
      const float lo = std::max(i.t0, j.t0);
      const float hi = std::min(i.t1, j.t1);
      if (!(lo < hi)) continue;
      CreateHalfLinkPair(*this, *layer, i.area, {OntoArea(*i.area, At(a, lo)), OntoArea(*i.area, At(a, hi))}, j.area,
                         {OntoArea(*j.area, At(b, lo)), OntoArea(*j.area, At(b, hi))}, changes);
    }
  }
}

Vec3 LinkStripImpl::GetOtherEnd(const Vec3& point) const {
  const bool nearerA =
      PointSegmentDistanceSq(a_.start, a_.end, point) <= PointSegmentDistanceSq(b_.start, b_.end, point);
  const LinkSegment& near = nearerA ? a_ : b_;
  const LinkSegment& other = nearerA ? b_ : a_;
  // A point that projects to 0.3 on the nearer segment comes out at 0.3 on the other.
  return At(other, Parameter(near, point));
}

}  // namespace bfx
