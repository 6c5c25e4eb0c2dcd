// The level markers an NPC holds, resolved on every use.

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/threat/NpcPlanning.h"

namespace {

/// An intro id of 0 names no instance.
constexpr uint32_t kNoIntroId = 0;
/// The speed value of a set walked without one of its own.
constexpr float kDefaultWaypointSpeed = 2.0f;
// The reason text SetWaypointSet hands to the planner with its replan request.
constexpr const char* kNewWaypointSetReason = "New WaypointSet";

zyn::Instance* InstanceOfIntroId(uint32_t introId) {
  return introId != kNoIntroId ? zyn::FindInstanceByIntroID(introId) : nullptr;
}

/// Point `index` of the set, null outside its points.
const zyn::WaypointPoint* PointOf(const zyn::WaypointSet* set, int32_t index) {
  // Index -1, which stands for no current point, ends here as null, so callers can pass
  // markers.waypointIndex without checking it first.
  if (set == nullptr || set->points.Get() == nullptr || index < 0 || static_cast<uint32_t>(index) >= set->pointCount)
    return nullptr;
  return &set->points.Get()[index];
}

// `invert` is handed on to each assignment: SetWaypointIndex passes true for the point being left
// and false for the one being entered. A null point does nothing, so moving from or to index -1 is
// allowed.
void ApplyPointAssignments(const zyn::WaypointPoint* point, const zyn::Instance* instance, bool invert) {
  if (point == nullptr || point->assignments.Get() == nullptr) return;
  for (uint32_t i = 0; i < point->assignmentCount; ++i)
    zyn::ApplyStoredVariableAssignment(point->assignments.Get()[i], instance, invert);
}

}  // namespace

// The in-use flag decides, not the reference: whatever usedObject still holds is ignored while the
// flag is clear.
zyn::UsableObject* NpcComponent::GetUsedObject() const {
  return markers.usingObject ? zyn::ResolveUsableObject(markers.usedObject) : nullptr;
}

zyn::UsableObject* NpcComponent::GetUsableObjectB() const { return zyn::ResolveUsableObject(markers.usableObjectB); }

zyn::UsableObject* NpcComponent::GetUsableObjectC() const { return zyn::ResolveUsableObject(markers.usableObjectC); }

zyn::UnitMarkerRef NpcComponent::GetHeldUsable() const {
  return markers.holdingUsable ? markers.heldUsable : zyn::UnitMarkerRef{};
}

// Leaves heldUsableNext as it is; ResetHeldUsable is the call that drops that flag as well.
void NpcComponent::ClearHeldUsable() {
  markers.heldUsable = {};
  markers.holdingUsable = false;
}

void NpcComponent::ResetHeldUsable() {
  ClearHeldUsable();
  markers.heldUsableNext = false;
}

// A negative `index` stands for the current point. The answer is kept in pendingWaypointIndex, so
// repeated calls agree until SetWaypointIndex clears it.
int32_t NpcComponent::NextWaypointIndex(int32_t index, const zyn::WaypointSet* set) {
  if (index < 0) index = markers.waypointIndex;
  // A pending point equal to `index` is the one being asked from, so the call goes on to compute
  // its successor. With 3 pending, a call for point 2 returns 3, while a call for point 3 replaces
  // the pending value.
  if (markers.pendingWaypointIndex >= 0 && markers.pendingWaypointIndex != index) return markers.pendingWaypointIndex;
  if (set == nullptr) set = zyn::ResolveWaypointSet(markers.waypointSet);
  if (set == nullptr) return -1;
  const int32_t count = set->points.Get() != nullptr ? static_cast<int32_t>(set->pointCount) : 0;
  int32_t next = -1;
  if (set->mode == zyn::kWaypointsLoop) {
    // With 4 points, index 3 gives (3 + 1) % 4 = 0. The count test keeps an empty set from
    // dividing by zero.
    next = count > 0 ? (index + 1) % count : -1;
  } else if (set->mode == zyn::kWaypointsOnce) {
    // With 4 points, index 2 gives 3 and index 3 gives -1. A mode that is neither of the two also
    // ends with -1.
    next = index + 1 < count ? index + 1 : -1;
  }
  markers.pendingWaypointIndex = next;
  return next;
}

// The squad's set is asked for only when the NPC's own does not resolve and `ownSetOnly` is false.
// Waypoints then fills in the set and the index together, so `i` belongs to the set that is
// examined.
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
  // The current point's own mode wins over the set's unless it is kUseSetMode. With index -1 the
  // set's mode decides alone.
  if (i >= 0 && static_cast<uint32_t>(i) < set->pointCount && set->points.Get() != nullptr &&
      set->points.Get()[i].modeOverride != zyn::WaypointPoint::kUseSetMode)
    mode = set->points.Get()[i].modeOverride;
  return mode <= kRunMode;
}

