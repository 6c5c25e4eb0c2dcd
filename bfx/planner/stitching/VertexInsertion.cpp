/*
 * Projects the ends of facing border edges onto an edge and rebuilds the area with corners at
 * those points. Collecting works on one edge at a time: it filters the facing edges, merges offers
 * that fall together, sorts them and trims the ends. Insertion first collects for the whole area
 * without changing it. It then hands the points to a cutter, provided that each record stays
 * within the edge limit and the cutter holds the same number of polygons.
 */
#include "bfx/planner/stitching/VertexInsertion.h"

#include <algorithm>
#include <cmath>

#include "bfx/planner/cutter/AreaCutter.h"
#include "bfx/planner/mesh/AreaRecords.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

/// Facing edges run against this one: their directions make more than 105 degrees.
constexpr float kFacingDot = -0.258819f;
/// tan 70 degrees: an end split point further off the edge than this slope is dropped.
constexpr float kTrimSlope = 2.7474774f;
/// Below this length an edge has no direction of its own.
constexpr float kShortestDirectedEdge = 1.0842022e-19f;  // 2^-63

bool BoxMeetsSphere(const Box& box, const Vec3& centre, float radius) {
  return PointBoxDistanceSq(box, centre) <= radius * radius;
}

// Takes q as a split point if its projection falls inside the edge and q is near enough. On an
// edge of length 10 with a tolerance of 0.1, a vertex 0.5 off the edge at 4 gives position 4 and
// squared distance 0.25, while one at 9.95 is refused for passing 9.9.
void Offer(const Vec3& start, const Vec3& direction, float length, const Vec3& q, SplitOrigin origin,
           float endTolerance, float reach, Array<SplitPoint>* out) {
  const float s = Dot(direction, q - start);
  if (!(s > endTolerance && s < length - endTolerance)) return;
  const Vec3 onEdge = start + direction * s;
  const Vec3 off = q - onEdge;
  const float distanceSq = Dot(off, off);
  if (distanceSq > reach * reach) return;
  for (SplitPoint& known : *out) {
    // Offers within the tolerance of a kept point merge into it; the first one's place stays and
    // the smaller distance wins. Where two facing edges meet, the shared vertex comes once as an
    // end and once as a start and becomes kBoth, which the trimming leaves alone.
    if (std::fabs(known.position - s) > endTolerance) continue;
    if (known.origin != origin) known.origin = SplitOrigin::kBoth;
    known.distanceSq = std::min(known.distanceSq, distanceSq);
    return;
  }
  out->Push({onEdge, s, distanceSq, origin});
}

}  // namespace

void CollectSplitPoints(const Vec3& start, const Vec3& end, const Array<SeamEdge>& facing, float endTolerance,
                        float reach, Array<SplitPoint>* out) {
  out->Clear();
  const float length = Vec3Length(end - start);
  // A vanishing edge gets a fixed axis, which avoids dividing by a length of zero.
  const Vec3 direction = length < kShortestDirectedEdge ? Vec3{1.0f, 0.0f, 0.0f} : (end - start) * (1.0f / length);
  const Vec3 middle = (start + end) * 0.5f;
  for (const SeamEdge& other : facing) {
    if (!BoxMeetsSphere(other.Bounds(), middle, length * 0.5f)) continue;
    const Vec3 q0 = other.Start();
    const Vec3 q1 = other.End();
    const float otherLength = Vec3Length(q1 - q0);
    // The length is tested before the division. An edge running straight against this one gives -1
    // and passes; one at a right angle gives 0 and is skipped.
    if (!(otherLength > 0.0f) || Dot(direction, q1 - q0) / otherLength >= kFacingDot) continue;
    Offer(start, direction, length, q0, SplitOrigin::kFacingStart, endTolerance, reach, out);
    Offer(start, direction, length, q1, SplitOrigin::kFacingEnd, endTolerance, reach, out);
  }
  // The trimming looks only at the first and last points, and the corners are later inserted in
  // this order.
  std::stable_sort(out->begin(), out->end(),
                   [](const SplitPoint& a, const SplitPoint& b) { return a.position < b.position; });
  if (out->Count() == 0) return;
  // A point at either end that lies steeply off the edge belongs to an edge turning away.
  const SplitPoint& first = (*out)[0];
  if (first.origin == SplitOrigin::kFacingEnd && kTrimSlope * first.distanceSq > first.position * first.position) {
    // Shifting down keeps the order, which the check at the other end relies on.
    for (int32_t i = 1; i < out->Count(); ++i) (*out)[i - 1] = (*out)[i];
    out->PopBack();
  }
  // The trimming above may have taken the only point.
  if (out->Count() == 0) return;
  const SplitPoint& last = (*out)[out->Count() - 1];
  const float toEnd = length - last.position;
  if (last.origin == SplitOrigin::kFacingStart && kTrimSlope * last.distanceSq > toEnd * toEnd) out->PopBack();
}

void InsertBorderVertices(Area* area, const Array<SeamEdge>& facing, float endTolerance, float reach) {
  struct EdgeSplits {
    int32_t polygon;
    int32_t edge;
    int32_t first;
    int32_t count;
  };
  // Each entry names a range in the shared `points` array, since `found` is emptied and filled
  // again for every edge.
  Array<EdgeSplits> splits(kCategoryPlanner);
  Array<Vec3> points(kCategoryPlanner);
  Array<SplitPoint> found(kCategoryPlanner);
  bool fits = true;
  int32_t polygon = 0;
  ForEachInUse(area, [&](Area* record) {
    int32_t added = 0;
    for (uint32_t i = 0; i < record->EdgeCount(); ++i) {
      const AreaEdge& edge = record->Edges()[i];
      if (!IsOpenBorderEdge(edge) || edge.neighbour != nullptr) continue;
      const SeamEdge self{record, static_cast<int32_t>(i)};
      CollectSplitPoints(self.Start(), self.End(), facing, endTolerance, reach, &found);
      if (found.Count() == 0) continue;
      splits.Push({polygon, static_cast<int32_t>(i), points.Count(), found.Count()});
      for (const SplitPoint& point : found) points.Push(point.point);
      added += found.Count();
    }
    // One record over the limit rules out the whole area, so it is never split in part.
    fits = fits && record->EdgeCount() + static_cast<uint32_t>(added) <= kAreaMaxEdges;
    ++polygon;
  });
  if (splits.Count() == 0 || !fits) return;

  AreaCutter cutter;
  // The polygon numbers noted above count records in visiting order and serve as the cutter's
  // indices; a different count would make them name the wrong polygons.
  if (cutter.AddAreas(&area, 1) != kCutDone || cutter.Polygons().Count() != polygon) return;
  // The last edges first, so the indices of those before stay as they are.
  for (int32_t k = splits.Count() - 1; k >= 0; --k) {
    const EdgeSplits& at = splits[k];
    cutter.InsertCorners(at.polygon, at.edge, points.begin() + at.first, at.count);
  }
  // Seam edges taken from this area before the rebuild should not be used after it, as they name
  // its old records.
  cutter.RebuildAreas(&area, 1);
}

}  // namespace bfx
