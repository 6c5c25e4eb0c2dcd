/*
 * Turns the game's navigation questions into calls on the middleware's planner: vectors are
 * converted on the way in, and results are converted back or copied into plain structs on the way
 * out. Area and route questions take area handles straight through, while volume questions go
 * through a packed integer name that is resolved to a handle and built again from the answer, all
 * under one middleware lock. Link data joins the planner's parameters with the end points kept by
 * the unit navigation registry. The class adds no fields of its own, and game code reaches it
 * through the service slot at the end.
 */
#include "engine/navigation/PlannerNavigationQueries.h"

#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/LinkDat.h"
#include "bfx/planner/paths/PathSegment.h"
#include "bfx/planner/paths/PolylineOptions.h"
#include "bfx/planner/paths/PolylinePath.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/planner/planner/CanWalkStraight.h"
#include "bfx/planner/planner/Connectivity.h"
#include "bfx/planner/planner/NavProbe.h"
#include "bfx/planner/planner/NearestWall.h"
#include "bfx/planner/planner/PlannerQueries.h"
#include "bfx/planner/planner/PolylineQueries.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/planner3d/planner/Planner3D.h"
#include "bfx/planner3d/queries/VolumeQueries.h"
#include "bfx/planner3d/volumes/Volume.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "engine/navigation/NavVectors.h"
#include "engine/navigation/UnitNavigation.h"
#include "engine/navigation/movers/BfxFlightMover.h"
#include "engine/navigation/movers/BfxNavMover.h"

