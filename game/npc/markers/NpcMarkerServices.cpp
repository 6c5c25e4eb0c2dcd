// The level markers an NPC holds, resolved on every use.

#include "game/npc/NpcComponent.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/NpcSquads.h"

zyn::UsableObject* NpcComponent::GetUsedObject() const {
  return markers.usingObject ? zyn::ResolveUsableObject(markers.usedObject) : nullptr;
}

zyn::UsableObject* NpcComponent::GetUsableObjectB() const { return zyn::ResolveUsableObject(markers.usableObjectB); }

zyn::UsableObject* NpcComponent::GetUsableObjectC() const { return zyn::ResolveUsableObject(markers.usableObjectC); }

zyn::UnitMarkerRef NpcComponent::GetHeldUsable() const {
  return markers.holdingUsable ? markers.heldUsable : zyn::UnitMarkerRef{};
}

void NpcComponent::ClearHeldUsable() {
  markers.heldUsable = {};
  markers.holdingUsable = false;
}

void NpcComponent::ResetHeldUsable() {
  ClearHeldUsable();
  markers.heldUsableNext = false;
}

int32_t NpcComponent::NextWaypointIndex(int32_t index, const zyn::WaypointSet* set) {
  if (index < 0) index = markers.waypointIndex;
  if (markers.pendingWaypointIndex >= 0 && markers.pendingWaypointIndex != index) return markers.pendingWaypointIndex;
  if (set == nullptr) set = zyn::ResolveWaypointSet(markers.waypointSet);
  if (set == nullptr) return -1;
  const int32_t count = set->points.Get() != nullptr ? static_cast<int32_t>(set->pointCount) : 0;
  int32_t next = -1;
  if (set->mode == zyn::kWaypointsLoop) {
    next = count > 0 ? (index + 1) % count : -1;
  } else if (set->mode == zyn::kWaypointsOnce) {
    next = index + 1 < count ? index + 1 : -1;
  }
  markers.pendingWaypointIndex = next;
  return next;
}

bool NpcComponent::WaypointAllowsRun(bool checkMode, bool ownSetOnly) const {
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(markers.waypointSet);
  int32_t i = markers.waypointIndex;
  zyn::Instance* squad = set == nullptr && !ownSetOnly ? GetSquadInstance() : nullptr;
  zyn::UnitMarkerRef squadSet;
  if (squad != nullptr && GetNpcSquads().Waypoints(*squad, &squadSet, &i)) set = zyn::ResolveWaypointSet(squadSet);
  if (set == nullptr) return false;
  if (!checkMode) return true;
  constexpr int8_t kRunMode = 1;
  int8_t mode = set->mode;
  if (i >= 0 && static_cast<uint32_t>(i) < set->pointCount && set->points.Get() != nullptr &&
      set->points.Get()[i].modeOverride != zyn::WaypointPoint::kUseSetMode)
    mode = set->points.Get()[i].modeOverride;
  return mode <= kRunMode;
}

void NpcComponent::SetWaypointIndex(int32_t index) {
  markers.waypointIndex = index;
  markers.pendingWaypointIndex = -1;
}

void NpcComponent::ClearWaypointSet() {
  SetWaypointIndex(-1);
  markers.waypointSet = {};
  markers.followWaypoints = false;
  markers.waypointsRun = false;
}
