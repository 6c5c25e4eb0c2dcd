// The native goal checks that weigh the NPC against others: retaliating, moving with its
// squad, following or supporting an instance through the interaction it offers, despawning,
// fleeing, engaging on sight and investigating what it heard.
#include <cstdint>
#include <cstring>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapGoalWords.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/targeting/NpcTargetingData.h"

namespace {

/// Milliseconds in a second of the tuning.
constexpr float kMsPerSecond = 1000.0f;
/// Interaction kinds of the use and support goals.
constexpr int32_t kUseInteraction = kNpcTurretInteraction;
constexpr int32_t kSupportInteraction = kNpcFollowInteraction;

/// The NPC with its record and instance, or null.
NpcComponent* CheckedNpc(GoapAgent& agent) {
  // Callers use the record and the instance without testing them again, so a check that needs
  // either should start here rather than from AgentNpc.
  NpcComponent* npc = AgentNpc(agent);
  return npc != nullptr && npc->npcData != nullptr && npc->instance != nullptr ? npc : nullptr;
}

}  // namespace

bool IsCarefree(const NpcComponent& npc) { return !npc.threat.IsEnabled() || npc.threat.IsCarefree(); }

// Expects an NPC that has passed CheckedNpc, since the record and the instance position are read
// untested. The goal is written only after the last refusal, so callers can return the result
// directly.
bool InteractionGoalRule(NpcComponent& npc, zyn::Instance& subject, int32_t kind, bool followClose,
                         const zyn::InstanceHandle& second, GoapActionParams& goal) {
  NpcInteractionOffer offer;
  // Find comes first because it fills `offer`, whose user count the squad rule below reads.
  if (!GetNpcInteractionOffers().Find(subject, npc.npcData->battleClassId, kind, &offer) || !IsCarefree(npc))
    return false;
  zyn::Instance* squad = npc.GetSquadInstance();
  // The distance limit binds only a squad member that is not kept close, and only while the
  // subject has at most one user. With two users, or with `followClose` set, the distance is not
  // weighed at all.
  if (squad != nullptr && !followClose && offer.userCount <= 1) {
    // A squad member keeps to its squad: the subject must be near, nearer still while the
    // squad has a target.
    const uint32_t offset = GetNpcSquads().Target(*squad) != nullptr ? kNpcUseRangeEngagedOffset : kNpcUseRangeOffset;
    const float reach = ReadNpcWord<float>(*npc.npcData, offset);
    // Compared in squares, and the limit itself refuses: with a reach of 600, a subject at exactly
    // 600 fails and one at 599 passes.
    if (zyn::DistanceSquared3(npc.instance->position, subject.position) >= reach * reach) return false;
  }
  // The instance fill names the subject and the second instance; the interaction view of the same
  // block then adds the kind, the index and the close flag.
  GOAP::FillInstanceGoal(goal, subject.handle, second);
  GOAP::InteractionGoal& filled = GOAP::InteractionGoalOf(goal);
  filled.kind = kind;
  filled.index = GOAP::InteractionGoal::kNoIndex;
  filled.followClose = followClose ? 1 : 0;
  return true;
}

bool Retaliate(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = CheckedNpc(agent);
  if (npc == nullptr) return false;
  const NpcAttackerSlot* slot = npc->attackers.LatestAttackerSlot();
  // The slot keeps a handle, not a pointer, so an attacker that is gone resolves to null and the
  // check refuses. It does not go back to an earlier attacker.
  zyn::Instance* attacker = slot != nullptr ? zyn::GetInstance(slot->handle) : nullptr;
  if (attacker == nullptr) return false;
  const NpcData& data = *npc->npcData;
  if ((ReadNpcWord<uint32_t>(data, kNpcRetaliateFlagsOffset) & kNpcRetaliateDirectOnly) != 0 && !slot->flag) return false;
  // The record holds seconds and the clock runs in milliseconds: a memory of 4 becomes 4000, so a
  // hit 4000 ms ago still counts and one 4001 ms ago does not.
  const float memoryMs = ReadNpcWord<float>(data, kNpcRetaliateMemoryOffset) * kMsPerSecond;
  if (static_cast<float>(NpcNow() - slot->time) > memoryMs || !npc->IsHostileTo(attacker)) return false;
  const float known = npc->GetTargetInfo(*attacker).distance;
  // Here the target must lie inside the band, bounds included, the reverse of ApproachTarget,
  // which passes only outside its own.
  if (known < ReadNpcWord<float>(data, kNpcRetaliateMinOffset) || known > ReadNpcWord<float>(data, kNpcRetaliateMaxOffset))
    return false;
  GOAP::FillInstanceGoal(goal, attacker->handle, {0, 0});
  return true;
}