// Falls back to the squad whenever the NPC has no valid current point, even if its own set
// resolves; WaypointAllowsRun falls back only when the set itself is absent.
bool NpcComponent::IsAtLowLevelPoint() const {
  const zyn::WaypointPoint* point = PointOf(zyn::ResolveWaypointSet(markers.waypointSet), markers.waypointIndex);
  zyn::Instance* squad = point == nullptr ? GetSquadInstance() : nullptr;
  zyn::UnitMarkerRef squadSet;
  int32_t squadIndex = -1;
  if (squad != nullptr && GetNpcSquads().Waypoints(*squad, &squadSet, &squadIndex))
    point = PointOf(zyn::ResolveWaypointSet(squadSet), squadIndex);
  return point != nullptr && point->level <= zyn::WaypointPoint::kHighestLowLevel;
}

void NpcComponent::SetWaypointIndex(int32_t index) {
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(markers.waypointSet);
  // Has to run before the index is overwritten, since the old index is what finds the point being
  // left.
  ApplyPointAssignments(PointOf(set, markers.waypointIndex), instance, true);
  markers.waypointIndex = index;
  // The pending point was worked out from the old index and no longer applies.
  markers.pendingWaypointIndex = -1;
  ApplyPointAssignments(PointOf(set, index), instance, false);
}

void NpcComponent::ClearWaypointSet() {
  // Comes before the reference is emptied: SetWaypointIndex finds the point being left through
  // markers.waypointSet, and without it the inverted assignments would be skipped.
  SetWaypointIndex(-1);
  markers.waypointSet = {};
  markers.waypointFlags &= static_cast<uint8_t>(~(NpcMarkerRefs::kFollowWaypoints | NpcMarkerRefs::kLoopWaypoints));
}

void NpcComponent::SetWaypointSet(zyn::UnitMarkerRef set, float speed, int32_t index, bool loop, bool follow) {
  // Copied because ClearWaypointSet empties the stored reference, while the replan test at the end
  // compares against it.
  const zyn::UnitMarkerRef old = markers.waypointSet;
  const bool hadSet = zyn::ResolveWaypointSet(old) != nullptr;
  ClearWaypointSet();
  markers.waypointReached = false;
  const zyn::WaypointSet* resolved = zyn::ResolveWaypointSet(set);
  if (resolved != nullptr) {
    markers.waypointSet = set;
    // A negative index asks for the point nearest to the NPC. If none is found it stays negative
    // and no point becomes current.
    if (index < 0) {
      const int32_t nearest = zyn::NearestWaypointPoint(instance->position, *resolved, nullptr);
      if (nearest >= 0) index = nearest;
    }
  }
  // Runs after the new reference is stored, so that the entered point is looked up in the new set.
  SetWaypointIndex(index);
  const float ownSpeed = resolved != nullptr ? resolved->speed : 0.0f;
  // Zero means not given, first for the argument and then for the set: speed 0 with a set speed of
  // 1.5 gives 1.5, and 0 with 0 gives 2.0.
  markers.waypointSpeed = speed != 0.0f ? speed : ownSpeed != 0.0f ? ownSpeed : kDefaultWaypointSpeed;
  markers.waypointHint = -1;
  if (loop) markers.waypointFlags |= NpcMarkerRefs::kLoopWaypoints;
  if (follow) markers.waypointFlags |= NpcMarkerRefs::kFollowWaypoints;
  const bool sameSet = old.unitId == set.unitId && old.index == set.index;
  // Giving the same set again asks for no replan. An NPC that had a set replans for a different
  // one; an NPC that had none replans only if the mode at the chosen point is below 2.
  if (follow && (hadSet ? !sameSet : zyn::WaypointModeBelow2(resolved, index)))
    GetNpcPlanning().RequestReplan(*this, false, kNewWaypointSetReason);
}

zyn::Instance* NpcComponent::RelatedInstance(int32_t kind) const {
  switch (kind) {
    case kRelatedUsedObject:
      return FirstUsedObject();
    case kRelatedNavAttachment: {
      const NpcNavAttachment& attachment = locomotion.navAttachment;
      // The attachment's intro id counts only while one of these two flags is set.
      const bool attached = (attachment.flags & (NpcNavAttachment::kRiding | NpcNavAttachment::kOnLink)) != 0;
      return attached ? InstanceOfIntroId(attachment.introId) : nullptr;
    }
    case kRelatedUseObject: {
      zyn::UnitMarkerRef use;
      NpcNetwork& network = GetNpcNetwork();
      // On a client a replicated use reference takes precedence over the NPC's own markers and
      // counts even while usingObject is false.
      const bool replicated = network.Role() == NpcNetRole::kClient && network.ReplicatedUseReference(*instance, &use);
      if (!replicated && !markers.usingObject) return nullptr;
      const zyn::UsableObject* object = zyn::ResolveUsableObject(replicated ? use : markers.usedObject);
      return object != nullptr ? InstanceOfIntroId(object->attachIntroId) : nullptr;
    }
    case kRelatedWaypoint: {
      const zyn::WaypointPoint* point = PointOf(zyn::ResolveWaypointSet(markers.waypointSet), markers.waypointIndex);
      return point != nullptr ? InstanceOfIntroId(point->introId) : nullptr;
    }
    default:
      return nullptr;
  }
}

// The link runs from the related instance to this NPC; without a related instance it is a default
// one.
NpcRelationLink NpcComponent::RelatedInstanceRelation(int32_t kind) const {
  zyn::Instance* related = RelatedInstance(kind);
  return related != nullptr ? NpcRelationLink{related, instance, kind} : NpcRelationLink{};
}
