// Whether an NPC can attack from range for a wanted effect, and from where: the gates (tuning,
// health, shot limit, the target's attack point, the conductor and the squad), then the place
// to shoot from (a kept flank point, fire mode's choice of cover or ground, or toss mode's
// character to pick up) written as the approach requirement of the step before the attack.
#include <cmath>

#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/AttackQuery.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/RangedApproach.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "game/npc/goap/GoapRecords.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadSettings.h"

namespace {

using Move = GOAP::MoveRequirement;

constexpr float kAimRaise = 100.0f;
constexpr float kMovingSquared = 625.0f;
constexpr float kGiveUpExtra = 1000.0f;
constexpr float kEngageShare = 0.9f;
constexpr float kFlankRadius = 75.0f;
constexpr float kNearNpcRadius = 50.0f;
constexpr float kNearNpcSquared = 2500.0f;
constexpr float kArrivalSearchRadius = 150.0f;
constexpr float kRetreatSpeedScale = 2.0f;

/// Whether the target stands too steeply above or below for a shot (its point raised 100).
bool PitchTooHigh(const NpcComponent& npc, zyn::Vector3 point) {
  point.z += kAimRaise;
  // The limit is kept in degrees, hence the division. The absolute value refuses a target below as
  // strictly as one above.
  return std::fabs(npc.GetAimAngleTo(point, true)) > npc.npcData->maxAimPitch / kNpcDegreesPerRadian;
}

/// A squad that hands out surround positions (approach mode 2, attack limits kept) lets a
/// member that needs a squad slot attack only from the position it was given.
bool SurroundRefuses(const NpcComponent& npc) {
  Squad* squad = GetSquadOfInstance(npc.instance);
  if (squad == nullptr || squad->engagementMode != Squad::kModeWide ||
      (squad->Settings().Word(squad_settings::kAttackFlags) & squad_settings::kNoAttackLimits) != 0)
    return false;
  const SquadMember* member = squad->MemberEntry(npc.instance);
  // Slot 0 is a given position; a negative slot, or no entry in the squad, refuses.
  return member == nullptr || member->slot < 0;
}

/// The cover point the approach ends at: the chosen one, else the checked one of a guard.
zyn::CoverPoint* CoverDestination(const NpcComponent& npc, const GOAP::AttackEffect& effect, bool useCover,
                                  NpcCoverRef* ref) {
  // A wanted cover search wins outright: if the chosen point does not resolve, the guarded one is
  // not tried instead. ref is filled either way, so callers must go by the returned pointer.
  if (useCover && (npc.npcData->flagWord & kRangedNoCoverSearch) == 0) {
    *ref = NpcCoverRef{effect.attackCoverUnit, effect.attackCoverIndex};
    return ResolveNpcCover(*ref);
  }
  if (npc.coverCheckActive && npc.coverCheckArmed) {
    *ref = npc.coverRefs[NpcComponent::kCheckedCover];
    return ResolveNpcCover(*ref);
  }
  return nullptr;
}

}  // namespace