bool MoveWithSquad(GoapAgent& agent, GoapActionParams&) {
  const NpcComponent* npc = CheckedNpc(agent);
  return npc != nullptr && !npc->combatFlags.incapacitated && FreeToMove(*npc, true) && IsCarefree(*npc) &&
         npc->GetSquadInstance() != nullptr && (npc->commands.squadFollow || npc->commands.squadFollowRefused);
}

bool FollowInstance(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = CheckedNpc(agent);
  // Tested here because InteractionGoalRule does not look at the cover check.
  if (npc == nullptr || npc->coverCheckActive || npc->coverCheckArmed) return false;
  zyn::Instance* followed = zyn::GetInstance(npc->followHandle);
  return followed != nullptr &&
         InteractionGoalRule(*npc, *followed, kNpcFollowInteraction, npc->followInstanceClose, {0, 0}, goal);
}

bool Despawn(GoapAgent& agent, GoapActionParams&) {
  const NpcComponent* npc = CheckedNpc(agent);
  if (npc == nullptr || HasExclusiveRequest(*npc) || !npc->despawnRequested || npc->commands.speedBoost) return false;
  // IsDespawnable is consulted only for a request that waits; one that does not wait passes
  // without it.
  return !npc->despawnWaits || npc->IsDespawnable();
}

bool Flee(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = CheckedNpc(agent);
  if (npc == nullptr || HasExclusiveRequest(*npc)) return false;
  // Without the speed boost, an NPC at a low-level point that has a waypoint (index 0 or higher)
  // does not flee. The boost lifts this.
  if (!npc->commands.speedBoost && npc->IsAtLowLevelPoint() && npc->markers.waypointIndex >= 0) return false;
  // Passing false leaves the cover check out of it, so an armed or active one does not stop the
  // NPC from fleeing, whereas it does stop MoveWithSquad and ApproachTarget.
  if (!FreeToMove(*npc, false)) return false;
  zyn::Instance* subject = npc->GetForcedFleeTarget();
  zyn::Vector3 point = {};
  if (subject == nullptr) {
    const bool fleesTarget = (npc->npcData->boostFleeFlags & NpcData::kFleesTargetWhenBoosted) != 0;
    if (npc->commands.speedBoost && fleesTarget)
      subject = npc->GetTarget();
    else if (!npc->GetFocus(&subject, &point, true))
      return false;
  }
  GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(goal);
  move.Reset();
  // A subject is named by its handle alone. Without one, `point` becomes the goal's position, and
  // the fixed-position flag marks that there is no instance behind it.
  if (subject != nullptr) {
    move.targetInstance = subject->handle;
  } else {
    move.position = point;
    move.flags |= GOAP::MoveRequirement::kFixedPosition;
  }
  move.flags2 |= GOAP::MoveRequirement::kNoTargetFacing;
  return true;
}

bool EngageSighted(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = CheckedNpc(agent);
  if (npc == nullptr || HasExclusiveRequest(*npc)) return false;
  zyn::Instance* subject = npc->GetEngageTarget(nullptr, false);
  if (subject == nullptr) return false;
  GOAP::FillInstanceGoal(goal, subject->handle, {0, 0});
  return true;
}

