#pragma once
// The navigation questions game code asks beyond the area under a point (the AI middleware's
// GetNavAreaAtPosition answers that one): an area's nearest
// point, normal and centre, whether two areas connect, straight walks, routes with their
// entries, probes along the walkable surface, clearance and walls, the nearest navigable
// point, flight volumes, and the factory of movers. Where no navigation is loaded the answer
// is "no navigation": no area, not connected, no route, no volume, no mover.
//
//   zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
//   if (nav.AreasConnected(from, to, filter)) ...
//   zyn::NavRoute route;
//   if (nav.FindRoute(&route, fromArea, from, toArea, to, filter)) ... route.length ...
//
// The default answers the questions about areas over the planner (handles that name a live
// area come only from loaded navigation) and about flight volumes over the default space's
// volume planner; its movers and flyers are the middleware's.

#include <cstdint>
#include <memory>
#include <vector>

#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/navigation/NavFlightMover.h"
#include "engine/navigation/NavMover.h"

namespace zyn {

struct Markup;

/// One entry of a route: a walk across an area or a link traversal.
struct NavRouteEntry {
  static constexpr int32_t kWalk = 0;
  static constexpr int32_t kLink = 1;
  int32_t kind = kWalk;
  Vector3 start = {};
  Vector3 end = {};
};

/// A route as the planner gives it: its entries in order and its summed length.
struct NavRoute {
  std::vector<NavRouteEntry> entries;
  float length = 0.0f;
};

/// Where a probe along the walkable surface ended, and the edge that stopped it (both ends
/// equal the end point when no edge did).
struct NavProbeAnswer {
  bool blocked = false;
  float distance = 0.0f;
  Vector3 end = {};
  Vector3 edgeStart = {};
  Vector3 edgeEnd = {};
};

/// The room around a point: the point moved onto its area and the nearest wall point.
struct NavClearance {
  bool clear = false;
  Vector3 snapped = {};
  Vector3 wall = {};
};

/// A flight volume; an id below 0 names none.
struct NavVolume {
  int32_t id = -1;
  bool IsValid() const { return id >= 0; }
};

/// What a navigation link tells the character crossing it: its flag word (bit 1 a ledge, bit 2
/// a jump helper, neither a custom helper; bit 0 orients a custom helper from its ends), the
/// ends of a link made between two segments, and the records of a jump or custom helper.
struct NavLinkData {
  static constexpr uint32_t kOrientFromEnds = 0x1;
  static constexpr uint32_t kLedge = 0x2;
  static constexpr uint32_t kJumpHelper = 0x4;
  static constexpr uint32_t kMostHelperSegments = 8;

  /// A markup the link runs along (null: none; the navigation keeps it alive while the link
  /// is), and one of its segments.
  struct MarkupSegment {
    const Markup* markup = nullptr;
    int32_t segment = 0;
  };
  /// A custom helper: how it plays and the markup segments it is walked along.
  struct CustomHelper {
    bool hosted = false;
    uint16_t subtype = 0;
    float speedScale = 1.0f;
    float advanceLimit = 0.0f;
    bool animationDriven = false;
    uint32_t segmentCount = 0;
    MarkupSegment segments[kMostHelperSegments] = {};
  };

  uint32_t flags = 0;
  bool hasOwnPoints = false;  ///< a link between two segments: `ownPoints` are their midpoints
  Vector3 ownPoints[2] = {};
  /// A ledge link: the markups of the ledge it may climb or drop at.
  MarkupSegment ledgeMarkups[2] = {};
  bool hasJumpHelper = false;
  bool jumpHelperHosted = false;
  bool hasCustomHelper = false;
  CustomHelper custom;
};

class NavigationQueries {
 public:
  virtual ~NavigationQueries() = default;
  virtual Vector3 ClosestPoint(const bfx::AreaHandle& area, const Vector3& point) = 0;
  /// The unit normal of the area's plane (zero when the area is gone).
  virtual Vector3 Normal(const bfx::AreaHandle& area) = 0;
  virtual Vector3 Centre(const bfx::AreaHandle& area) = 0;
  virtual bool AreasConnected(const bfx::AreaHandle& a, const bfx::AreaHandle& b, const bfx::AreaFilter& filter) = 0;
  virtual bool CanWalkStraight(const Vector3& a, const bfx::AreaHandle& areaA, const Vector3& b,
                               const bfx::AreaHandle& areaB, const bfx::AreaFilter& filter) = 0;
  /// A route between two areas' points; false (route emptied) when there is none.
  virtual bool FindRoute(NavRoute* route, const bfx::AreaHandle& fromArea, const Vector3& from,
                         const bfx::AreaHandle& toArea, const Vector3& to, const bfx::AreaFilter& filter) = 0;
  /// A route from an area's point to a point of the layer.
  virtual bool FindRouteFromArea(NavRoute* route, const bfx::AreaHandle& fromArea, const Vector3& from,
                                 const Vector3& to, const bfx::AreaFilter& filter) = 0;
  /// A route between two points of the layer.
  virtual bool FindRouteOnLayer(NavRoute* route, const Vector3& from, const Vector3& to, uint32_t layer,
                                const bfx::AreaFilter& filter) = 0;
  /// A straight probe from the area's point along `direction` for `distance`.
  virtual NavProbeAnswer Probe(const bfx::AreaHandle& area, const Vector3& start, const Vector3& direction,
                               float distance, const bfx::AreaFilter& filter) = 0;
  /// Whether a circle of `radius` fits at the point's spot on `layer`; `out` says where.
  virtual bool TestClearance(const Vector3& point, float radius, uint32_t layer, const bfx::AreaFilter& filter,
                             NavClearance* out) = 0;
  /// Whether no wall lies within `radius` of the area's point nearest to `point`.
  virtual bool NearestWall(const bfx::AreaHandle& area, const Vector3& point, float radius,
                           const bfx::AreaFilter& filter, NavClearance* out) = 0;
  /// The nearest navigable point of `layer` within `radius`; false when none.
  virtual bool NearestNavigablePoint(const Vector3& point, uint32_t layer, float radius, Vector3* out) = 0;
  /// The flight volume nearest to the point among those of `mask`.
  virtual NavVolume FindClosestVolume(const Vector3& point, uint32_t mask) = 0;
  /// The same among the volumes reachable from `from`.
  virtual NavVolume FindClosestVolumeInIsland(const NavVolume& from, const Vector3& point, uint32_t mask) = 0;
  /// The volume's point nearest to `point`.
  virtual Vector3 ClampToVolume(const NavVolume& volume, const Vector3& point) = 0;
  /// The link's data into `out`; false (nothing written) when the handle names no link.
  virtual bool GetLinkData(const bfx::ResourceHandle& link, NavLinkData* out) = 0;
  /// A mover with the settings at `position` in `area`; null without navigation.
  virtual std::unique_ptr<NavMover> CreateMover(const NavMoverSettings& settings, const Vector3& position,
                                                const bfx::AreaHandle& area) = 0;
  /// A flight mover with the settings at `position`, facing `forward` with `up` as its up
  /// axis; null without a navigation space.
  virtual std::unique_ptr<NavFlightMover> CreateFlightMover(const NavFlyerSettings& settings, const Vector3& position,
                                                            const Vector3& forward, const Vector3& up) = 0;
};

/// The slot of the navigation queries in force (the planner's answers by default).
ServiceSlot<NavigationQueries>& NavigationQueriesSlot();
/// The navigation queries in force; never null.
NavigationQueries& GetNavigationQueries();

}  // namespace zyn