// Runs the refusals first, then picks the place, then fills the step's move requirement. cost is
// written only just before success, so a refusal leaves the caller's value alone, though fields of
// the effect may already have changed.
bool Action_Attack_Toss::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float& cost) {
  AttackPlanning p;
  if (!OpenAttackPlanning(agent, wanted, &p)) return false;
  NpcComponent& npc = *p.npc;
  const NpcData& data = *npc.npcData;
  NpcAttackWorld& attack = GetNpcAttackWorld();
  NpcRangedWorld& world = GetNpcRangedWorld();
  GOAP::AttackEffect& effect = p.Effect();
  if ((data.flagWord & kRangedDisabled) != 0) return false;
  // A minimum of 0 turns the gate off, and an NPC without a health component passes it. With a
  // minimum of 0.3, a fraction of 0.25 refuses and exactly 0.3 passes.
  if (data.rangedMinHealth > 0.0f) {
    const zyn::HealthComponent* health = zyn::FindHealthComponent(npc.instance);
    if (health != nullptr && health->HealthFraction() < data.rangedMinHealth) return false;
  }
  // A negative limit means unlimited shots, while a limit of 0 refuses even at a count of 0.
  if (data.shooterShotLimit >= 0 && npc.shotCount >= data.shooterShotLimit) return false;
  zyn::Instance* target = p.subject;
  RangedAttackPoint point;
  if (world.FindAttackPoint(npc, *target, &point) && (point.flags & RangedAttackPoint::kAttackable) == 0) return false;
  if (!GetNpcCarrying().FindThrowObject(npc, *target, nullptr)) return false;
  float planCost = cost;
  // A player target stays valid for an NPC in cover even when the attack type is refused.
  // Otherwise the alternative subject takes over at a scaled cost, and the distances and angles
  // below are measured to it.
  if (!attack.CanAttackType(npc, *target, data.attackKind) && !(zyn::IsPlayerObject(target) && npc.inCover)) {
    zyn::Instance* alternative = zyn::GetInstance(effect.alternativeSubject);
    if (alternative == nullptr || alternative == target) return false;
    target = alternative;
    planCost *= kAlternativeSubjectCost;
  }
  effect.chosenTarget = target->handle;
  const bool fireMode = RangedFireMode(data);
  RangedView view;
  view.farEnd = RangedMaxRange(npc, false);
  Squad* squad = GetSquadOfInstance(npc.instance);
  if ((squad != nullptr && squad->IsOnHoldWaypoint()) || attack.HoldsObject(npc)) return false;
  // The slot is requested before the flag is looked at, so kinds that do not need one still ask;
  // swapping the operands would drop those requests.
  if (npc.GetSquadInstance() != nullptr &&
      !attack.RequestSquadSlot(npc, *target, view.farEnd, false, false) && (data.flagWord & kRangedNeedsSquadSlot) != 0)
    return false;
  if (!npc.unrestrictedAttacks && !world.AllowsAttack(npc, *target, data.attackKind) &&
      (data.flagWord & kRangedSkipConductor) == 0)
    return false;
  view.dist = npc.GetTargetInfo(*target).distance;
  view.pitchHigh = view.dist < view.farEnd && PitchTooHigh(npc, target->position);
  view.nearEnd = fireMode ? data.minRange : data.tossMinRange;
  zyn::Vector3 velocity = {};
  target->GetVelocity(velocity);
  // Vertical speed is left out, so a target that only rises or falls counts as still. A velocity
  // of 20 and 15 gives 400 + 225 = 625, which is not above the limit; anything faster counts as
  // moving.
  const float acrossSquared = velocity.x * velocity.x + velocity.y * velocity.y;
  view.moving = acrossSquared > kMovingSquared;
  view.speed = std::sqrt(acrossSquared);
  RangedApproach a;
  zyn::Instance* object = nullptr;
  if (!fireMode) {
    if (!ChooseTossObject(npc, *target, view, &a, &object)) return false;
  } else if (npc.HasFlankPoint() && IsAttackPosition(npc, npc.flankPoint, *target, false)) {
    // A kept flank point that still passes as an attack position bypasses the fire approach
    // chooser, and the move then asks for no sight at its end.
    a.destination = npc.flankPoint;
    a.hasDestination = true;
    a.radius = kFlankRadius;
    a.fixed = true;
    a.run = true;
    a.sight = false;
    a.flank = true;
  } else {
    if (!ChooseFireApproach(npc, *target, &view, effect, &a)) return false;
    // Without a line of fire and no cover to go to, a move that ends where the NPC stands
    // gains nothing.
    NpcCoverRef ref;
    // A reachable point 40 units away gives 1600, below 2500, and refuses; one 60 away gives 3600
    // and passes. A cover point that resolves skips this test.
    if (!view.los && CoverDestination(npc, effect, a.useCover, &ref) == nullptr && a.hasDestination &&
        zyn::DistanceSquared3(npc.instance->position, npc.FindNearestReachablePoint(a.destination, kNearNpcRadius)) <
            kNearNpcSquared)
      return false;
  }
  effect.tossObject = object != nullptr ? object->handle : zyn::InstanceHandle{0, 0};
  const zyn::Vector3 destination = a.hasDestination ? a.destination : target->position;
  const float d = zyn::Distance(npc.instance->position, destination);
  // Outside the radius, the reachable point nearest the destination must itself lie within the
  // radius, or the move could not end where it should. Already inside it, no move is needed to
  // change the angle, so the pitch is tested from where the NPC stands.
  if (d > a.radius) {
    const zyn::Vector3 reached = npc.FindNearestReachablePoint(destination, kArrivalSearchRadius);
    if (zyn::Distance(reached, destination) > a.radius) return false;
  } else if (PitchTooHigh(npc, attack.AttackPoint(*target, NpcAttackWorld::kNoPoint))) {
    return false;
  }
  if ((data.flagWord & kRangedNeedsSquadSlot) != 0 && SurroundRefuses(npc)) return false;
  const bool faceAllowed = (data.hitFlags & NpcData::kNeverFacesWhileMoving) == 0;
  // Adds facing in fire mode when the target is close or the way is short. A stop range of 0
  // disables the first case. An NPC that faces does not get the run flag below.
  if (fireMode && !a.face && faceAllowed)
    a.face = (data.stopShootRange > 0.0f && view.dist <= data.stopShootRange) || d <= data.shortMoveDistance;
  if (p.step == nullptr) return false;
  Move& req = GOAP::MoveRequirementOf(p.step->childParams[0]);
  // The flags below are set bit by bit, so the reset has to come first or bits from an earlier
  // plan would remain.
  req.Reset();
  req.position = destination;
  if (a.face) req.flags2 |= Move::kAlwaysFaceTarget;
  if (a.fixed) req.flags |= Move::kFixedPosition;
  if (fireMode) {
    req.targetInstance = target->handle;
    if (a.sight) req.flags2 |= Move::kSightAtEnd;
    req.flags3 |= Move::kBodySightTest;
  } else {
    req.targetInstance = object->handle;
  }
  req.flags &= static_cast<uint8_t>(~Move::kCheckDirectPath);
  req.minDistance = a.minDistance;
  req.maxDistance = a.radius;
  req.giveUpDistance = d + kGiveUpExtra;
  NpcCoverRef coverRef;
  const zyn::CoverPoint* cover = CoverDestination(npc, effect, a.useCover, &coverRef);
  // A wanted cover point that cannot be resolved refuses the plan. With the cover search switched
  // off a null result is accepted, and the plain destination stands.
  if (a.useCover && (data.flagWord & kRangedNoCoverSearch) == 0 && cover == nullptr) return false;
  bool run = a.run;
  if (cover != nullptr) {
    req.markupUnit = coverRef.unitId;
    req.markupIndex = coverRef.index;
  } else {
    run = run || view.dist <= data.runRange;
  }
  if ((data.assaultOptions & NpcData::kAssaultAllowed) != 0) {
    req.flags3 |= Move::kEngageOnSight;
    req.engageDistance = view.farEnd * kEngageShare;
    req.nearTargetDistance = data.assaultNearDistance;
    req.nearTargetSpeedScale = data.assaultNearSpeedScale;
  }
  if (a.flank) {
    req.flags3 |= Move::kFlanking;
    effect.attackEffectFlags |= GOAP::AttackEffect::kFlankingMove;
  } else {
    // Cleared explicitly because this function does not reset the effect as it does the
    // requirement.
    effect.attackEffectFlags &= static_cast<uint8_t>(~GOAP::AttackEffect::kFlankingMove);
  }
  if (cover != nullptr) {
    req.flags3 |= Move::kMarkupDestination;
    // Replaces the distances set above, so it has to follow them. The arrival radius comes from
    // the point's descriptor, or is 75 without one.
    req.minDistance = 0.0f;
    const zyn::CoverDescriptor* descriptor = cover->descriptor.Get();
    req.maxDistance = descriptor != nullptr ? descriptor->approachRadii[1] : kFlankRadius;
    req.flags2 |= Move::kNoTargetFacing;
    if (!a.face) req.speedScale = data.closedCoverSpeedFactor;
    run = true;
  } else if (fireMode) {
    req.flags3 &= static_cast<uint8_t>(~Move::kMeshCheck);
  }
  // Comes after the cover factor so that a retreat's scale wins when both apply.
  if (a.retreat) req.speedScale = kRetreatSpeedScale;
  // Facing the target wins over running, even where cover has set run.
  if (run && !a.face) req.flags2 |= Move::kRun;
  if ((data.flagWord & kRangedFlyerOnFoot) != 0 && npc.locomotion.canFly)
    req.flags &= static_cast<uint8_t>(~(Move::kWalkAllowed | Move::kFlightArrivalAction));
  cost = planCost;
  return true;
}