bool UseInteraction(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = CheckedNpc(agent);
  if (npc == nullptr) return false;
  const bool priority = npc->usedObjects.count != 0 && (npc->usedObjects.entries[0].flags & NpcUsedObject::kPrimary) != 0;
  zyn::Instance* target = npc->GetTarget();
  zyn::Instance* object = nullptr;
  // A primary object that is live but does not offer the use interaction refuses the goal
  // outright, with no search for another. If its handle no longer resolves, `object` stays null
  // and the search below picks one. The test for a hostile or forced target applies only without a
  // primary entry.
  if (priority) {
    object = zyn::GetInstance(npc->usedObjects.entries[0].object);
    NpcInteractionOffer offer;
    if (object != nullptr &&
        !GetNpcInteractionOffers().Find(*object, npc->npcData->battleClassId, kUseInteraction, &offer))
      return false;
  } else if (target == nullptr || !(npc->IsHostileTo(target) || npc->forcedTarget == target->handle)) {
    return false;
  }
  if (object == nullptr) object = npc->FindUsableObject(kUseInteraction, 0, nullptr);
  if (object == nullptr) return false;
  // `priority` goes in as the close flag, so a primary use also skips the squad's distance limit.
  return InteractionGoalRule(*npc, *object, kUseInteraction, priority, target != nullptr ? target->handle : zyn::InstanceHandle{0, 0},
                             goal);
}

bool SupportInstance(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = CheckedNpc(agent);
  if (npc == nullptr) return false;
  zyn::Instance* supported = zyn::GetInstance(npc->supportHandle);
  // With a limit of 3, counts 0 to 2 refuse and 3 passes. The close flag passed below is true, so
  // the squad's distance limit does not apply to support.
  if (supported == nullptr || npc->supportCount < npc->npcData->interactionCountLimit) return false;
  return InteractionGoalRule(*npc, *supported, kSupportInteraction, true, {0, 0}, goal);
}

namespace {

/// The stimulus kinds the investigation goal names: the one always followed up, and the one
/// whose low alert a dead friend nearby decides.
constexpr int32_t kAlwaysInvestigated = 2;
constexpr int32_t kBodyStimulus = 5;
/// The kind a known hostile stands in for when the NPC falls back on it.
constexpr int32_t kKnownHostileStimulus = 4;
/// `lastInvestigationEnd` of an NPC that never investigated.
constexpr uint32_t kNeverInvestigated = 0;
/// A dead friend this near (squared) a body stimulus decides its alert.
constexpr float kDeadFriendSquared = 10000.0f;
/// A stimulus the NPC does not react to gets no animation this soon after the last
/// investigation ended.
constexpr uint32_t kReinvestigateMs = 5000;
// With this value in the record, the investigation needs no slot and the conductor is not asked
// for one.
constexpr int8_t kNoSlot = -1;

/// Whether the NPC stands in a cover whose holder engages nothing from it.
bool InHoldingCover(const NpcComponent& npc) {
  // The point is looked up only while the NPC is in cover; a missing point or descriptor counts as
  // not holding.
  const zyn::CoverPoint* cover = npc.inCover ? npc.GetCurrentCoverPoint() : nullptr;
  const zyn::CoverDescriptor* data = cover != nullptr ? cover->descriptor.Get() : nullptr;
  return data != nullptr && data->holdsEngagement != 0;
}

/// The first dead friendly NPC of the conductor near the point, or null.
zyn::Instance* DeadFriendNear(const NpcComponent& npc, const zyn::Vector3& point) {
  // Takes the first match in the conductor's order, not the nearest. The squared limit of 10000
  // means closer than 100 units, and a body at exactly 100 does not count.
  BattleConductor& conductor = BattleConductor::Get();
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    zyn::Instance* other = conductor.GetIndividualAt(i);
    const NpcComponent* dead = other != nullptr ? GetInstanceNpcComponent(other) : nullptr;
    if (dead != nullptr && dead->dead && npc.IsFriendlyTo(other) &&
        zyn::DistanceSquared3(other->position, point) < kDeadFriendSquared)
      return other;
  }
  return nullptr;
}

}  // namespace

