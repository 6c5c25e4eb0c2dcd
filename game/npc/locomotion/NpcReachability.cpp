// The checks an NPC's actions make before they move: whether its pace is within the speed
// limit, whether a target can be reached on foot over the navigation, and whether a point
// can be reached in flight.

#include <algorithm>
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/CharacterNavArea.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/locomotion/NpcFlightVolumes.h"

namespace {

/// Added to the mover's radius for how far aside of its area a target may stand.
constexpr float kTargetReachMargin = 75.0f;
/// The search radius of the nearest-point query behind the distance to the mesh.
constexpr float kNavMeshSearchRadius = 50.0f;
/// A flight volume serves a point within this distance of it.
constexpr float kFlightVolumeReach = 200.0f;
constexpr float kFlightVolumeReachSquared = kFlightVolumeReach * kFlightVolumeReach;

}  // namespace

bool NpcComponent::IsBelowSpeedLimit() const {
  if (locomotion.paceCheck && focus && !assaultMode && !locomotion.markedPace) return false;
  const float limit = npcData->speedLimit;
  if (locomotion.slowWalk || !(limit >= 0.0f) || locomotion.mover == nullptr) return true;
  return locomotion.mover->GetVelocity().LengthSquared() <= limit * limit;
}

bool NpcComponent::IsTargetUnreachable(zyn::Instance* target, float extraRadius, bool straightOnly) const {
  if (locomotion.mover == nullptr || target == nullptr) return false;
  zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
  bfx::AreaHandle targetArea;
  zyn::GetCharacterNavArea(&targetArea, target, static_cast<uint32_t>(navLayer));
  bfx::AreaFilter filter;
  filter.blockMask = 0xFFFF;
  filter.allowedFlags = UINT32_MAX;
  filter.linkKinds = UINT32_MAX;
  FillAreaFilter(&filter, false);
  bfx::AreaHandle moverArea;
  locomotion.mover->GetCurrentArea(&moverArea);
  const zyn::Vector3& goal = target->position;

  if (straightOnly) return !nav.CanWalkStraight(instance->position, moverArea, goal, targetArea, filter);
  if (!nav.AreasConnected(moverArea, targetArea, filter)) return true;
  const zyn::Vector3 closest = nav.ClosestPoint(targetArea, goal);
  if (std::abs(goal.z - closest.z) > npcData->verticalTolerance) return true;
  const zyn::Vector3 normal = nav.Normal(targetArea);
  zyn::Vector3 aside = {goal.x - closest.x, goal.y - closest.y, goal.z - closest.z, 0.0f};
  const float along = zyn::Dot3(aside, normal);
  aside = {aside.x - along * normal.x, aside.y - along * normal.y, aside.z - along * normal.z, 0.0f};
  const float radius = locomotion.settings != nullptr ? locomotion.settings->radius : 0.0f;
  const float reach = std::max(extraRadius, radius + kTargetReachMargin);
  return aside.LengthSquared() > reach * reach;
}

bool NpcComponent::CanFlyNear(const zyn::Vector3& point, zyn::NavVolume* outVolume) const {
  if (!locomotion.canFly) return false;
  zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
  const zyn::NavVolume volume = nav.FindClosestVolume(point, NpcFlightVolumeMask());
  if (!volume.IsValid()) return false;
  const zyn::Vector3 closest = nav.ClampToVolume(volume, point);
  const zyn::Vector3 off = {closest.x - point.x, closest.y - point.y, closest.z - point.z, 0.0f};
  if (off.LengthSquared() > kFlightVolumeReachSquared) return false;
  if (outVolume != nullptr) *outVolume = volume;
  return true;
}

bool NpcComponent::CanFlyBetween(const zyn::Vector3& a, const zyn::Vector3& b) const {
  zyn::NavVolume start;
  if (!CanFlyNear(a, &start)) return false;
  zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
  const zyn::NavVolume end = nav.FindClosestVolumeInIsland(start, b, NpcFlightVolumeMask());
  if (!end.IsValid()) return false;
  const zyn::Vector3 closest = nav.ClampToVolume(end, b);
  const zyn::Vector3 off = {closest.x - b.x, closest.y - b.y, closest.z - b.z, 0.0f};
  return off.LengthSquared() < kFlightVolumeReachSquared;
}

uint32_t& NpcFlightVolumeMask() {
  static uint32_t mask = UINT32_MAX;  // main thread only
  return mask;
}

zyn::Vector3 NpcComponent::FindNearestReachablePoint(const zyn::Vector3& point, float radius) const {
  zyn::Vector3 nearest = point;
  if (!zyn::GetNavigationQueries().NearestNavigablePoint(point, static_cast<uint32_t>(navLayer), radius, &nearest))
    return point;
  return nearest;
}

float NpcComponent::DistanceToNavMeshSquared(const zyn::Vector3& point) const {
  return zyn::DistanceSquared3(point, FindNearestReachablePoint(point, kNavMeshSearchRadius));
}
