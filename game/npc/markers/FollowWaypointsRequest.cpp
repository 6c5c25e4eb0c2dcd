// The request an NPC makes to walk its waypoint set.
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/targeting/NpcUseRequest.h"

// `out` is written only after every test has passed, so a false return leaves it untouched. The
// call can still have effects: it may drop the waypoint set or send the squad into its fight.
bool NpcComponent::MakeFollowWaypointsRequest(NpcFollowWaypointsRequest* out) {
  if (out == nullptr || npcData == nullptr || locomotion.mover == nullptr) return false;
  if ((npcData->hitFlags & NpcData::kNeverFollowsWaypoints) != 0 || locomotion.sync.waypointsHeld) return false;
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(markers.waypointSet);
  if (set == nullptr) return false;
  // A set barred in this mode is given up altogether, not just skipped for now.
  if ((set->flags & zyn::WaypointSet::kNotInModeOne) != 0 && (modeByte & kModeBit1) != 0) {
    ClearWaypointSet();
    return false;
  }
  if (!zyn::WaypointModeBelow2(set, markers.waypointIndex)) return false;
  // Asked only once the waypoint set has proved usable, because TryEngage acts as well as answers.
  zyn::Instance* squad = GetSquadInstance();
  // A squad going into its fight takes the NPC along instead.
  if (squad != nullptr && GetNpcSquads().TryEngage(*squad, nullptr)) return false;
  if (!PassesRequestTest()) return false;
  // A negative index means there is no waypoint to walk to.
  if ((markers.waypointFlags & NpcMarkerRefs::kFollowWaypoints) == 0 || markers.waypointIndex < 0) return false;
  *out = {};
  out->set = markers.waypointSet;
  out->index = markers.waypointIndex;
  out->speed = markers.waypointSpeed;
  out->loop = (markers.waypointFlags & NpcMarkerRefs::kLoopWaypoints) != 0;
  return true;
}