bool Investigate(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = CheckedNpc(agent);
  if (npc == nullptr) return false;
  const NpcData& data = *npc->npcData;
  const uint32_t flags = ReadNpcWord<uint32_t>(data, kNpcInvestigationFlagsOffset);
  if ((flags & kNpcInvestigates) == 0) return false;
  BattleConductor& conductor = BattleConductor::Get();
  if (!conductor.InvestigationGateOpen()) return false;
  // A target that is not hostile blocks the investigation too, unless Find yields an interaction
  // other than an attack. `offer.kind` is read only after Find has succeeded, so the order of
  // these tests matters.
  if (zyn::Instance* target = npc->GetTarget()) {
    NpcInteractionOffer offer;
    if (npc->IsHostileTo(target) || !GetNpcInteractionOffers().Find(*target, data.battleClassId, 0, &offer) ||
        offer.kind == kNpcAttackInteraction)
      return false;
  }
  // A squad going into its fight takes the NPC along instead.
  zyn::Instance* squad = npc->GetSquadInstance();
  if (squad != nullptr && GetNpcSquads().TryEngage(*squad, nullptr)) return false;
  NpcStimulusChoice stimulus;
  const bool heard = npc->PickStimulusToInvestigate(&stimulus);
  bool fallback = false;
  // A stimulus the NPC reacts to is never replaced. One it does not react to gives way to a live
  // known hostile, but stays in use if there is none, which is why the test after this block
  // refuses only when both sources came up empty.
  if ((!heard || !stimulus.reacted) && (flags & kNpcInvestigatesKnownHostile) != 0) {
    zyn::Instance* known = zyn::GetInstance(npc->knownHostile);
    if (known != nullptr && npc->IsHostileTo(known)) {
      // Cleared first so that nothing of the heard stimulus remains in the one built from the
      // known hostile.
      stimulus = {};
      stimulus.point = known->position;
      stimulus.kind = kKnownHostileStimulus;
      stimulus.lastTime = NpcNow();
      stimulus.source = known->handle;
      stimulus.reacted = npc->ReactsToStimulus(kKnownHostileStimulus);
      fallback = true;
    }
  }
  if (!heard && !fallback) return false;
  const bool holdsStill = InHoldingCover(*npc) || npc->coverCheckActive || npc->coverCheckArmed;
  // This also drops the known-hostile fallback, whose kind is 4, whenever cover holds the NPC
  // still.
  if (holdsStill && stimulus.kind != kAlwaysInvestigated) return false;
  const uint32_t slotOffset = stimulus.reacted ? kNpcReactedInvestigationSlotOffset : kNpcInvestigationSlotOffset;
  // The slot type is a single signed byte, so the cast is needed for 0xFF to read as -1 and match
  // kNoSlot.
  const int8_t slot = static_cast<int8_t>(reinterpret_cast<const uint8_t*>(&data)[slotOffset]);
  // Asks without claiming the channel, since this is only a check and the goal may not be chosen.
  if (slot != kNoSlot && !conductor.RequestAttackChannel(npc->instance, zyn::GetInstance(stimulus.source), slot,
                                                         AttackChannelMode::kAskOnly, false, -1.0f))
    return false;
  // Done after the last refusal and before any field is set, so bytes the stimulus goal does not
  // write are zero instead of left over from another goal.
  std::memset(static_cast<void*>(&goal), 0, kGoapArgumentBytes);
  GOAP::StimulusGoal& filled = GOAP::StimulusGoalOf(goal);
  filled.position = stimulus.point;
  filled.subject = stimulus.source;
  filled.stimulusType = stimulus.kind;
  filled.stimulusTime = stimulus.lastTime;
  // Zero means no investigation yet, so it must not be taken as a time; otherwise the first 5
  // seconds of the clock would count as recent. If the last one ended at 20000, a check at 24000
  // is recent and one at 25000 is not.
  const bool recent = npc->lastInvestigationEnd != kNeverInvestigated && NpcNow() - npc->lastInvestigationEnd < kReinvestigateMs;
  // The whole chain is the condition of the choice. A recent investigation silences only a
  // stimulus without a reaction; the fallback and an NPC held still get no animation in either
  // case.
  filled.playAnimation = !fallback && !holdsStill && (stimulus.reacted || !recent) ? 1 : 0;
  bool lowAlert = !stimulus.reacted;
  // For a body, a dead friend near the point overrides the reaction: the alert is low exactly when
  // IsFriendHidden says so. With no such friend, the value from the reaction stands.
  if (stimulus.kind == kBodyStimulus) {
    if (zyn::Instance* dead = DeadFriendNear(*npc, stimulus.point)) lowAlert = npc->IsFriendHidden(dead, stimulus.point);
  }
  filled.lowAlert = lowAlert ? 1 : 0;
  filled.unbounded = fallback ? 1 : 0;
  return true;
}
