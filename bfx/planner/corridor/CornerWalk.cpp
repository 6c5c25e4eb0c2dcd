#include "bfx/planner/corridor/CornerWalk.h"

#include <algorithm>
#include <cmath>

#include "bfx/planner/corridor/AreaUnfolding.h"
#include "bfx/planner/geometry/AreaEdges.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/paths/AreaListEdits.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryObject.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/WorldAxes.h"

namespace bfx {
namespace {

/// The unfolded plane's up-axis code (+Z).
constexpr int32_t kUnfoldedUpAxis = 2;
/// Below this the line to the corner runs along an exit edge.
constexpr float kParallelEpsilon = 1e-12f;

// What the corner search walks and what the segments name: the search runs on `path` from
// its index `first`; walk index w is mesh area `areas[w - first]`, whose unfolded-to-area
// matrix is `toArea[w - first]` when the stretch was unfolded.
struct WalkStretch {
  Path* path;
  int32_t first;
  const AreaList* areas;
  const Matrix4* toArea;
  int32_t upAxis;
};

// Where the line from `from` to `to` crosses the edge e0-e1, seen along `up`: on the edge,
// so that it lies in both areas; the edge's point nearest `from` when the two run parallel.
Vec3 LineCrossingOnEdge(const Vec3& from, const Vec3& to, const Vec3& e0, const Vec3& e1, const Vec3& up) {
  const Vec3 d = to - from;
  const Vec3 e = e1 - e0;
  const float denominator = Dot(Cross(e, d), up);
  if (std::fabs(denominator) <= kParallelEpsilon) return ClosestPointOnSegment(e0, e1, from);
  const float s = std::clamp(Dot(Cross(from - e0, d), up) / denominator, 0.0f, 1.0f);
  return e0 + e * s;
}

void PushWalkPiece(const WalkStretch& stretch, int32_t walkIndex, const Vec3& from, const Vec3& to, PathSegmentList* out) {
  const int32_t k = walkIndex - stretch.first;
  Vec3 a = from;
  Vec3 b = to;
  if (stretch.toArea != nullptr) {
    a = TransformPoint(from, stretch.toArea[k]);
    b = TransformPoint(to, stretch.toArea[k]);
  }
  out->Push({kSegmentWalk, a, b, (*stretch.areas)[k], nullptr});
}

// One piece per area from `from` (in area `fromIndex`) to `corner` (in area `toIndex`),
// cut where the line leaves each area through its edge towards the next.
void PushWalkPieces(const WalkStretch& stretch, int32_t fromIndex, const Vec3& from, int32_t toIndex, const Vec3& corner,
                PathSegmentList* out) {
  const Vec3 up = AxisVector(stretch.upAxis);
  Vec3 at = from;
  for (int32_t i = fromIndex; i < toIndex; ++i) {
    Area* area = stretch.path->GetArea(i);
    const AreaEdgeRef exit = FindEdgeTo(area, stretch.path->GetArea(i + 1));
    const Vec3 crossing = LineCrossingOnEdge(at, corner, area->Edges()[exit.index].vertex, exit.EndVertex(), up);
    PushWalkPiece(stretch, i, at, crossing, out);
    at = crossing;
  }
  PushWalkPiece(stretch, toIndex, at, corner, out);
}

// The vertex ring a corner turns round: its portal's end vertex for corners on the portals'
// second ends, its start vertex for those on their first ends.
int32_t DetourRingDirection(int32_t kind) { return kind == kCornerSecondEnds ? 0 : 1; }

bool WalkFindsShortcut(const WalkStretch& stretch, int32_t pathOffset, int32_t fromIndex, int32_t cornerIndex, int32_t kind,
                   ShortcutRequest* shortcut) {
  if (shortcut == nullptr || (kind != kCornerSecondEnds && kind != kCornerFirstEnds)) return false;
  if (cornerIndex + pathOffset < shortcut->startIndex) return false;
  if (!FindVertexDetour(fromIndex - stretch.first, cornerIndex - stretch.first, DetourRingDirection(kind),
                        *stretch.areas, *shortcut->filter, shortcut->areas)) {
    return false;
  }
  shortcut->index = cornerIndex + pathOffset;
  return true;
}

int32_t WalkCorners(const WalkStretch& stretch, const Vec3& position, const TargetSegment& target, int32_t count,
             int32_t pathOffset, PathSegmentList* out, ShortcutRequest* shortcut, int32_t cornerLimit, float radius) {
  const PathCursor goal{stretch.path, stretch.first + count - 1};
  PathCursor cursor{stretch.path, stretch.first};
  Vec3 apex = position;
  int32_t corners = 0;
  for (;;) {
    Vec3 corner;
    PathCursor at;
    int32_t kind;
    if (!FindNextCorner(cursor, goal, apex, target, radius, stretch.upAxis, position, &corner, &at, &kind)) {
      return kCornerWalkFailed;
    }
    if (WalkFindsShortcut(stretch, pathOffset, cursor.index, at.index, kind, shortcut)) return kCornerWalkShortcut;
    PushWalkPieces(stretch, cursor.index, apex, at.index, corner, out);
    apex = corner;
    if (at == goal) return kCornerWalkReached;
    cursor = at;
    SkipCornerFan(kind, goal, radius, &cursor);
    ++corners;
    if (cornerLimit > 0 && corners >= cornerLimit) return kCornerWalkCornerLimit;
  }
}

}  // namespace

int32_t TraceCorners(const Vec3& position, const PathCursor& start, const TargetSegment& target, const PathCursor& end,
                     PathSegmentList* out, ShortcutRequest* shortcut, int32_t cornerLimit, float radius) {
  const MiddlewareLock lock;
  if (start.path == nullptr || end.path != start.path || start.index < 0 || end.index < start.index ||
      end.index >= start.path->GetCount()) {
    return kCornerWalkFailed;
  }
  AreaList areas(kCategoryTemp);
  areas.Grow(end.index - start.index + 1);
  for (int32_t i = start.index; i <= end.index; ++i) {
    Area* area = start.path->GetArea(i);
    if (area == nullptr || area->EdgeCount() == 0) return kCornerWalkFailed;
    areas.Push(area);
  }
  const int32_t upAxis = GetUpAxis();
  if (!IsAnyAreaSteep(upAxis, areas)) {
    const WalkStretch stretch{start.path, start.index, &areas, nullptr, upAxis};
    return WalkCorners(stretch, position, target, areas.Count(), 0, out, shortcut, cornerLimit, radius);
  }

  auto* copies = static_cast<uint8_t*>(AllocFromSystem(UnfoldedBytes(areas), kCategoryTemp));
  auto* matrices = static_cast<Matrix4*>(AllocFromSystem(sizeof(Matrix4) * static_cast<size_t>(areas.Count()), kCategoryTemp));
  AreaList unfolded(kCategoryTemp);
  int32_t result = kCornerWalkFailed;
  if (UnwrapAreas(areas, &unfolded, copies, matrices)) {
    const bool endsShort = start.path->EndsShort() && end.index == start.path->GetCount() - 1;
    UnfoldedPath flat(unfolded, endsShort);
    const Matrix4 firstToFlat = RigidInverse(matrices[0]);
    const Matrix4 lastToFlat = RigidInverse(matrices[areas.Count() - 1]);
    const TargetSegment flatTarget{TransformPoint(target.start, lastToFlat), TransformPoint(target.end, lastToFlat)};
    const WalkStretch stretch{&flat, 0, &areas, matrices, kUnfoldedUpAxis};
    result = WalkCorners(stretch, TransformPoint(position, firstToFlat), flatTarget, areas.Count(), start.index, out,
                  shortcut, cornerLimit, radius);
  }
  FreeToSystem(matrices);
  FreeToSystem(copies);
  return result;
}

}  // namespace bfx
