// The cutter's working polygons: cut by an obstacle's planes, their obstacle lists, and the
// removal of an obstacle by cutting the areas again without it.
#include <cstdint>

#include "bfx/planner/cutter/AreaCutter.h"
#include "bfx/planner/mesh/AreaRecords.h"
#include "bfx/planner/obstacles/BoxObstacle.h"
#include "bfx/runtime/geometry/Segments.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

// Leaves the high half of an area's edge flags behind, because WritePiece ORs a high half of its
// own onto a corner's flags.
constexpr uint32_t kEdgeLowFlags = 0xFFFFu;

uint32_t EdgeFlagsOf(const CutterHalfEdge& edge) {
  return edge.ObstacleNumber() | ((edge.flags & kHalfEdgeOutline) != 0 ? kEdgeOnObstacle : 0u) |
         ((edge.flags & kHalfEdgeCarried) != 0 ? kEdgeCarried : 0u) | (edge.edgeKind << kEdgeKindShift);
}

/// A corner a cut area's pieces have on one of its open border edges.
struct BorderCorner {
  uint32_t edge;
  float along;
  Vec3 position;
};

/// How near an edge, in unit lengths, a piece corner counts as lying on it.
constexpr float kOnEdgeShareOfUnit = 1.0e-4f;

/// The corners its pieces share with bridges that stitching set on the area's open border
/// edges, in order along each edge: what the area's own shape lacks for its bridges to
/// meet it again. Corners where an obstacle's outline meets the border are left out; the
/// cuts made again put those back.
void CollectStitchCorners(Area& area, Array<BorderCorner>* out) {
  // Cleared before the early return, since the caller reuses one array for area after area and an
  // uncut area must yield none.
  out->Clear();
  if (area.pieces == nullptr || area.pieces->count == 0) return;
  const float tolerance = kOnEdgeShareOfUnit * GetWorldScale();
  const uint32_t edges = area.EdgeCount();
  Array<Vec3> outline(kCategoryPlanner);
  // Outline ends are gathered from every piece before any corner is judged: another piece may hold
  // the same corner on an edge that lacks the outline flag.
  ForEachInUse(&area, [&](Area* piece) {
    const uint32_t count = piece->EdgeCount();
    for (uint32_t k = 0; k < count; ++k) {
      if ((piece->Edges()[k].flags & kEdgeOnObstacle) == 0) continue;
      outline.Push(piece->Edges()[k].vertex);
      // The flag belongs to the edge running from corner k to the next, so both ends count as
      // outline corners; the modulo closes the loop.
      outline.Push(piece->Edges()[(k + 1) % count].vertex);
    }
  });
  ForEachInUse(&area, [&](Area* piece) {
    for (uint32_t k = 0; k < piece->EdgeCount(); ++k) {
      const Vec3& position = piece->Edges()[k].vertex;
      bool skip = false;
      for (const Vec3& end : outline) skip = skip || end == position;
      // Neighbouring pieces share corners, so a position already taken is not pushed twice.
      for (const BorderCorner& known : *out) skip = skip || known.position == position;
      for (uint32_t e = 0; e < edges && !skip; ++e) {
        const AreaEdge& edge = area.Edges()[e];
        if (((edge.flags & kEdgeKindMask) >> kEdgeKindShift) != kEdgeKindOpenBorder) continue;
        const Vec3& start = edge.vertex;
        const Vec3& end = area.Edges()[(e + 1) % edges].vertex;
        const float length = Vec3Length(end - start);
        // An edge no longer than two tolerances has no room between its ends; the negated test
        // also rejects a NaN length.
        if (!(length > 2.0f * tolerance)) continue;
        const float along = Dot(position - start, end - start) / length;
        // Corners at the edge's own ends are already in the area's shape. With length 10 and
        // tolerance 0.01, only values strictly between 0.01 and 9.99 pass.
        if (along <= tolerance || along >= length - tolerance) continue;
        // `along` is just a projection, so a corner deep inside the area can pass the range test;
        // the distance to the segment rules it out.
        if (PointSegmentDistanceSq(start, end, position) > tolerance * tolerance) continue;
        out->Push({e, along, position});
        skip = true;
      }
    }
  });
  // In order along each edge.
  for (int32_t i = 1; i < out->Count(); ++i) {
    // Insertion sort by edge, then by distance: (2, 1.0), (0, 5.0), (0, 3.0) becomes (0, 3.0), (0,
    // 5.0), (2, 1.0).
    for (int32_t j = i; j > 0; --j) {
      BorderCorner& a = (*out)[j - 1];
      BorderCorner& b = (*out)[j];
      if (a.edge < b.edge || (a.edge == b.edge && a.along <= b.along)) break;
      const BorderCorner swap = a;
      a = b;
      b = swap;
    }
  }
}

}  // namespace

