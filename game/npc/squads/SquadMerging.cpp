// A squad grown small hands its members to a nearby squad that takes them, or disbands.
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/components/KillUnlessQueued.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadScript.h"
#include "game/npc/squads/SquadDataRecord.h"

namespace {

// Least time between two searches for a partner by one squad, whether or not the search finds one.
constexpr uint32_t kMergeCheckMs = 750;
// A partner lies within this of the squad object, and within reach of every member: its
// object within this of the navigable ground of the member's layer.
constexpr float kMergeRangeSquared = 9000000.0f;
constexpr float kMergeReach = 250.0f;
constexpr float kMergeReachSquared = kMergeReach * kMergeReach;

// An instance without an object component counts as family 0, so two such instances match each
// other.
uint32_t FamilyOf(const zyn::Instance* instance) {
  const zyn::ObjectComponent* object = zyn::GetObjectComponent(instance);
  return object != nullptr ? object->familyId : 0;
}

// Whether every member can reach the squad object `candidate`.
bool MembersReach(const Squad& squad, const zyn::Instance& candidate) {
  // Stops at the first member that fails; entries without an NPC component don't hold the merge
  // back.
  for (int32_t i = 0; i < squad.memberCount; ++i) {
    const NpcComponent* npc = squad.MemberNpcAt(i);
    if (npc == nullptr) continue;
    zyn::Vector3 nearest = {};
    if (!zyn::GetNavigationQueries().NearestNavigablePoint(candidate.position, static_cast<uint32_t>(npc->navLayer),
                                                           kMergeReach, &nearest) ||
        population::DistanceSquared(nearest, candidate.position) > kMergeReachSquared)
      return false;
  }
  return true;
}

}  // namespace

// Setting disbanded also takes the squad out of merging both ways: TryMerge and CanAcceptMembers
// refuse from then on.
void Squad::RequestDespawn() {
  disbanded = true;
  for (int32_t i = 0; i < memberCount; ++i)
    if (NpcComponent* npc = MemberNpcAt(i)) npc->RequestDespawn(false);
}

// Asked of the receiving squad by the one that wants to merge away, with that squad's size and one
// of its members standing for all.
bool Squad::CanAcceptMembers(int32_t count, const zyn::Instance* firstMember) const {
  if (emptyAndClosed || disbanded || data_ == nullptr || memberCount == 0) return false;
  if ((data_->mergeFlags & SquadDataRecord::kAcceptsMerges) == 0) return false;
  // A full fit is allowed: with a limit of 8 and 5 members here, 3 more are taken and 4 are
  // refused.
  if (settings_.Byte(squad_settings::kMostMembers) < count + memberCount) return false;
  const NpcComponent* incoming = GetInstanceNpcComponent(firstMember);
  if ((data_->mergeFlags & SquadDataRecord::kSameIntroMerge) != 0 &&
      (firstMember == nullptr || firstMember->handle.uniqueId != static_cast<uint32_t>(introId)))
    return false;
  const NpcComponent* own = NearestMemberNpc(false);
  // Without an NPC component on both sides there is nothing to compare, and the merge is allowed.
  if (own == nullptr || incoming == nullptr) return true;
  return FamilyOf(own->instance) == FamilyOf(firstMember) && own->spawnGroupId == incoming->spawnGroupId;
}

// True means the members have moved and the owner has been handed to KillUnlessQueued. Disbanding
// and closing an empty squad both return false.
bool Squad::TryMerge() {
  // With spawns still outstanding, a low member count doesn't yet mean the squad has shrunk.
  if (emptyAndClosed || disbanded || toSpawn > 0 || pendingCount > 0) return false;
  if (memberCount == 0) {
    emptyAndClosed = true;
    return false;
  }
  if (memberCount <= settings_.Byte(squad_settings::kDisbandSize)) {
    RequestDespawn();
    ++GetPopulationCounts().squadDisbands;
    return false;
  }
  if (data_ == nullptr || (data_->mergeFlags & SquadDataRecord::kMergesAway) == 0 ||
      memberCount >= settings_.Byte(squad_settings::kMergeSize))
    return false;
  const uint32_t now = NpcNow();
  // The signed difference keeps working when the 32-bit clock wraps: now 5 against a due time of
  // 0xFFFFFFF0 gives 21, so the check is due.
  if (static_cast<int32_t>(now - nextMergeCheck) < 0) return false;
  nextMergeCheck = now + kMergeCheckMs;
  const NpcComponent* first = NearestMemberNpc(false);
  if (first == nullptr) return false;
  const int32_t key = settings_.Int(squad_settings::kMergeKey);
  BattleConductor& conductor = BattleConductor::Get();
  for (uint32_t i = 0; i < conductor.SquadCount(); ++i) {
    zyn::Instance* candidateObject = conductor.GetSquadInstanceAt(i);
    Squad* candidate = GetSquadOfInstance(candidateObject);
    if (candidate == nullptr || candidate == this) continue;
    const int32_t otherKey = candidate->Settings().Int(squad_settings::kMergeKey);
    // A key of 0 on either side matches anything: 0 and 7 may merge, 3 and 7 may not.
    if (key != 0 && otherKey != 0 && key != otherKey) continue;
    if (!candidate->CanAcceptMembers(memberCount, first->instance)) continue;
    if (population::DistanceSquared(candidateObject->position, owner->position) > kMergeRangeSquared) continue;
    // Left for last because it makes a navigation query per member; the tests above it are plain
    // comparisons.
    if (!MembersReach(*this, *candidateObject)) continue;
    // The members move over: each joins the candidate, which takes it from this squad.
    while (memberCount > 0) {
      // Taken from the back, and memberCount is read afresh each round because joining the other
      // squad shrinks this one.
      NpcComponent* npc = MemberNpcAt(memberCount - 1);
      if (npc != nullptr)
        npc->JoinSquad(candidateObject);
      else
        RemoveMemberAt(memberCount - 1);
      // The index is looked up again after the join. A member still listed here is removed, so
      // every round shortens the list and the loop ends.
      if (npc != nullptr && MemberIndex(npc->instance) >= 0) RemoveMemberAt(MemberIndex(npc->instance));
    }
    // The merged squad keeps the later of the two alert times, with 0 standing for none: 5000 here
    // replaces 3000 there, but not 6000.
    if (alertTime != 0 && (candidate->alertTime == 0 || static_cast<int32_t>(alertTime - candidate->alertTime) > 0))
      candidate->alertTime = alertTime;
    // The script is told while the owner has not yet been passed on to be killed.
    GetSquadScript().MergedInto(*owner, *candidateObject);
    zyn::KillUnlessQueued(*owner);
    ++GetPopulationCounts().squadMerges;
    return true;
  }
  return false;
}
