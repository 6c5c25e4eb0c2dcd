// Natives of "squadbase": the squad (family 44) behind the script object's instance.
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/script/PopulationNativeValues.h"
#include "game/npc/script/PopulationNatives.h"
#include "game/npc/squads/Squad.h"

namespace {

// The mode and start node of a waypoint set given without them.
constexpr int32_t kScriptWaypointMode = 2;
constexpr int32_t kScriptStartNode = 0;

// Natives here look up their squad through this and test the result for null, so a call on an
// object without a squad changes nothing, or stores false, 0 or a null object.
Squad* SquadOf(void* self) { return GetSquadIfSquadInstance(zyn::BoundInstance(self)); }

// Shared body of the three natives that set a route. The set value is always argument word 0; when
// it does not convert, the squad keeps the set it has.
void FollowSet(void* self, uint32_t n, const uint32_t* a, int32_t mode, int32_t start) {
  Squad* squad = SquadOf(self);
  zyn::UnitMarkerRef set;
  if (squad != nullptr && WaypointSetOfValue(zyn::WordArgument(n, a, 0), &set)) squad->SetWaypointSet(set, mode, start);
}

void FollowSetFromStart(void* self, uint32_t n, const uint32_t* a, void*) {
  FollowSet(self, n, a, kScriptWaypointMode, kScriptStartNode);
}
// Word 1 is the start node here, and the mode stays kScriptWaypointMode.
void FollowSetFromNode(void* self, uint32_t n, const uint32_t* a, void*) {
  FollowSet(self, n, a, kScriptWaypointMode, zyn::IntArgument(n, a, 1));
}
// Word 1 is the mode here and the start node moves to word 2, unlike in FollowSetFromNode.
void FollowSetInMode(void* self, uint32_t n, const uint32_t* a, void*) {
  FollowSet(self, n, a, zyn::IntArgument(n, a, 1), zyn::IntArgument(n, a, 2));
}

// A value that is no waypoint set answers false, even for a squad that follows nothing; only a
// converted value reaches the comparison.
void FollowsSet(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Squad* squad = SquadOf(self);
  zyn::UnitMarkerRef set;
  if (squad == nullptr || !WaypointSetOfValue(zyn::WordArgument(n, a, 0), &set)) {
    zyn::StoreBoolResult(result, false);
    return;
  }
  // A squad that follows no set matches the empty set value.
  const bool following = zyn::ResolveWaypointSet(squad->waypointSet) != nullptr;
  // With the squad on unit 5, index 2, the value {5, 2} gives true and {5, 3} gives false. If the
  // squad's reference does not resolve, it counts as following nothing, so a value with index -1
  // gives true and {5, 2} gives false.
  const bool same = following ? set.unitId == squad->waypointSet.unitId && set.index == squad->waypointSet.index
                              : set.index < 0;
  zyn::StoreBoolResult(result, same);
}

// A null object is ignored and does not clear the target; LetObjectGo is the native that empties
// it.
void LockOnTarget(void* self, uint32_t n, const uint32_t* a, void*) {
  Squad* squad = SquadOf(self);
  zyn::Instance* target = zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, 0));
  if (squad != nullptr && target != nullptr) squad->SetTarget(target, true);
}

// The squad keeps to the object without fighting it: its target is named, attacks suspended.
void KeepToObject(void* self, uint32_t n, const uint32_t* a, void*) {
  Squad* squad = SquadOf(self);
  zyn::Instance* object = zyn::InstanceOfObjectWord(zyn::WordArgument(n, a, 0));
  if (squad == nullptr || object == nullptr) return;
  // The object's handle goes straight into the field after this call, so it never passes through
  // SetTarget as a target to lock on, which is what LockOnTarget does. Both arguments are checked
  // first, so a bad object leaves the current target alone.
  squad->SetTarget(nullptr, false);
  squad->target = object->handle;
  squad->attacksSuspended = true;
}

// Resets the two fields that KeepToObject sets. It does not check that KeepToObject came first:
// whatever handle the target field holds is dropped.
void LetObjectGo(void* self, uint32_t, const uint32_t*, void*) {
  if (Squad* squad = SquadOf(self)) {
    squad->attacksSuspended = false;
    squad->target = {0, 0};
  }
}

