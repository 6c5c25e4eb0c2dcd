/*
 * Decides whether a taunt may be planned, and supplies the tuning, start check and early end that
 * PerformanceAction leaves to its kinds. Precondition only asks the battle conductor for the taunt
 * slot and writes the walk into the band. CheckStart asks again in taking mode and repeats the
 * distance test, because the subject may have moved during the walk. EndsEarly watches the squad's
 * move order while the taunt runs.
 */
#include "game/npc/conduct/ActionTaunt.h"

#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/conduct/ConductSteps.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/locomotion/NpcBodyAxes.h"
#include "game/npc/squads/Squad.h"
#include "game/player/Player.h"

namespace {

using Move = GOAP::MoveRequirement;

/// The most the subject may lie off the NPC's aim (45 degrees), and the height the aim starts at.
constexpr float kTauntAimLimit = 0.7853982f;
/// Up axes further apart than 45 degrees (their cosine below this): a subject on the ground.
constexpr float kUprightCosine = 0.707f;
/// Move-order states in which the order is under way.
constexpr int32_t kOrderActive = 1, kOrderSuspended = 4;
/// Below this speed (squared) the NPC stands.
constexpr float kStandingSpeedSq = 1.0f;

Squad* SquadOf(const NpcComponent& npc) { return GetSquadOfInstance(npc.GetSquadInstance()); }

// A player passes without an activity test; an NPC has to be active.
bool TauntableSubject(zyn::Instance& subject) {
  if (zyn::Player::Of(&subject) != nullptr) return true;
  const NpcComponent* other = GetInstanceNpcComponent(&subject);
  return other != nullptr && other->active;
}

}  // namespace

bool Action_Taunt::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  zyn::Instance* subject = zyn::GetInstance(GOAP::InstanceGoalOf(wanted).subject);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr || subject == nullptr) return false;
  if (npc->inCover && CoverForbidsTaunts(npc->GetCurrentCoverPoint())) return false;
  if (!TauntableSubject(*subject)) return false;
  // Asks without taking, since a plan being weighed may never be carried out.
  if (!BattleConductor::Get().RequestAttackChannel(npc->instance, subject, kTauntSlot, AttackChannelMode::kAskOnly,
                                                   false, -1.0f))
    return false;
  const NpcData& data = *npc->npcData;
  const float r = data.tauntBandMax;
  const zyn::Vector3 a = PerformanceApproachPoint(*subject);
  const float distanceSq = zyn::DistanceSquared3(npc->instance->position, a);
  // With a band end of 300, a subject 200 away (40000 against 90000) is tested for aim directly.
  // One 500 away needs a walk and goes through the navigation test.
  if (distanceSq <= r * r) {
    if (std::fabs(npc->GetAimAngleTo(a, false)) > kTauntAimLimit) return false;
  } else {
    // A pending or running cover check rules out only the case that needs a walk.
    if (npc->coverCheckArmed || npc->coverCheckActive) return false;
    zyn::Vector3 onMesh;  // searched within 50 in height
    // The point on the mesh may lie off the subject by no more than the band's end, or the walk
    // could not bring the NPC into the band.
    if (npc->ProjectionDistanceSq(a, &onMesh, 0.0f) > r * r) return false;
    if (std::fabs(npc->GetAimAngleTo(onMesh, false)) > kTauntAimLimit) return false;
  }
  if (Squad* squad = SquadOf(*npc); squad != nullptr && !squad->CanStartAttack(*npc, subject, false)) return false;
  if (GoapPlanStep* step = agent.Candidates().scratchStep) {
    Move& move = GOAP::MoveRequirementOf(step->childParams[0]);
    move.Reset();
    move.targetInstance = subject->handle;
    move.minDistance = data.tauntBandMin;
    move.maxDistance = data.tauntBandMax;
    // The walk's limit grows with the distance at planning time.
    move.giveUpDistance = kConductGiveUpFactor * std::sqrt(distanceSq);
    move.facingTolerance = kConductFacingTolerance;
    move.flags &= static_cast<uint8_t>(~Move::kCheckDirectPath);
    move.flags2 |= Move::kSightAtEnd;
  }
  return true;
}

PerformanceAction::Tuning Action_Taunt::KindTuning(const NpcData& data) const {
  return Tuning{data.tauntPerformances, data.tauntBarSeconds, data.tauntRequest, data.tauntBandMax};
}

int32_t Action_Taunt::CheckStart(NpcComponent& npc, zyn::Instance& subject) {
  if (!BattleConductor::Get().RequestAttackChannel(npc.instance, &subject, kTauntSlot, AttackChannelMode::kTakeBriefly,
                                                   false, -1.0f))
    return kFailed;
  // Passes true where Precondition passed false, as the attack now really begins.
  if (Squad* squad = SquadOf(npc); squad != nullptr && !squad->CanStartAttack(npc, &subject, true)) return kFailed;
  const float reach = kRangeSlack * npc.npcData->tauntBandMax;
  const bool tooFar = zyn::DistanceSquared3(npc.instance->position, PerformanceApproachPoint(subject)) > reach * reach;
  // Up axes 60 degrees apart give 0.5 and count as lying; 30 degrees apart give about 0.87 and
  // pass.
  const bool lying = zyn::Dot3(BodyUp(*npc.instance), BodyUp(subject)) < kUprightCosine;
  if (tooFar || lying) {
    StandStill(npc);
    // Only a distant or lying subject bars the taunt for a time; a refusal by the conductor or the
    // squad returns without a bar.
    AvoidFor(kRefusedStartBarSeconds);
    return kFailed;
  }
  return kRunning;
}

bool Action_Taunt::EndsEarly(NpcComponent& npc) {
  const Squad* squad = SquadOf(npc);
  // Without a squad, or while it holds a marker reservation, the taunt is never cut short.
  if (squad == nullptr || squad->holdsMarkerReservation) return false;
  const int32_t state = npc.moveRequests[0].state;
  const zyn::Vector3& v = npc.locomotion.velocity;
  // Height is left out of the speed: a velocity of (0.6, 0.7) gives 0.85 and counts as standing.
  return (state == kOrderActive || state == kOrderSuspended) && v.x * v.x + v.y * v.y < kStandingSpeedSq;
}
