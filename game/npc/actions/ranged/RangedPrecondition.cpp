// Whether an NPC can attack from range for a wanted effect, and from where: the gates (tuning,
// health, shot limit, the target's attack point, the conductor and the squad), then the place
// to shoot from (the cover it holds, where it stands, backed off, or a band around the target)
// written as the approach requirement of the step before the attack.
#include <cmath>

#include "engine/core/random/Random.h"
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
#include "game/npc/actions/ranged/FiringPositions.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/goap/GoapRecords.h"
#include "game/npc/senses/NpcSightQuery.h"

namespace {

using Move = GOAP::MoveRequirement;

constexpr float kAimRaise = 100.0f;
constexpr float kDefaultRadius = 200.0f;
constexpr float kHeldRadius = 75.0f;
constexpr float kMovingSquared = 625.0f;
constexpr float kBackOffMargin = 10.0f;
constexpr float kPitchBackOffExtra = 500.0f;
constexpr float kCloseForward = 50.0f;
constexpr float kHeightShare = 0.25f;
constexpr float kApproachLow = 0.67f;
constexpr float kApproachHigh = 0.9f;
constexpr float kGiveUpExtra = 1000.0f;
constexpr float kEngageShare = 0.9f;
constexpr float kNearestHalfDistance = 150.0f;
constexpr float kSideStep = 200.0f;
constexpr float kRecentShotSideStep = 300.0f;

/// What the precondition settles for the approach.
struct RangedApproach {
  zyn::Vector3 destination = {};
  float radius = kDefaultRadius;
  bool fixed = false;
  bool face = false;
  bool sight = true;
  bool retreat = false;
  bool useCover = false;
};

/// The point `distance` back from the target along the line from the NPC (its forward axis
/// when the two stand within 50), at the NPC's height.
zyn::Vector3 BackOffPoint(const NpcComponent& npc, const zyn::Instance& target, float dist, float distance) {
  const zyn::Vector3& own = npc.instance->position;
  zyn::Vector3 u = GetInstanceForward(*npc.instance);
  if (!(dist < kCloseForward)) {
    u = {target.position.x - own.x, target.position.y - own.y, (target.position.z - own.z) * kHeightShare, 0.0f};
    const float length = u.Length();
    if (length > 0.0f) u = {u.x / length, u.y / length, u.z / length, 0.0f};
  }
  return {target.position.x - distance * u.x, target.position.y - distance * u.y, own.z, 0.0f};
}

}  // namespace

