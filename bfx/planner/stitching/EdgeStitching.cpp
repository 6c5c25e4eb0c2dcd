#include "bfx/planner/stitching/EdgeStitching.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "bfx/planner/geometry/SideTests.h"
#include "bfx/planner/stitching/BridgeArea.h"
#include "bfx/runtime/boxtree/BoxTree.h"
#include "bfx/runtime/boxtree/BoxTreeQueries.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {
namespace {

/// Shorter overlaps than this share of a unit length are not bridged.
constexpr float kShortestOverlapShare = 0.01f;
/// Ends nearer than this share of a unit length already touch.
constexpr float kTouchingShare = 0.0001f;
/// Paired edges run against each other within 45 degrees.
constexpr float kOppositeDot = -0.7071068f;
/// cos 110 degrees: how far round from the outward side the other edge may lie.
constexpr float kOuterSideCos = -0.34202015f;

/// Whether both points lie on the outer side of the segment from `from` to `to` of an area
/// with `normal`: off the segment, within 110 degrees of the outward direction.
bool OnOuterSide(const Vec3& from, const Vec3& to, const Vec3& normal, const Vec3& p, const Vec3& q) {
  const Vec3 along = Vec3Normalize(to - from);
  const Vec3 outward = Vec3Normalize(Cross(normal, along));
  for (const Vec3& point : {p, q}) {
    const Vec3 offset = point - from;
    const Vec3 across = offset - along * Dot(offset, along);
    if (Dot(across, outward) < kOuterSideCos * Vec3Length(across)) return false;
  }
  return true;
}

}  // namespace

bool ScoreStitch(const SeamEdge& e, const SeamEdge& f, float reach, float* score) {
  const float unit = GetWorldScale();
  const Vec3 p0 = e.Start();
  const Vec3 p1 = e.End();
  const Vec3 q0 = f.Start();
  const Vec3 q1 = f.End();
  const Vec3 a0 = ClosestPointOnSegment(p0, p1, q0);
  const Vec3 a1 = ClosestPointOnSegment(p0, p1, q1);
  const Vec3 b0 = ClosestPointOnSegment(q0, q1, p0);
  const Vec3 b1 = ClosestPointOnSegment(q0, q1, p1);
  const float shortest = kShortestOverlapShare * unit;
  const float overlapE = Vec3Length(a0 - a1);
  const float overlapF = Vec3Length(b0 - b1);
  if (!(overlapE >= shortest) || !(overlapF >= shortest)) return false;
  const Vec3 g1 = a1 - b0;
  const Vec3 g2 = a0 - b1;
  const float d1 = Dot(g1, g1);
  const float d2 = Dot(g2, g2);
  const float touching = kTouchingShare * unit;
  if (!(d1 <= reach * reach || d2 <= reach * reach)) return false;
  if (!(d1 > touching * touching && d2 > touching * touching)) return false;
  if (!(Dot(Vec3Normalize(q1 - q0), Vec3Normalize(p1 - p0)) < kOppositeDot)) return false;
  // a1 lies towards e's start and a0 towards its end, so a1 -> a0 runs along e.
  if (!OnOuterSide(a0, a1, e.record->GetNormal(), b0, b1)) return false;
  if (!OnOuterSide(b0, b1, f.record->GetNormal(), a0, a1)) return false;
  *score = std::min(overlapE, overlapF) - 0.5f * SegmentSegmentDistance(a1, a0, b1, b0);
  return true;
}

void StitchSeamEdges(PlannerLayer& layer, NavTile& tile, const Array<SeamEdge>& h, const Array<SeamEdge>& i,
                     float reach) {
  if (h.Count() == 0 || i.Count() == 0) return;
  Array<BoxTreeItem> items(kCategoryPlanner);
  for (int32_t k = 0; k < i.Count(); ++k) items.Push({i[k].Bounds(), const_cast<SeamEdge*>(&i[k]), nullptr});
  BoxTree index;
  index.Build(items.begin(), items.Count());

  Array<StitchCandidate> candidates(kCategoryPlanner);
  for (const SeamEdge& e : h) {
    const Box grown = GrowBox(e.Bounds(), reach);
    const Vec3 centre = (grown.min + grown.max) * 0.5f;
    for (BoxTreeSphereQuery query(index, centre, BoxHalfDiagonal(grown)); !query.IsDone(); query.Next()) {
      const SeamEdge& f = *static_cast<const SeamEdge*>(query.GetItem());
      float score = 0.0f;
      if (BoxesDisjoint(f.Bounds(), grown) || !ScoreStitch(e, f, reach, &score)) continue;
      candidates.Push({e, f, score});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const StitchCandidate& x, const StitchCandidate& y) { return x.score > y.score; });
  for (const StitchCandidate& candidate : candidates) {
    if (candidate.e.Edge().neighbour != nullptr || candidate.f.Edge().neighbour != nullptr) continue;
    BuildBridge(layer, tile, candidate.e, candidate.f);
  }
}

}  // namespace bfx
