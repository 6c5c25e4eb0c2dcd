#pragma once
// The navigation queries over the planner: the questions about areas a handle names go to
// the planner's own queries, and the nearest navigable point to the areas of the default
// space; the other questions from a bare position (routes and clearance on a layer) find
// nothing until the middleware host names the planner's space, and there are no flight
// volumes. Movers are the middleware's, in its default space.

#include "engine/navigation/NavigationQueries.h"

namespace zyn {

class PlannerNavigationQueries final : public NavigationQueries {
 public:
  Vector3 ClosestPoint(const bfx::AreaHandle& area, const Vector3& point) override;
  Vector3 Normal(const bfx::AreaHandle& area) override;
  Vector3 Centre(const bfx::AreaHandle& area) override;
  bool AreasConnected(const bfx::AreaHandle& a, const bfx::AreaHandle& b, const bfx::AreaFilter& filter) override;
  bool CanWalkStraight(const Vector3& a, const bfx::AreaHandle& areaA, const Vector3& b, const bfx::AreaHandle& areaB,
                       const bfx::AreaFilter& filter) override;
  bool FindRoute(NavRoute* route, const bfx::AreaHandle& fromArea, const Vector3& from, const bfx::AreaHandle& toArea,
                 const Vector3& to, const bfx::AreaFilter& filter) override;
  bool FindRouteFromArea(NavRoute* route, const bfx::AreaHandle& fromArea, const Vector3& from, const Vector3& to,
                         const bfx::AreaFilter& filter) override;
  bool FindRouteOnLayer(NavRoute* route, const Vector3&, const Vector3&, uint32_t, const bfx::AreaFilter&) override {
    *route = {};
    return false;
  }
  NavProbeAnswer Probe(const bfx::AreaHandle& area, const Vector3& start, const Vector3& direction, float distance,
                       const bfx::AreaFilter& filter) override;
  bool TestClearance(const Vector3& point, float, uint32_t, const bfx::AreaFilter&, NavClearance* out) override {
    *out = {false, point, point};
    return false;
  }
  bool NearestWall(const bfx::AreaHandle& area, const Vector3& point, float radius, const bfx::AreaFilter& filter,
                   NavClearance* out) override;
  bool NearestNavigablePoint(const Vector3& point, uint32_t layer, float radius, Vector3* out) override;
  /// The default space's volume planner's answers; a volume is named by its set's id and its
  /// index in the set, so a name whose set unloaded names nothing.
  NavVolume FindClosestVolume(const Vector3& point, uint32_t mask) override;
  NavVolume FindClosestVolumeInIsland(const NavVolume& from, const Vector3& point, uint32_t mask) override;
  Vector3 ClampToVolume(const NavVolume& volume, const Vector3& point) override;
  /// The flag word is the link's user flags; a markup link's ends are its own points. The unit
  /// data carries no helper records, so neither record is there.
  bool GetLinkData(const bfx::ResourceHandle& link, NavLinkData* out) override;
  std::unique_ptr<NavMover> CreateMover(const NavMoverSettings& settings, const Vector3& position,
                                        const bfx::AreaHandle& area) override;
  std::unique_ptr<NavFlightMover> CreateFlightMover(const NavFlyerSettings& settings, const Vector3& position,
                                                    const Vector3& forward, const Vector3& up) override;
};

}  // namespace zyn