bool Action_Attack_Toss::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float& cost) {
  AttackPlanning p;
  if (!OpenAttackPlanning(agent, wanted, &p)) return false;
  NpcComponent& npc = *p.npc;
  const NpcData& data = *npc.npcData;
  NpcAttackWorld& attack = GetNpcAttackWorld();
  NpcRangedWorld& world = GetNpcRangedWorld();
  GOAP::AttackEffect& effect = p.Effect();
  if ((data.flagWord & kRangedDisabled) != 0) return false;
  if (data.rangedMinHealth > 0.0f) {
    const zyn::HealthComponent* health = zyn::FindHealthComponent(npc.instance);
    if (health != nullptr && health->HealthFraction() < data.rangedMinHealth) return false;
  }
  if (data.shooterShotLimit >= 0 && npc.shotCount >= data.shooterShotLimit) return false;
  zyn::Instance* target = p.subject;
  RangedAttackPoint point;
  if (world.FindAttackPoint(npc, *target, &point) && (point.flags & RangedAttackPoint::kAttackable) == 0) return false;
  float planCost = cost;
  if (!attack.CanAttackType(npc, *target, data.attackKind) && !(zyn::IsPlayerObject(target) && npc.inCover)) {
    zyn::Instance* alternative = zyn::GetInstance(effect.alternativeSubject);
    if (alternative == nullptr || alternative == target) return false;
    target = alternative;
    planCost *= kAlternativeSubjectCost;
  }
  effect.chosenTarget = target->handle;
  const bool fireMode = RangedFireMode(data);
  float farEnd = RangedMaxRange(npc, false);
  if (attack.HoldsObject(npc)) return false;
  if (npc.GetSquadInstance() != nullptr &&
      !attack.RequestSquadSlot(npc, *target, farEnd, false, false) && (data.flagWord & kRangedNeedsSquadSlot) != 0)
    return false;
  if (!npc.unrestrictedAttacks && !world.AllowsAttack(npc, *target, data.attackKind) &&
      (data.flagWord & kRangedSkipConductor) == 0)
    return false;
  const float dist = npc.GetTargetInfo(*target).distance;
  zyn::Vector3 raised = target->position;
  raised.z += kAimRaise;
  const bool pitchHigh = dist < farEnd && std::fabs(npc.GetAimAngleTo(raised, true)) > data.maxAimPitch / kNpcDegreesPerRadian;
  const float nearEnd = fireMode ? data.minRange : data.tossMinRange;
  zyn::Vector3 velocity = {};
  target->GetVelocity(velocity);
  const bool moving = velocity.x * velocity.x + velocity.y * velocity.y > kMovingSquared;
  if (!fireMode) return false;  // toss mode needs the throwable-source search, which is not built
  if (dist > data.approachRange && dist > data.maxRange) return false;
  zyn::CoverPoint* cover = npc.commands.coverReserved ? npc.GetCurrentCoverPoint() : nullptr;
  bool los = false;
  if (dist <= data.maxRange && !pitchHigh) {
    MuzzleMarker marker;
    const bool fromCover = cover != nullptr && HeldCoverMarker(npc, &marker);
    if ((data.flagWord & kRangedHolsterForSetTwo) != 0) {
      los = npc.TestArcFireLine(nullptr, target, target->position, nullptr, fromCover ? &marker : nullptr, false);
    } else {
      NpcSightQuery query;
      query.Init(npc, target);
      query.flags |= NpcSightQuery::kBodyShape | NpcSightQuery::kCheckFriendliesInLine;
      if (fromCover) query.muzzleMarker = &marker;
      los = query.Test(nullptr);
    }
  }
  RangedApproach a;
  const bool atRange = cover != nullptr && los && dist >= nearEnd;
  if (atRange) {
    a.useCover = true;
    a.destination = {cover->position[0], cover->position[1], cover->position[2], 0.0f};
    a.radius = kHeldRadius;
    a.fixed = true;
  } else if (dist > farEnd) {
    if ((effect.attackEffectFlags & GOAP::AttackEffect::kUseCover) == 0) {
      farEnd = nearEnd + zyn::RandomFloatInRange(kApproachLow, kApproachHigh) * (farEnd - nearEnd);
      a.destination = target->position;
      a.radius = farEnd;
    }
  } else if (dist < nearEnd || pitchHigh) {
    const float limit = data.maxBackOff + (pitchHigh ? kPitchBackOffExtra : 0.0f);
    const float shortfall = nearEnd - dist;
    if (limit >= 0.0f && shortfall > limit) return false;
    float back = shortfall + (moving ? 2.0f * std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y) : 0.0f);
    if (back < a.radius + kBackOffMargin) back = a.radius + kBackOffMargin;
    a.destination = BackOffPoint(npc, *target, dist, dist + back);
    a.retreat = true;
    a.fixed = true;
  } else if (cover == nullptr && los && !npc.inFire) {
    // Stay, or after a recent shot step aside to a spot that still sees the target.
    a.destination = npc.instance->position;
    a.radius = kHeldRadius;
    a.sight = false;
    a.fixed = true;
    zyn::Vector3 spot = {};
    if (!npc.coverCheckActive && data.recentFireWindow > 0.0f && npc.lastShotTime != 0 &&
        NpcSecondsSince(npc.lastShotTime) < data.recentFireWindow &&
        FindSideStepPosition(npc, *target, kRecentShotSideStep, nearEnd, farEnd, false, &spot)) {
      a.destination = spot;
      a.face = true;
    }
  } else {
    if (npc.coverCheckActive) return false;
    zyn::Vector3 spot = {};
    if (FindSideStepPosition(npc, *target, kSideStep, nearEnd, farEnd, false, &spot)) {
      a.destination = spot;
      a.radius = kHeldRadius;
      a.fixed = true;
      a.face = true;
    } else {
      if (dist <= kNearestHalfDistance) return false;
      a.destination = attack.AttackPoint(*target, NpcAttackWorld::kNoPoint);
      a.radius = dist * 0.5f;
    }
  }
  effect.tossObject = {0, 0};
  if (a.useCover) {
    effect.attackEffectFlags |= GOAP::AttackEffect::kUseCover;
    const NpcCoverRef& held = npc.coverRefs[NpcComponent::kReservedCover];
    effect.attackCoverUnit = held.unitId;
    effect.attackCoverIndex = held.index;
  }
  const float d = zyn::Distance(npc.instance->position, a.destination);
  if (d <= a.radius && std::fabs(npc.GetAimAngleTo(raised, true)) > data.maxAimPitch / kNpcDegreesPerRadian) return false;
  if (!a.face) a.face = (data.stopShootRange > 0.0f && dist <= data.stopShootRange) || d <= data.shortMoveDistance;
  if (p.step == nullptr) return false;
  Move& req = GOAP::MoveRequirementOf(p.step->childParams[0]);
  req.Reset();
  req.position = a.destination;
  if (a.face) req.flags2 |= Move::kAlwaysFaceTarget;
  if (a.fixed) req.flags |= Move::kFixedPosition;
  req.targetInstance = target->handle;
  if (a.sight) req.flags2 |= Move::kSightAtEnd;
  req.flags3 |= Move::kBodySightTest;
  req.flags &= static_cast<uint8_t>(~Move::kCheckDirectPath);
  req.minDistance = 0.0f;
  req.maxDistance = a.radius;
  req.giveUpDistance = d + kGiveUpExtra;
  bool run = dist <= data.runRange;
  if (a.useCover) {
    req.markupUnit = effect.attackCoverUnit;
    req.markupIndex = effect.attackCoverIndex;
    req.flags3 |= Move::kMarkupDestination;
    req.flags2 |= Move::kNoTargetFacing;
    req.minDistance = 0.0f;
    req.maxDistance = kHeldRadius;
    run = true;
  } else {
    req.flags3 &= static_cast<uint8_t>(~Move::kMeshCheck);
  }
  if ((data.assaultOptions & NpcData::kAssaultAllowed) != 0) {
    req.flags3 |= Move::kEngageOnSight;
    req.engageDistance = farEnd * kEngageShare;
  }
  if (a.retreat) req.speedScale = 2.0f;
  if (run && !a.face) req.flags2 |= Move::kRun;
  cost = planCost;
  return true;
}
