#pragma once
// The portals a path of areas crosses, in order, for pulling a taut line through it: the
// shared edge of each pair of areas, or the entry segment of a link where the path takes
// one, then the goal as a portal of no length. Each portal is also laid out in one plane
// unfolded from the areas' own planes, a fresh plane after every link.
//
//   bfx::PortalList portals(bfx::kCategoryPaths);
//   if (bfx::BuildPortals(start, goal, areas, filter, &portals)) ...
//   const bfx::Vec3 apex = bfx::ToPortalPlane(start, *areas[0], portals[0]);

#include <cstdint>

#include "bfx/planner/paths/Path.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;
struct AreaFilter;
struct HalfLink;

enum PortalKind : int32_t {
  kPortalEdge = 0,
  kPortalLink = 1,
  kPortalGoal = 2,
};

// Portal flags.
/// The area before lies across this area's next edge: the portal ends where the one before did.
inline constexpr uint8_t kPortalSharesEnd = 1u << 0;
/// The area before lies across this area's previous edge: the portal starts where the one before did.
inline constexpr uint8_t kPortalSharesStart = 1u << 1;
/// The areas round the end vertex close a full circle (it touches no wall).
inline constexpr uint8_t kPortalEndInterior = 1u << 2;
/// The same for the start vertex.
inline constexpr uint8_t kPortalStartInterior = 1u << 3;

struct Portal {
  /// An edge's vertex i, or the first point of a link's entry segment (space coordinates).
  Vec3 start;
  Vec3 end;
  /// normalise(end - start).
  Vec3 direction;
  int32_t kind;
  /// The half-link whose entry segment the portal is (link portals); null otherwise. The
  /// portals live within one call under the middleware lock, so the link cannot go meanwhile.
  HalfLink* halfLink;
  uint8_t flags;
  Vec3 unfoldedStart;
  Vec3 unfoldedEnd;
};

using PortalList = Array<Portal>;

/// The portals of `path` from `start` to `goal` under the filter, unfolded; none for a path
/// of one area. False, with `portals` emptied, when two consecutive areas share no edge and
/// no link the filter may take joins them.
bool BuildPortals(const Vec3& start, const Vec3& goal, const AreaList& path, const AreaFilter& filter,
                  PortalList* portals);
/// `point`, taken in the plane of `area` relative to the portal's line, in the portal's
/// unfolded plane.
Vec3 ToPortalPlane(const Vec3& point, const Area& area, const Portal& portal);
/// The areas round the vertex at which `area`'s edge `edge` ends (`atEnd`) or starts, from
/// the neighbour across the edge round to `area` itself; false, with `ring` emptied, when
/// the walk meets an edge without a neighbour.
bool CollectRoundPortalVertex(Area* area, int32_t edge, bool atEnd, AreaList* ring);
/// Whether those areas close a full circle back to `area`.
bool VertexIsInterior(Area* area, int32_t edge, bool atEnd);

}  // namespace bfx