void AreaCutter::AddPolygonOfFace(const CutterFace& face) {
  CutPolygon polygon{face.sourceArea, polygonCorners_.Count(), 0, polygonObstacles_.Count(), 0, false};
  const CutterHalfEdge* edge = face.edge;
  // The step limit ends the walk on a loop that never returns to its first edge. A face without an
  // edge still gives a polygon, with no corners.
  for (int32_t step = 0; edge != nullptr && step < halfEdgeCount_; ++step) {
    polygonCorners_.Push({edge->origin->position, EdgeFlagsOf(*edge)});
    ++polygon.count;
    edge = edge->next;
    if (edge == face.edge) break;
  }
  for (void* obstacle : face.obstacles) polygonObstacles_.Push(obstacle);
  polygon.obstacleCount = face.obstacles.Count();
  polygons_.Push(polygon);
}

// Polygons index into one packed corner array, so the whole array is rebuilt and later ranges
// shift: two points added to a four-corner polygon 0 move polygon 1's start from 4 to 6. The
// points must already run from the edge's start to its end.
void AreaCutter::InsertCorners(int32_t polygon, int32_t edge, const Vec3* points, int32_t count) {
  Array<CutCorner> corners(kCategoryPlanner);
  for (int32_t p = 0; p < polygons_.Count(); ++p) {
    CutPolygon& at = polygons_[p];
    const int32_t first = corners.Count();
    for (int32_t i = 0; i < at.count; ++i) {
      const CutCorner corner = polygonCorners_[at.first + i];
      corners.Push(corner);
      if (p != polygon || i != edge) continue;
      // Each new corner repeats the split edge's flags, so every part of that edge keeps its kind
      // and marks.
      for (int32_t k = 0; k < count; ++k) corners.Push({points[k], corner.edgeFlags});
    }
    at.first = first;
    at.count = corners.Count() - first;
  }
  polygonCorners_.Clear();
  for (const CutCorner& corner : corners) polygonCorners_.Push(corner);
}

void AreaCutter::StartFromWholeAreas() {
  polygons_.Clear();
  polygonCorners_.Clear();
  polygonObstacles_.Clear();
  Array<BorderCorner> kept(kCategoryPlanner);
  for (Area* area : areas_) {
    CollectStitchCorners(*area, &kept);
    CutPolygon polygon{area, polygonCorners_.Count(), 0, 0, 0, false};
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      const uint32_t flags = area->Edges()[i].flags & kEdgeLowFlags;
      polygonCorners_.Push({area->Edges()[i].vertex, flags});
      // `kept` is sorted along each edge, so pushing in list order right after the edge's start
      // keeps the loop in order.
      for (const BorderCorner& corner : kept) {
        if (corner.edge == i) polygonCorners_.Push({corner.position, flags});
      }
    }
    polygon.count = polygonCorners_.Count() - polygon.first;
    polygons_.Push(polygon);
  }
}

