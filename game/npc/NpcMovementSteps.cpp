// An NPC's movement steps over the navigation middleware: its mover, the planner's areas and
// routes on the NPC's layer, its patrol path and its locomotion's corrections and probes.
#include "game/npc/NpcMovementSteps.h"

#include "engine/instance/Instance.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/locomotion/NpcCorrectionLog.h"
#include "game/npc/locomotion/NpcGroundProbes.h"
#include "game/npc/locomotion/NpcLocomotion.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/markers/WaypointServices.h"

namespace {

/// A point is projected onto an area within this height of it, so a point on a floor above
/// or below does not count as on the graph here.
constexpr float kProjectionSearchHeight = 50.0f;
/// The stop request that stops the mover plainly.
constexpr uint8_t kPlainStop = 0;

/// The area under the NPC's mover, else the area at its instance.
bfx::AreaHandle NpcArea(const NpcComponent& npc) {
  bfx::AreaHandle area;
  if (npc.locomotion.mover != nullptr) npc.locomotion.mover->GetCurrentArea(&area);
  if (!area.IsValid())
    zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, npc.instance->position, npc.QueryLayer(), kNpcAreaSearchRange);
  return area;
}

}  // namespace

bool NavigationNpcMovementSteps::CreateMover(NpcComponent& npc) { return npc.CreateMover(); }

bool NavigationNpcMovementSteps::IsMoverOnGraph(NpcComponent& npc) {
  if (npc.locomotion.mover == nullptr) return false;
  bfx::AreaHandle area;
  npc.locomotion.mover->GetCurrentArea(&area);
  return area.IsValid();
}

void NavigationNpcMovementSteps::StartMover(NpcComponent& npc) {
  if (npc.locomotion.mover != nullptr) npc.SetMoverEnabled(true);
}

void NavigationNpcMovementSteps::StopMover(NpcComponent& npc) {
  zyn::NavMover* mover = npc.locomotion.mover.get();
  if (mover == nullptr) return;
  mover->SetPaused(true);
  mover->RequestStop(kPlainStop);
}

void NavigationNpcMovementSteps::ReanchorMover(NpcComponent& npc, const zyn::Vector3& position) {
  zyn::NavMover* mover = npc.locomotion.mover.get();
  if (mover == nullptr || npc.instance == nullptr) return;
  bfx::AreaHandle area;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, position, npc.QueryLayer(), kNpcAreaSearchRange);
  if (!area.IsValid()) return;  // no graph there yet: the mover stays, and is tried again later
  const zyn::Vector3 placed = zyn::GetNavigationQueries().ClosestPoint(area, position);
  mover->Teleport(placed, GetInstanceForward(*npc.instance), GetInstanceUp(*npc.instance), zyn::Vector3{}, area);
  if (npc.locomotion.pathFollower != nullptr) npc.locomotion.pathFollower->Teleport(placed);
  // The body follows its mover onto the graph; the drift check measures from where it stood.
  npc.locomotion.lastSyncPosition = position;
  npc.locomotion.offMesh = false;
}

// The body parts and the animation handlers are the animation's to set; the navigation has
// nothing to add to the locomotion's own birth.
void NavigationNpcMovementSteps::InitLocomotion(NpcComponent&) {}

void NavigationNpcMovementSteps::CorrectPositionToMover(NpcComponent& npc) {
  if (npc.locomotion.mover == nullptr || npc.instance == nullptr) return;
  npc.CorrectPosition(npc.locomotion.mover->GetPosition(), kNpcSourceMover, "correct position to mover");
}

void NavigationNpcMovementSteps::OrientLocomotionToSurface(NpcComponent& npc) {
  // The surface's tilt is the mover's: without one (or its settings) the body stays upright.
  if (npc.locomotion.mover != nullptr && npc.locomotion.settings != nullptr) npc.OrientToSurface();
}

bool NavigationNpcMovementSteps::StandsOnGroundPoint(NpcComponent& npc, zyn::Vector3* point) {
  if (npc.instance == nullptr || npc.npcData == nullptr) return false;
  NpcGroundHit hit;
  if (!GetNpcGroundProbes().Probe(*npc.instance, npc.npcData->groundProbe, false, &hit)) return false;
  *point = hit.point;
  return true;
}

bool NavigationNpcMovementSteps::IsMoverNearGoal(NpcComponent& npc, float distance) {
  const zyn::NavMover* mover = npc.locomotion.mover.get();
  zyn::Vector3 goal;
  if (mover == nullptr || !mover->GetGoal(&goal)) return false;
  const zyn::Vector3 at = mover->GetPosition();
  const float dx = goal.x - at.x, dy = goal.y - at.y, dz = goal.z - at.z;
  return dx * dx + dy * dy + dz * dz < distance * distance;
}

float NavigationNpcMovementSteps::PathCost(NpcComponent& npc, const zyn::Vector3& point) {
  if (npc.instance == nullptr) return kNoPath;
  const bfx::AreaHandle from = NpcArea(npc);
  bfx::AreaHandle to;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&to, point, npc.QueryLayer(), kNpcAreaSearchRange);
  if (!from.IsValid() || !to.IsValid()) return kNoPath;
  zyn::NavRoute route;
  if (!zyn::GetNavigationQueries().FindRoute(&route, from, npc.instance->position, to, point, npc.QueryFilter()))
    return kNoPath;
  return route.length;
}

bool NavigationNpcMovementSteps::HasArrived(NpcComponent& npc) {
  return npc.moveRequests[0].state == NpcMoveRequest::kActive && npc.IsMoveFinished();
}

bool NavigationNpcMovementSteps::NextPathCorner(NpcComponent& npc, zyn::Vector3* corner) {
  const zyn::NavMover* mover = npc.locomotion.mover.get();
  if (mover == nullptr || !npc.moverRunning || !mover->IsActive()) return false;
  return mover->GetCorners(corner, 1) > 0;
}

bool NavigationNpcMovementSteps::PatrolPoint(NpcComponent& npc, zyn::Vector3* point) {
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(npc.markers.waypointSet);
  const int32_t index = npc.markers.waypointIndex;
  if (set == nullptr || set->points.Get() == nullptr || index < 0 || static_cast<uint32_t>(index) >= set->pointCount)
    return false;
  *point = zyn::WaypointSetPoint(*set, index);
  return true;
}

bool NavigationNpcMovementSteps::ProjectOntoGraph(NpcComponent& npc, const zyn::Vector3& point, zyn::Vector3* out) {
  bfx::AreaHandle area;
  zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, point, npc.QueryLayer(), kProjectionSearchHeight);
  if (!area.IsValid()) return false;
  *out = zyn::GetNavigationQueries().ClosestPoint(area, point);
  return true;
}

bool NavigationNpcMovementSteps::DesiredMoveSpeed(NpcComponent& npc, float* speed) {
  const zyn::NavMover* mover = npc.locomotion.mover.get();
  if (mover == nullptr) return false;
  const float desired = mover->GetDesiredSpeed();
  *speed = desired > 0.0f ? desired : mover->GetReferenceSpeed();  // not positive: the tuning's own
  return true;
}
