// The cutter's working polygons: cut by an obstacle's planes, their obstacle lists, and the
// removal of an obstacle by cutting the areas again without it.
#include <cstdint>

#include "bfx/planner/cutter/AreaCutter.h"
#include "bfx/planner/obstacles/BoxObstacle.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {
namespace {

constexpr uint32_t kEdgeLowFlags = 0xFFFFu;

uint32_t EdgeFlagsOf(const CutterHalfEdge& edge) {
  return edge.ObstacleNumber() | ((edge.flags & kHalfEdgeOutline) != 0 ? kEdgeOnObstacle : 0u) |
         ((edge.flags & kHalfEdgeCarried) != 0 ? kEdgeCarried : 0u) | (edge.edgeKind << kEdgeKindShift);
}

}  // namespace

void AreaCutter::AddPolygonOfFace(const CutterFace& face) {
  CutPolygon polygon{face.sourceArea, polygonCorners_.Count(), 0, polygonObstacles_.Count(), 0, false};
  const CutterHalfEdge* edge = face.edge;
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

void AreaCutter::StartFromWholeAreas() {
  polygons_.Clear();
  polygonCorners_.Clear();
  polygonObstacles_.Clear();
  for (Area* area : areas_) {
    CutPolygon polygon{area, polygonCorners_.Count(), static_cast<int32_t>(area->EdgeCount()), 0, 0, false};
    for (uint32_t i = 0; i < area->EdgeCount(); ++i) {
      polygonCorners_.Push({area->Edges()[i].vertex, area->Edges()[i].flags & kEdgeLowFlags});
    }
    polygons_.Push(polygon);
  }
}

int32_t AreaCutter::CutObstacle(const ObstacleCutShape& shape) {
  Plane planes[ObstacleCutShape::kMostPlanes];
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
    if (Dot(normal, normal) > 0.0f) {
      const int32_t result = faceCut_.Cut(loop.begin(), polygon.count, normal, planes, shape.planeCount,
                                          shape.minEdgeLength);
      if (result != kCutDone) return result;
      coverage = faceCut_.coverage;
    }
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
  polygons_.Clear();
  polygonCorners_.Clear();
  polygonObstacles_.Clear();
  for (const CutPolygon& polygon : cutPolygons) polygons_.Push(polygon);
  for (const CutCorner& corner : cutCorners) polygonCorners_.Push(corner);
  for (void* obstacle : cutObstacles) polygonObstacles_.Push(obstacle);
  return kCutDone;
}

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
    for (ObstacleImpl* seen : others) known |= seen == other;
    if (known) continue;
    others.Push(other);
    for (int32_t i = others.Count() - 1; i > 0 && others[i - 1]->serial > others[i]->serial; --i) {
      ObstacleImpl* swap = others[i];
      others[i] = others[i - 1];
      others[i - 1] = swap;
    }
  }
  StartFromWholeAreas();
  for (ObstacleImpl* other : others) {
    if (CutObstacle(MakeObstacleCutShape(*other, margin)) != kCutDone) return kCutFailed;
    UpdateObstacleLists(other, true);
  }
  return kCutDone;
}

}  // namespace bfx
