#pragma once
// The taut line through a corridor's unfolded portals: a funnel from an apex that closes on
// the first portal end it cannot see past, giving one corner at a time, and the walk that
// collects the corners from the start to the goal, crossing links from their entry to their
// exit. The walk can instead report the first corner on an inner vertex, where the path
// might go round the vertex's other side.
//
//   bfx::CornerList corners(bfx::kCategoryPaths);
//   bfx::PullCorners(start, areas, &portals, nullptr, exclusions, &corners);

#include <cstdint>

#include "bfx/planner/corridor/CorridorPortals.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

struct Area;

/// Which point of its portal a corner is.
enum CornerSide : int32_t {
  kSideEndVertex = 0,
  kSideStartVertex = 1,
  kSideLinkEntry = 2,
  kSideLinkExit = 3,
  kSideGoal = 4,
};

struct CorridorCorner {
  /// The corner in space coordinates.
  Vec3 position;
  /// The corner in its portal's unfolded plane: the apex of the next funnel.
  Vec3 unfolded;
  /// The portal it lies on (a link's exit: the link's portal).
  int32_t portal;
  int32_t side;
};

using CornerList = Array<CorridorCorner>;

/// A corner a reroute looked at already: the path's area at the corner's portal, the next
/// one, and the corner's side.
struct DetourExclusion {
  const Area* area;
  const Area* next;
  int32_t side;
};

using ExclusionList = Array<DetourExclusion>;

/// What the walk reports when asked for a corner to reroute round.
struct DetourRequest {
  bool reported = false;
  int32_t portal = -1;
  int32_t side = -1;
};

/// The next corner from `apex` with the funnel over portals from `first` on; link portals
/// whose ends the apex sees the wrong way round are turned round.
CorridorCorner FunnelStep(const Vec3& apex, int32_t first, PortalList* portals);
/// The corners from `start` on the path's first area to the goal portal. With `request`,
/// the walk stops at the first corner on an inner vertex before the goal that `exclusions`
/// does not hold, and reports it there instead.
void PullCorners(const Vec3& start, const AreaList& path, PortalList* portals, DetourRequest* request,
                 const ExclusionList& exclusions, CornerList* out);
/// The portal after `index` on which the line round a corner of `side` goes on: past the
/// portals that share the corner's vertex.
int32_t NextPortalAfter(int32_t index, int32_t side, const PortalList& portals);

}  // namespace bfx
