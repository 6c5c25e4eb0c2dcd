#pragma once
// One straight piece of a route in space coordinates: a walk across one area or the
// traversal of one link. Polyline paths are made from lists of them.
//
//   bfx::PathSegmentList segments(bfx::kCategoryPolylinePaths);
//   segments.Push({bfx::kSegmentWalk, from, to, area, nullptr});

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class LinkBase;
struct Area;

enum PathSegmentKind : int32_t {
  kSegmentWalk = 0,
  kSegmentLink = 1,
};

struct PathSegment {
  int32_t kind;
  Vec3 start;
  Vec3 end;
  /// The area walked across (walks).
  Area* area;
  /// The link traversed (links).
  LinkBase* link;
};

using PathSegmentList = Array<PathSegment>;

}  // namespace bfx