// One body serves two rows of the table, with the value fixed at compile time: 18 stores false and
// 19 stores true.
template <bool spares>
void SparePlayers(void* self, uint32_t, const uint32_t*, void*) {
  if (Squad* squad = SquadOf(self)) squad->sparesPlayers = spares;
}

// The rows run the other way round from SparePlayers: 21 stores true and 22 stores false.
template <bool engages>
void EngageOnSight(void* self, uint32_t, const uint32_t*, void*) {
  if (Squad* squad = SquadOf(self)) squad->engagesOnSight = engages;
}

// The point is handed over only when the value converts, so a bad argument leaves the squad's
// present hold point as it is.
void GatherAt(void* self, uint32_t n, const uint32_t* a, void*) {
  Squad* squad = SquadOf(self);
  SquadHoldPoint point;
  if (squad != nullptr && GatherPointOfValue(zyn::WordArgument(n, a, 0), &point)) squad->TakeHoldPoint(point);
}

// Sends the squad on from a node of the set it follows; every NPC member is told once.
void GoToNode(void* self, uint32_t n, const uint32_t* a, void*) {
  Squad* squad = SquadOf(self);
  int32_t unitId = -1, index = -1;
  if (squad == nullptr || !WaypointNodeOfValue(zyn::WordArgument(n, a, 0), &unitId, &index)) return;
  const zyn::WaypointSet* set = zyn::ResolveWaypointSet(squad->waypointSet);
  // The node must belong to the unit of the set being followed and lie within that set. With 4
  // points, indices 0 to 3 pass, while 4 and -1 are refused and the squad's route state stays
  // unchanged.
  if (set == nullptr || unitId != squad->waypointSet.unitId || index < 0 || static_cast<uint32_t>(index) >= set->pointCount)
    return;
  // The new node is stored and the pending destination dropped before ReturnToRoute and the
  // members' RaiseOnce, so both run with the new route state in place.
  squad->waypointIndex = index;
  squad->destinationPending = false;
  squad->ReturnToRoute();
  for (int32_t i = 0; i < squad->memberCount; ++i)
    if (NpcComponent* npc = squad->MemberNpcAt(i)) npc->RaiseOnce(false);
}

// The answer 0 stands for an empty squad as well as for no squad.
void MemberCount(void* self, uint32_t, const uint32_t*, void* result) {
  const Squad* squad = SquadOf(self);
  zyn::StoreIntResult(result, squad != nullptr ? squad->memberCount : 0);
}

void MembersLost(void* self, uint32_t, const uint32_t*, void* result) {
  const Squad* squad = SquadOf(self);
  zyn::StoreIntResult(result, squad != nullptr ? squad->membersLost : 0);
}

// MemberNpcAt can give null, which reaches the script as a null object. A script that walks the
// indices up to MemberCount must therefore be ready for one.
void Member(void* self, uint32_t n, const uint32_t* a, void* result) {
  const Squad* squad = SquadOf(self);
  const NpcComponent* npc = squad != nullptr ? squad->MemberNpcAt(zyn::IntArgument(n, a, 0)) : nullptr;
  StoreInstanceObject(result, npc != nullptr ? npc->instance : nullptr);
}

// Each row pairs a native's number with its function; the numbers run from 11 to 26 without a gap
// or a repeat.
constexpr zyn::BuiltNative kSquadNatives[] = {
    {11, &FollowSetFromStart},   {12, &FollowSetFromNode},   {13, &FollowSetInMode}, {14, &FollowsSet},
    {15, &LockOnTarget},         {16, &KeepToObject},        {17, &LetObjectGo},     {18, &SparePlayers<false>},
    {19, &SparePlayers<true>},   {20, &GatherAt},            {21, &EngageOnSight<true>},
    {22, &EngageOnSight<false>}, {23, &GoToNode},            {24, &MemberCount},     {25, &MembersLost},
    {26, &Member},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run.
std::span<const zyn::BuiltNative> SquadNatives() { return kSquadNatives; }