namespace zyn {
namespace {

Vector3 ToVector3(const bfx::Vec3& v) { return {v.x, v.y, v.z, 0.0f}; }

// A volume's name for game code: its set's id in the high bits, its index in the low ones.
constexpr int32_t kVolumeIndexBits = 16;
constexpr int32_t kVolumeIndexMask = (1 << kVolumeIndexBits) - 1;
// The highest set id that still fits above the index without touching the sign bit: 15 bits, so
// 32767.
constexpr int32_t kLastNamedSet = (1 << (31 - kVolumeIndexBits)) - 1;

// Packs set id and index into one integer, so set 3, index 5 becomes 3 << 16 | 5 = 196613. A
// handle that resolves to nothing, or an id or index too large for its bits, gives the default
// name instead of one that would collide with another volume. The callers hold the middleware
// lock, since the resolved volume is read here.
NavVolume NameOf(const bfx::ResourceHandle& handle) {
  const auto* volume = static_cast<const bfx::Volume*>(handle.Resolve());
  if (volume == nullptr || volume->index > kVolumeIndexMask || volume->set->id > kLastNamedSet) return {};
  return {volume->set->id << kVolumeIndexBits | volume->index};
}

// The volume a name gives, under the middleware lock; an empty handle for a name of nothing.
bfx::ResourceHandle VolumeNamed(const NavVolume& name) {
  bfx::Planner3D* planner = bfx::GetPlanner3D(bfx::GetDefaultSpace());
  if (!name.IsValid() || planner == nullptr) return {};
  const int32_t setId = name.id >> kVolumeIndexBits;
  const int32_t index = name.id & kVolumeIndexMask;
  for (const bfx::VolumeSet* set : planner->GetSets()) {
    // The first set with the id ends the search. The index is checked against the set's present
    // count, so a name kept from a larger set gives an empty handle and not a read past the end.
    if (set->id == setId) return index < set->volumes.Count() ? bfx::ResourceHandle::To(set->volumes[index]) : bfx::ResourceHandle();
  }
  return {};
}

/// The route's entries and length, read from the planner's polyline path.
bool ReadRoute(const bfx::ResourceHandle& path, NavRoute* route) {
  *route = {};
  // The route was cleared first, so an invalid path leaves it empty and not holding an earlier
  // answer.
  if (!bfx::PolylinePath::IsValid(path)) return false;
  const int32_t count = bfx::PolylinePath::GetEntryCount(path);
  for (int32_t i = 0; i < count; ++i) {
    NavRouteEntry entry;
    // An entry with no walk part is recorded as a link, and its start and end keep their defaults.
    // Callers must look at the kind before they use the points.
    if (const bfx::PolylinePath::Entry* walk = bfx::PolylinePath::GetWalkEntry(path, i)) {
      entry.start = ToVector3(walk->GetStart());
      entry.end = ToVector3(walk->GetEnd());
    } else {
      entry.kind = NavRouteEntry::kLink;
    }
    route->entries.push_back(entry);
  }
  route->length = bfx::PolylinePath::GetLength(path);
  return true;
}

}  // namespace

Vector3 PlannerNavigationQueries::ClosestPoint(const bfx::AreaHandle& area, const Vector3& point) {
  bfx::Vec3 out = {};
  area.GetClosestPoint(&out, ToVec3(point), nullptr);
  return ToVector3(out);
}

bool PlannerNavigationQueries::NearestNavigablePoint(const Vector3& point, uint32_t layer, float radius,
                                                     Vector3* out) {
  bfx::Space* space = bfx::GetDefaultSpace();
  // Written as a negated comparison so that a NaN radius is refused along with zero and negative
  // ones.
  if (space == nullptr || !(radius > 0.0f)) return false;
  bfx::AreaHandle area;
  if (bfx::FindAreasInRadius(bfx::ResourceHandle::To(space), ToVec3(point), layer, bfx::AreaFilter{}, radius, 1,
                             &area) == 0 ||
      !area.IsValid())
    return false;
  bfx::Vec3 closest = {};
  area.GetClosestPoint(&closest, ToVec3(point), nullptr);
  const Vector3 found = ToVector3(closest);
  // The area search and the closest point are separate answers, so the point itself is measured
  // again, in squares to avoid a root. A point exactly at the radius passes, and `out` is written
  // only on success.
  if (DistanceSquared3(found, point) > radius * radius) return false;
  *out = found;
  return true;
}

Vector3 PlannerNavigationQueries::Normal(const bfx::AreaHandle& area) {
  bfx::Vec3 out = {};
  area.GetNormal(&out);
  return ToVector3(out);
}

Vector3 PlannerNavigationQueries::Centre(const bfx::AreaHandle& area) {
  bfx::Vec3 out = {};
  area.GetCentre(&out);
  return ToVector3(out);
}

bool PlannerNavigationQueries::AreasConnected(const bfx::AreaHandle& a, const bfx::AreaHandle& b,
                                              const bfx::AreaFilter& filter) {
  return bfx::AreasConnected(a, b, filter);
}

bool PlannerNavigationQueries::CanWalkStraight(const Vector3& a, const bfx::AreaHandle& areaA, const Vector3& b,
                                               const bfx::AreaHandle& areaB, const bfx::AreaFilter& filter) {
  return bfx::CanWalkStraight(ToVec3(a), areaA, ToVec3(b), areaB, filter);
}

bool PlannerNavigationQueries::FindRoute(NavRoute* route, const bfx::AreaHandle& fromArea, const Vector3& from,
                                         const bfx::AreaHandle& toArea, const Vector3& to,
                                         const bfx::AreaFilter& filter) {
  bfx::ResourceHandle path;
  bfx::FindPolylinePath(&path, fromArea, ToVec3(from), toArea, ToVec3(to), filter, bfx::PolylineOptions{});
  return ReadRoute(path, route);
}

// Differs from FindRoute in leaving the target's area to the planner, which gets only the
// position.
bool PlannerNavigationQueries::FindRouteFromArea(NavRoute* route, const bfx::AreaHandle& fromArea, const Vector3& from,
                                                 const Vector3& to, const bfx::AreaFilter& filter) {
  bfx::ResourceHandle path;
  bfx::FindPolylinePath(&path, fromArea, ToVec3(from), ToVec3(to), filter, bfx::PolylineOptions{});
  return ReadRoute(path, route);
}

NavProbeAnswer PlannerNavigationQueries::Probe(const bfx::AreaHandle& area, const Vector3& start,
                                               const Vector3& direction, float distance,
                                               const bfx::AreaFilter& filter) {
  bfx::NavProbeResult result;
  bfx::ResetNavProbeResult(ToVec3(start), &result);
  bfx::NavProbe(area, ToVec3(start), ToVec3(direction), distance, filter, &result);
  // The edge ends start out equal to the stop point and are replaced below only when the planner
  // names a usable edge. A caller that sees both ends equal to the point has no edge to work with.
  NavProbeAnswer answer = {result.hit != 0, result.distance, ToVector3(result.point), ToVector3(result.point),
                           ToVector3(result.point)};
  const bfx::Area* stopped = static_cast<const bfx::Area*>(result.area.GetArea());
  // The sign is tested before the cast, because a negative edge index would turn into a huge
  // unsigned one.
  if (stopped != nullptr && result.hitEdge >= 0 && static_cast<uint32_t>(result.hitEdge) < stopped->EdgeCount()) {
    // The edge runs from its vertex to the next one, in the space's frame.
    const bfx::Space* space = bfx::GetDefaultSpace();
    // The last edge closes the polygon: for edge 3 of 4, (3 + 1) % 4 gives vertex 0.
    const uint32_t next = (static_cast<uint32_t>(result.hitEdge) + 1) % stopped->EdgeCount();
    const bfx::Vec3 a = stopped->Edges()[result.hitEdge].vertex;
    const bfx::Vec3 b = stopped->Edges()[next].vertex;
    answer.edgeStart = ToVector3(space != nullptr ? space->LocalToWorld(a) : a);
    answer.edgeEnd = ToVector3(space != nullptr ? space->LocalToWorld(b) : b);
  }
  return answer;
}

bool PlannerNavigationQueries::NearestWall(const bfx::AreaHandle& area, const Vector3& point, float radius,
                                           const bfx::AreaFilter& filter, NavClearance* out) {
  bfx::NearestWallResult wall = {};
  // `out` is filled whatever the result. On false it holds what the planner left in the zeroed
  // record, so the returned flag has to be read first.
  const bool clear = bfx::FindNearestWallInCurrentSpace(area, ToVec3(point), radius, filter, &wall);
  *out = {clear, ToVector3(wall.nearest), ToVector3(wall.wall)};
  return clear;
}

bool PlannerNavigationQueries::GetLinkData(const bfx::ResourceHandle& link, NavLinkData* out) {
  if (!link.IsValid()) return false;
  bfx::LinkDat params;
  bfx::GetLinkDat(link, &params);
  *out = {};
  out->flags = params.m_userFlags;
  // Only links in the unit navigation registry have own points. For others this is false and the
  // points keep the values from the reset above.
  out->hasOwnPoints = GetMarkupLinkEnds(link, &out->ownPoints[0], &out->ownPoints[1]);
  return true;
}

std::unique_ptr<NavMover> PlannerNavigationQueries::CreateMover(const NavMoverSettings& settings,
                                                                const Vector3& position, const bfx::AreaHandle& area) {
  return BfxNavMover::Create(settings, position, area);
}

std::unique_ptr<NavFlightMover> PlannerNavigationQueries::CreateFlightMover(const NavFlyerSettings& settings,
                                                                           const Vector3& position,
                                                                           const Vector3& forward, const Vector3& up) {
  return BfxFlightMover::Create(settings, position, forward, up);
}

NavVolume PlannerNavigationQueries::FindClosestVolume(const Vector3& point, uint32_t mask) {
  // Held until return, so the handle is found and turned into a name under the same lock.
  const bfx::MiddlewareLock lock;
  bfx::ResourceHandle found;
  bfx::FindClosestVolume(&found, ToVec3(point), &mask);
  return NameOf(found);
}

NavVolume PlannerNavigationQueries::FindClosestVolumeInIsland(const NavVolume& from, const Vector3& point, uint32_t mask) {
  const bfx::MiddlewareLock lock;
  bfx::ResourceHandle found;
  // A `from` that names nothing reaches the planner as an empty handle.
  bfx::FindClosestVolumeInIsland(&found, VolumeNamed(from), ToVec3(point), &mask);
  return NameOf(found);
}

Vector3 PlannerNavigationQueries::ClampToVolume(const NavVolume& volume, const Vector3& point) {
  const bfx::MiddlewareLock lock;
  bfx::Vec3 clamped;
  bfx::ClampToVolume(VolumeNamed(volume), &clamped, ToVec3(point));
  return ToVector3(clamped);
}

ServiceSlot<NavigationQueries>& NavigationQueriesSlot() {
  static PlannerNavigationQueries planner;
  // The slot is built on the planner object, so the planner must be declared first; statics are
  // destroyed in reverse order, which keeps it alive for as long as the slot.
  static ServiceSlot<NavigationQueries> slot(planner);
  return slot;
}

NavigationQueries& GetNavigationQueries() { return NavigationQueriesSlot().Get(); }

}  // namespace zyn
