#pragma once
// A flying agent's route from the volume planner: one waypoint on each portal crossed, then
// the goal point in the goal volume. The path is registered with its planner, which clears
// its valid flag when a volume on it changes its mask or its volumes unload; the mover keeps
// re-placing the waypoint ahead of it and asks for the length left.
//
//   bfx::Path3D* path = planner->FindPath(start, startVolume, goal, goalVolume, &mask);
//   float left = path->Tighten(position, index);
//   path->Destroy();

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class Space;
class Volume;
class VolumePortal;

struct Waypoint3D {
  VolumePortal* portal;
  /// Where the route crosses the portal.
  Vec3 point;
  /// 1: the crossing enters the portal's side-A volume; 0: side B.
  int32_t side;
  /// The point as the search found it.
  Vec3 nodePoint;
  /// 1: the point was pushed in from the portal's rim.
  uint8_t adjusted;
};

class Path3D final : public MemoryObject {
 public:
  Path3D(Space* owner, const uint32_t* callerMask, Volume* goal, const Vec3& goalAt);

  /// Removes the path from its planner's registry and frees it.
  void Destroy();
  /// Pulls the waypoints from `first` on tight (at most 8 passes, until a pass gains less
  /// than 1 %); the remaining length.
  float Tighten(const Vec3& position, int32_t first);
  /// Re-places waypoint `index` between the position and the point after it.
  void AdjustWaypoint(const Vec3& position, int32_t index);
  /// From the position through the waypoints from `first` to the goal point.
  float GetRemainingLength(const Vec3& position, int32_t first) const;
  /// The volume waypoint `index` enters.
  Volume* EnteredVolume(int32_t index) const;
  int32_t WaypointCount() const { return waypoints.Count(); }

  Space* space;
  /// The caller's mask, kept alive by the caller: volumes sharing no bit with it are not entered.
  const uint32_t* mask;
  Array<Waypoint3D> waypoints;
  Volume* goalVolume;
  Vec3 goalPoint;
  uint8_t valid = 1;

 private:
  void Place(int32_t index, const Vec3& before, const Vec3& after);
};

}  // namespace bfx