// Builds the result in local arrays, so a refused or failed cut leaves the polygons as they were.
// It sets each polygon's `inside` flag but does not list the obstacle; UpdateObstacleLists does
// that afterwards.
int32_t AreaCutter::CutObstacle(const ObstacleCutShape& shape) {
  Plane planes[ObstacleCutShape::kMostPlanes];
  // A point is inside where its dot product with the normal is at least w, so subtracting a
  // positive margin grows the shape: w 2.0 with margin 0.5 takes in a point at 1.7.
  for (int32_t k = 0; k < shape.planeCount; ++k) planes[k] = {shape.planes[k].normal, shape.planes[k].w - shape.margin};
  Array<CutPolygon> cutPolygons(kCategoryPlanner);
  Array<CutCorner> cutCorners(kCategoryPlanner);
  Array<void*> cutObstacles(kCategoryPlanner);
  Array<Vec3> loop(kCategoryPlanner);
  for (const CutPolygon& polygon : polygons_) {
    loop.Clear();
    for (int32_t i = 0; i < polygon.count; ++i) loop.Push(polygonCorners_[polygon.first + i].position);
    const Vec3 normal = polygon.source->GetNormal();
    FaceCut::Coverage coverage = FaceCut::kApart;
    // A polygon whose area has a zero normal cannot be cut; it stays kApart and is copied through
    // unchanged.
    if (Dot(normal, normal) > 0.0f) {
      const int32_t result = faceCut_.Cut(loop.begin(), polygon.count, normal, planes, shape.planeCount,
                                          shape.minEdgeLength);
      if (result != kCutDone) return result;
      coverage = faceCut_.coverage;
    }
    // Every piece gets its own copy of the parent polygon's obstacle list, whether or not it lies
    // inside the new shape.
    auto keepObstacles = [&](CutPolygon* piece) {
      piece->firstObstacle = cutObstacles.Count();
      piece->obstacleCount = polygon.obstacleCount;
      for (int32_t i = 0; i < polygon.obstacleCount; ++i) cutObstacles.Push(polygonObstacles_[polygon.firstObstacle + i]);
    };
    if (coverage != FaceCut::kSplit) {
      CutPolygon whole{polygon.source, cutCorners.Count(), polygon.count, 0, 0, coverage == FaceCut::kCovered};
      for (int32_t i = 0; i < polygon.count; ++i) cutCorners.Push(polygonCorners_[polygon.first + i]);
      keepObstacles(&whole);
      cutPolygons.Push(whole);
      continue;
    }
    for (const FaceCutPiece& piece : faceCut_.pieces) {
      CutPolygon made{polygon.source, cutCorners.Count(), piece.count, 0, 0, piece.inside};
      for (int32_t i = 0; i < piece.count; ++i) {
        // A source of zero or more is the index of the polygon edge this one runs along, whose
        // flags carry over. Outline edges take the obstacle's id, and diagonals between pieces
        // keep zero flags.
        const int32_t source = faceCut_.edgeSources[piece.first + i];
        uint32_t flags = 0;
        if (source >= 0) {
          flags = polygonCorners_[polygon.first + source].edgeFlags;
        } else if (source == FaceCut::kOutlineEdge) {
          flags = kEdgeOnObstacle | (static_cast<uint32_t>(shape.obstacleId) & kEdgeObstacleMask);
        }
        cutCorners.Push({faceCut_.points[faceCut_.corners[piece.first + i]], flags});
      }
      keepObstacles(&made);
      cutPolygons.Push(made);
    }
  }
  // Replaced only now, because the loop above reads the old arrays through each polygon's ranges.
  polygons_.Clear();
  polygonCorners_.Clear();
  polygonObstacles_.Clear();
  for (const CutPolygon& polygon : cutPolygons) polygons_.Push(polygon);
  for (const CutCorner& corner : cutCorners) polygonCorners_.Push(corner);
  for (void* obstacle : cutObstacles) polygonObstacles_.Push(obstacle);
  return kCutDone;
}

// Relies on the `inside` flags of the latest CutObstacle, so it must run before another cut
// overwrites them. The obstacle is removed first and then appended where it covers, so it is never
// listed twice: [A, B] with A added again becomes [B, A].
void AreaCutter::UpdateObstacleLists(void* obstacle, bool adding) {
  Array<void*> lists(kCategoryPlanner);
  for (CutPolygon& polygon : polygons_) {
    const int32_t first = lists.Count();
    for (int32_t i = 0; i < polygon.obstacleCount; ++i) {
      void* kept = polygonObstacles_[polygon.firstObstacle + i];
      if (kept != obstacle) lists.Push(kept);
    }
    if (adding && polygon.inside) lists.Push(obstacle);
    polygon.firstObstacle = first;
    polygon.obstacleCount = lists.Count() - first;
  }
  polygonObstacles_.Clear();
  for (void* kept : lists) polygonObstacles_.Push(kept);
}

int32_t AreaCutter::UncutObstacle(const ObstacleImpl& obstacle, float margin) {
  // The other obstacles over these areas, oldest first: the order they were cut in.
  Array<ObstacleImpl*> others(kCategoryPlanner);
  for (void* listed : polygonObstacles_) {
    auto* other = static_cast<ObstacleImpl*>(listed);
    bool known = other == &obstacle;
    // An obstacle can be listed by several polygons, but must be cut only once.
    for (ObstacleImpl* seen : others) known |= seen == other;
    if (known) continue;
    others.Push(other);
    // Moves the new entry down to its place by serial: 7 arriving after 5 and 9 gives 5, 7, 9.
    for (int32_t i = others.Count() - 1; i > 0 && others[i - 1]->serial > others[i]->serial; --i) {
      ObstacleImpl* swap = others[i];
      others[i] = others[i - 1];
      others[i - 1] = swap;
    }
  }
  // Clears the obstacle lists, so the others have to be collected before this.
  StartFromWholeAreas();
  for (ObstacleImpl* other : others) {
    // A refusal is also reported as kCutFailed. The polygons then hold only the cuts made so far,
    // not the state before the call.
    if (CutObstacle(MakeObstacleCutShape(*other, margin)) != kCutDone) return kCutFailed;
    UpdateObstacleLists(other, true);
  }
  return kCutDone;
}

}  // namespace bfx
