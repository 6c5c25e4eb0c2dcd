// The native goal checks of a patrol: following the NPC's waypoint set, and following it on
// from a low-level stop.
#include <cstdint>

#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/NpcSquads.h"

bool FollowPatrol(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || !FreeToMove(*npc, false)) return false;
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(npc->markers.waypointSet);
  if (set == nullptr) return false;
  if ((set->flags & zyn::WaypointSet::kNotInModeOne) != 0 && npc->highAlert) {
    npc->ClearWaypointSet();
    return false;
  }
  if (!zyn::WaypointModeBelow2(set, npc->markers.waypointIndex)) {
    // A point that asks for calm holds only while the squad stays out of its fight.
    zyn::Instance* squad = npc->GetSquadInstance();
    if (squad != nullptr && GetNpcSquads().TryEngage(*squad, nullptr)) return false;
    if (!IsCarefree(*npc)) return false;
  }
  if ((npc->markers.waypointFlags & NpcMarkerRefs::kFollowWaypoints) == 0 || npc->markers.waypointIndex < 0) return false;
  GOAP::WaypointRequirement& filled = GOAP::WaypointRequirementOf(goal);
  filled.Reset();
  filled.waypointUnit = npc->markers.waypointSet.unitId;
  filled.waypointSet = npc->markers.waypointSet.index;
  filled.waypointIndex = npc->markers.waypointIndex;
  // The set's speed value is the walk's arrival word; its loop bit asks the walk to run.
  filled.arrivalKind = static_cast<int32_t>(npc->markers.waypointSpeed);
  filled.run = (npc->markers.waypointFlags & NpcMarkerRefs::kLoopWaypoints) != 0 ? 1 : 0;
  return true;
}

bool FollowPatrolAtStop(GoapAgent& agent, GoapActionParams& goal) {
  const NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || HasExclusiveRequest(*npc) || !npc->IsAtLowLevelPoint()) return false;
  return FollowPatrol(agent, goal);
}
