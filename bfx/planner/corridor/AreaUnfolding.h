#pragma once
// Areas laid flat: a route of areas that climbs a wall or passes under an overhang is
// unfolded, one area after the other about the edge it shares with the next, into the
// horizontal plane of the first area's first vertex, so a corner search made for level
// ground can run across it. Each area becomes a copy in the mesh's own area layout whose
// neighbours are the copies of its route neighbours only, and gets the matrix that maps
// points of the unfolded plane back onto the area.
//
//   auto* block = static_cast<uint8_t*>(bfx::AllocFromSystem(bfx::UnfoldedBytes(areas), bfx::kCategoryPaths));
//   bfx::AreaList copies(bfx::kCategoryPaths);
//   if (bfx::UnwrapAreas(areas, &copies, block.data(), matrices)) ...
//   bfx::Vec3 onArea = bfx::TransformPoint(flatPoint, matrices[i]);

#include <cstdint>

#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// A pair of 2D frames: one in an area's plane, one in the unfolded (horizontal) plane. A
/// point p of the area maps to flatOrigin + flatU (u.(p - origin)) + flatV (v.(p - origin)).
struct UnfoldFrame {
  Vec3 origin;
  Vec3 u;
  Vec3 v;
  Vec3 normal;
  Vec3 flatOrigin;
  Vec3 flatU;
  Vec3 flatV;
};

/// The list of unfolded copies as a path the corner search walks; it can say that it is the
/// window of a longer route that stops before that route's last area.
class UnfoldedPath final : public Path {
 public:
  UnfoldedPath(const AreaList& copies, bool endsShort) : Path(copies), endsShort_(endsShort) {}
  bool EndsShort() const override { return endsShort_; }

 private:
  bool endsShort_;
};

/// The frame that starts on `area`: its first vertex stays where it is and its first edge
/// keeps its heading.
UnfoldFrame StartFrame(const Area& area);
/// The frame carried from `frame`'s area across its edge `edge` into the neighbour `next`:
/// the shared edge stays where the current frame put it.
UnfoldFrame AdvanceFrame(const UnfoldFrame& frame, const Area& area, int32_t edge, const Area& next);
/// A point of the frame's area in the unfolded plane.
Vec3 MapToUnfolded(const UnfoldFrame& frame, const Vec3& point);
/// The matrix from the unfolded plane back onto the frame's area (points off the plane keep
/// their height over it); its rigid inverse maps the area into the unfolded plane.
Matrix4 UnfoldedToArea(const UnfoldFrame& frame);

/// Bytes of the copies of `areas`: each area's record size.
uint32_t UnfoldedBytes(const AreaList& areas);
/// Unfolds `areas` from the first one: the copies go into `copies` (UnfoldedBytes of them, in
/// low middleware memory, aligned to 4) in list order and into `out`, one unfolded-to-area
/// matrix per area into `matrices`. False, with `out` emptied, when two consecutive areas
/// share no edge (a link between them) or the list is empty.
bool UnwrapAreas(const AreaList& areas, AreaList* out, uint8_t* copies, Matrix4* matrices);

}  // namespace bfx
