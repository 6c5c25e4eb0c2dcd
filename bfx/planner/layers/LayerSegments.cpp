// The polyline segments of a route between two areas of a layer.
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/layers/PlannerLayer.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/planner/PolylineQueries.h"

namespace bfx {

// Both points are first moved onto their areas, so planning runs between points on the surface;
// the original start is handed on as well. A null area or a failed plan leaves `segments`
// untouched. The path is owned here and deleted only after its areas were read.
void PlannerLayer::FindSegments(Area* startArea, const Vec3& start, Area* endArea, const Vec3& end,
                                const AreaFilter& filter, const PolylineOptions& options, PathSegmentList* segments) {
  if (startArea == nullptr || endArea == nullptr) return;
  Vec3 onStart;
  Vec3 onEnd;
  ClosestPointOnArea(&onStart, *startArea, start, nullptr);
  ClosestPointOnArea(&onEnd, *endArea, end, nullptr);
  Path* path = PlanAreaPath(*this, onStart, startArea, onEnd, endArea, filter, options);
  if (path == nullptr) return;
  if (path->GetCount() > 0) {
    PolylinePath::BuildSegments(onStart, start, onEnd, &path->GetAreas(), filter, options, segments);
  }
  delete path;
}

}  // namespace bfx
