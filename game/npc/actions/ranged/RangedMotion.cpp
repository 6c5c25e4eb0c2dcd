// A ranged attacker on the move: every few seconds of an attack the test whether to end it
// and move to a better cover point, and while the planner walks it towards the attack
// position, firing on the move and stopping early once it can shoot.
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/FiringPositions.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/RangedApproach.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/cover/CoverQuery.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/senses/NpcSightQuery.h"

namespace {

constexpr uint32_t kFirstCheckWithCoverMs = 6000;
constexpr uint32_t kFirstCheckMs = 1500;
constexpr uint32_t kSuppressedRecheckMs = 330;
constexpr float kWideFlankAngle = 1.0471976f;  // 60 degrees
constexpr uint32_t kCoverSettleMs = 6000;
constexpr float kNextCheckBase = 2.5f;
constexpr float kInCoverMinDistance = 400.0f;
constexpr float kCoverMinRangeExtra = 75.0f;
constexpr float kMobileRangeMargin = 200.0f;
constexpr float kFriendLength = 100.0f;
constexpr float kNearCoverSquared = 160000.0f;  // 400
constexpr float kNearPositionSquared = 40000.0f;  // 200
constexpr uint32_t kStopRetryMs = 1000;
constexpr float kSideStepRange = 750.0f;
constexpr float kMotionSideStep = 100.0f;
constexpr float kSideStepArrival = 30.0f;
constexpr uint32_t kSideStepRetryMs = 330;
using Move = GOAP::MoveRequirement;
constexpr int16_t kHoldMotionProperty = 291;
constexpr float kFlankClearance = 100.0f;
constexpr float kFlankViewLimit = 1.3962634f;  // 80 degrees
constexpr float kFlankSideLimit = 0.34906584f;  // 20 degrees
constexpr float kFlankAllyRoom = 250.0f;
constexpr uint32_t kFlankPointMs = 2000;
constexpr float kCoverRangeSlack = 100.0f;

/// The conductor's leave for a flanking move, taken once its last one has run out.
void ClaimFlank(NpcComponent& npc, zyn::Instance& target) {
  const int32_t kind = npc.npcData->flankAttackKind;
  const uint32_t now = NpcNow();
  // The permission time runs from the last registered flank attack, with 0 meaning none yet, so
  // repeated calls within one cooldown register the attack once.
  if (kind < 0 || (npc.flankPermissionTime != 0 && now <= npc.flankPermissionTime)) return;
  NpcRangedWorld& world = GetNpcRangedWorld();
  world.RegisterAttack(npc, target, kind);
  npc.flankPermissionTime = now + NpcMsOf(world.AttackKindCooldown(kind));
}

/// A flank point beside the target's line of view, `flankOffsetMin` to `flankOffsetMax` out on
/// the side the NPC already stands (two tries); false without one. The line of view of the
/// only local player is her camera's; any other target's is its position and facing.
bool FindFlankPoint(NpcComponent& npc, zyn::Instance& target, zyn::Vector3* out) {
  const NpcData& data = *npc.npcData;
  if (!(zyn::Distance(npc.instance->position, target.position) > data.flankOffsetMax + kFlankClearance)) return false;
  zyn::Vector3 t = target.position;
  zyn::Vector3 f = GetInstanceForward(target);
  if (zyn::IsPlayerObject(&target)) npc.AimAt(&target, &t, &f);
  // The loop flips this coin before using it, so the two tries take each side once and the draw
  // merely decides which comes first.
  bool side = (zyn::GlobalRandom().Next() & 1u) != 0;
  const float a = zyn::YawDifferenceFromFacing(t, f, npc.instance->position);
  if (std::fabs(a) > kFlankViewLimit) return false;
  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    const float r = zyn::RandomFloatInRange(data.flankOffsetMin, data.flankOffsetMax);
    side = !side;
    // An NPC more than 20 degrees off the line of view tries just the side it is on; nearer the
    // middle both sides are open.
    if (side ? a < -kFlankSideLimit : a > kFlankSideLimit) continue;
    zyn::Vector3 candidate = side ? zyn::Vector3{t.x - r * f.y, t.y + r * f.x, t.z + r * f.z, 0.0f}
                                  : zyn::Vector3{t.x + r * f.y, t.y - r * f.x, t.z + r * f.z, 0.0f};
    if (BattleConductor::Get().IsAllyNear(npc.instance, candidate, kFlankAllyRoom)) continue;
    if (ValidateFiringPosition(npc, target, &candidate, false)) {
      *out = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

// Passes a chain of tests that each keep the attack running, then looks for cover and, failing
// that, a flank point. Finding either ends the attack with kFailed; `kEndedToReposition` marks
// that ending, and the cover reference or flank point is left on the component.
int32_t Action_Attack_Toss::CheckReposition(NpcComponent& npc) {
  const NpcData& data = *npc.npcData;
  zyn::Instance* target = Target();
  if (target == nullptr || npc.assaultMode) return kRunning;
  const uint32_t now = NpcNow();
  zyn::CoverPoint* cover = npc.GetCurrentCoverPoint();
  if (now - startTime < (cover != nullptr ? kFirstCheckWithCoverMs : kFirstCheckMs)) return kRunning;
  const bool unmarked = AtUnmarkedCover(npc);
  if (unmarked && (npc.suppressed || (data.rangedFlags2 & kRanged2NoRepositionAtUnmarked) != 0)) return kRunning;
  if (npc.coverCheckActive && (data.flagWord & kRangedRepositionInCoverCheck) == 0) return kRunning;
  const float distance = npc.GetTargetInfo(*target).distance;
  // With a clear line or fire on hold, a move needs the flag that allows it and either suppression
  // or a target beyond `repositionDistance`. A `repositionDistance` of 0 leaves suppression as the
  // sole reason.
  if (npc.levelOrders.holdFire || (stateFlags & kLineClear) != 0) {
    if ((stateFlags & kTargetHasPoint) != 0 || (data.flagWord & kRangedRepositionWhileShooting) == 0) return kRunning;
    if (!npc.suppressed && !(data.repositionDistance > 0.0f && distance > data.repositionDistance)) return kRunning;
  }
  // Pulls a far-off check nearer: at 10000 ms a check due at 14000 moves to 10330. A suppressed
  // NPC with `unmarked` true has already returned, so the full interval set below is waited out
  // just by an unsuppressed one at such a point.
  if ((npc.suppressed || !unmarked) && now + kSuppressedRecheckMs < nextRepositionCheck)
    nextRepositionCheck = now + kSuppressedRecheckMs;
  if (now < nextRepositionCheck) return kRunning;
  bool flank = false;
  if (!npc.suppressed) {
    if ((data.flagWord & kRangedRepositionOnlyAtThreat) != 0 && npc.RateTargetThreat(target, true, nullptr) == 0)
      return kRunning;
    flank = npc.WantsToFlank(target);
  } else if (npc.levelOrders.holdFire) {
    flank = npc.WantsToFlank(target);
  }
  int32_t kind = flank ? CoverQuery::kPreferFlank : CoverQuery::kPlain;
  // When the reposition attack is not granted, a flanking move is the one way left, and the search
  // is narrowed to flanking points.
  if (!npc.suppressed && data.repositionAttackKind >= 0 &&
      !GetNpcAttackWorld().CanAttackType(npc, *target, data.repositionAttackKind)) {
    if (kind == CoverQuery::kPlain) return kRunning;
    kind = CoverQuery::kFlankOnly;
  }
  const float facing = std::fabs(GetInstanceYawDifferenceToPoint(*target, npc.instance->position));
  const bool wide = flank && facing > kWideFlankAngle;
  // An NPC that wants to flank, has a clear line and stands more than 60 degrees off the target's
  // facing is already on its flank and stays put.
  if ((stateFlags & kLineClear) != 0 && wide) return kRunning;
  if (cover != nullptr && now - npc.coverEnteredTime < kCoverSettleMs) return kRunning;
  // Set before the searches, so a failed one also waits 2.5 to 5 seconds. The returns above leave
  // the time alone and are tested again on the next call.
  nextRepositionCheck = now + NpcMsOf(zyn::RandomFloatInRange(0.0f, kNextCheckBase) + kNextCheckBase);
  const float minD = npc.inCover ? kInCoverMinDistance : 0.0f;
  const float reach = data.repositionRange < distance ? data.repositionRange : distance;
  // In cover the search starts at 400, so a target at 350 leaves no range to search and the NPC
  // stays.
  if (reach < minD) return kRunning;
  CoverQuery query;
  query.Setup(npc.instance, target, minD, reach, 0, RangedMinRange(npc, true, false) + kCoverMinRangeExtra,
              RangedMaxRange(npc, true));
  query.spawnGroup = npc.spawnGroupId;
  query.checkSight = npc.suppressed ? 0 : 1;
  query.requireTypeB = 1;
  query.excludeMarked = npc.suppressed ? 1 : 0;
  query.sideRadius = data.repositionSideRadius;
  query.rearRadius = data.repositionDistance > 0.0f && distance < data.repositionDistance ? 0.0f : data.repositionRearRadius;
  query.sideFactor = data.repositionSideFactor;
  query.rearFactor = data.repositionRearFactor;
  query.randomFactor = data.repositionRandomFactor;
  if (data.repositionMinThreatDistance < query.minThreatDistance) query.minThreatDistance = data.repositionMinThreatDistance;
  query.kind = kind;
  zyn::CoverPoint* found = query.Find();
  // The second search is for an NPC with neither a clear line nor cover: it drops the sight check,
  // the rear radius and the random factor.
  if (found == nullptr && (stateFlags & kLineClear) == 0 && !npc.inCover) {
    query.rearRadius = 0.0f;
    query.randomFactor = 0.0f;
    query.checkSight = 0;
    query.angleMode = 1;
    found = query.Find();
  }
  if (found == nullptr) {
    zyn::Vector3 point = {};
    if (!flank || wide || (data.flagWord & kRangedFlankPoints) == 0 || !FindFlankPoint(npc, *target, &point))
      return kRunning;
    npc.flankPoint = point;
    npc.flankPointExpiry = now + kFlankPointMs;
    ClaimFlank(npc, *target);
    stateFlags |= kEndedToReposition;
    ++GetGoapKindCounts().repositions;
    return kFailed;
  }
  // One kind is registered per move: the reposition kind for a plain point, the flank kind through
  // ClaimFlank for a flanking one.
  if (query.resultFlanking == 0 && data.repositionAttackKind >= 0)
    GetNpcRangedWorld().RegisterAttack(npc, *target, data.repositionAttackKind);
  // ChooseFireApproach reads both: TakeApproachCover resolves this reference before any search,
  // and `flankMove` tells whether the approach counts as a flank. They have to be stored together,
  // or a new point would carry the old point's flank mark.
  npc.flankMove = query.resultFlanking != 0;
  npc.coverRefs[NpcComponent::kApproachedCover] = NpcCoverRef{query.resultRef[0], query.resultRef[1]};
  if (query.resultFlanking != 0) ClaimFlank(npc, *target);
  stateFlags |= kEndedToReposition;
  ++GetGoapKindCounts().repositions;
  return kFailed;
}

// Runs as a cycle on two variables of the instance. Either one set means a shot or a reload is
// under way; when both read false the last one is wound up, counted if it was a shot, and the next
// may start in the same call.
void Action_Attack_Toss::FireOnTheMove(NpcComponent& npc, zyn::Instance& target) {
  const NpcData& data = *npc.npcData;
  GetNpcStrikeWorld().SetLookTarget(npc, &target);
  zyn::VariableRef attack(npc.instance->handle, kReadyForMobileAttackVariable);
  zyn::VariableRef reload(npc.instance->handle, kReadyForMobileReloadVariable);
  const float distance = npc.GetTargetInfo(target).distance;
  if (attack.GetBool()) {
    const bool stop = distance > data.maxRange ||
                      ((data.flagWord & kRangedIgnoresAllies) == 0 &&
                       npc.FindFriendlyInLineOfFire(&target, nullptr, 0.0f, nullptr, false, kFriendLength, -1.0f, nullptr));
    SetNpcBoolVariable(npc.instance, kStopFiringVariable, stop);
    return;
  }
  if (reload.GetBool()) return;
  if ((stateFlags & kMobileBurst) != 0) {
    stateFlags &= static_cast<uint8_t>(~kMobileBurst);
    npc.firing = false;
    npc.mobileFiring = false;
  }
  if ((stateFlags & kMobileShotToCount) != 0) {
    stateFlags &= static_cast<uint8_t>(~kMobileShotToCount);
    npc.firing = false;
    npc.mobileFiring = false;
    CountShot(npc);
  }
  // Starting needs 200 less than the range at which firing stops: with `maxRange` 1500 a burst
  // starts under 1300 and is stopped beyond 1500, so a target near the limit does not switch it on
  // and off.
  if (!(distance < data.maxRange - kMobileRangeMargin) || !CanFire(npc, &target, true)) return;
  if (NeedsReload(npc)) {
    reload.SetBool(1);
    stateFlags |= kMobileBurst;
    SetNpcBoolVariable(npc.instance, kStopFiringVariable, false);
  } else {
    attack.SetBool(1);
    const float t = npc.assaultMode ? 0.0f : BurstInterval(npc, &target, false);
    nextShotTime = NpcNow() + NpcMsOf(data.mobileBurstTime + t);
    stateFlags |= kMobileShotToCount;
    npc.aimError = RandomSecondsIn(data.mobileAimErrorMin, data.mobileAimErrorMax);
  }
  npc.firing = true;
  // UpdateMotion returns early on `firing` without `mobileFiring`, so both have to be set for this
  // method to be reached again while the burst runs.
  npc.mobileFiring = true;
  npc.shieldBroken = false;
  if (npc.GetSquadInstance() != nullptr) GetNpcRangedWorld().SquadAttackNotice(npc, target);
}

bool Action_Attack_Toss::MayStopAndShoot(NpcComponent& npc, zyn::Instance& target, const GOAP::MoveRequirement* req) {
  const NpcData& data = *npc.npcData;
  const uint32_t now = NpcNow();
  // A `stopCheckDelayMin` of 0 or less turns early stops off.
  if (!(data.stopCheckDelayMin > 0.0f) || now < nextStopCheckTime || npc.levelOrders.holdFire) return false;
  const float distance = npc.GetTargetInfo(target).distance;
  if (data.stopShootRange > 0.0f && distance > data.stopShootRange) return false;
  if (req != nullptr) {
    // Close to its goal the NPC walks on: within 400 of a marked destination, within 200 of a
    // fixed one. A suppressed NPC bound for a marked one does not stop at any distance.
    const zyn::Vector3 goal = req->position;
    if (req->Has3(GOAP::MoveRequirement::kMarkupDestination)) {
      if (npc.suppressed || npc.coverCheckArmed || zyn::DistanceSquared3(npc.instance->position, goal) < kNearCoverSquared)
        return false;
    } else if (req->Has(GOAP::MoveRequirement::kFixedPosition) &&
               zyn::DistanceSquared3(npc.instance->position, goal) < kNearPositionSquared) {
      return false;
    }
  }
  if ((data.flagWord & kRangedIgnoresAllies) == 0 &&
      npc.FindFriendlyInLineOfFire(&target, nullptr, 0.0f, nullptr, false, kFriendLength, -1.0f, nullptr))
    return false;
  if (!(distance > data.maxRange)) {
    bool clear;
    if ((data.flagWord & kRangedHolsterForSetTwo) != 0) {
      zyn::Vector3 end = {};
      clear = npc.TestArcFireLine(nullptr, &target, target.position, &end, nullptr, false);
    } else {
      NpcSightQuery query;
      query.Init(npc, &target);
      query.flags |= NpcSightQuery::kBodyShape;
      clear = query.Test(nullptr);
    }
    if (clear) return true;
  }
  // Reached after a range or line failure, which puts the next test a second off. The refusals
  // above return without setting it.
  nextStopCheckTime = now + kStopRetryMs;
  return false;
}

bool Action_Attack_Toss::AttackPlaceHolds(NpcComponent& npc, zyn::Instance& target, const GOAP::MoveRequirement* req) {
  const GOAP::AttackEffect* effect = Effect();
  zyn::CoverPoint* cover = nullptr;
  if (effect != nullptr && (effect->attackEffectFlags & GOAP::AttackEffect::kUseCover) != 0)
    cover = ResolveNpcCover(NpcCoverRef{effect->attackCoverUnit, effect->attackCoverIndex});
  // Dereferences `cover`, so both places that call it have tested it for null. It gives up the
  // point when it is the NPC's current one, unless a cover check is active or the NPC is already
  // in cover at an unmarked point.
  const auto leave = [&npc, cover]() {
    if (!npc.coverCheckActive && (!npc.inCover || IsMarkedCover(*cover)) && cover == npc.GetCurrentCoverPoint())
      npc.LeaveCover(true);
  };
  if (cover != nullptr && !npc.assaultMode) {
    // ChooseFireApproach adds 50 to the minimum range where this takes 100 off: with a minimum of
    // 300 the point was chosen at 350 and is held to 200, so a target that comes a little nearer
    // does not cancel the walk. A minimum under 100 gives 0.
    float r = RangedMinRange(npc, true, false) - kCoverRangeSlack;
    if (r < 0.0f) r = 0.0f;
    if (!npc.CoverProtects(*cover, &target, r)) {
      leave();
      return false;
    }
  }
  if (req == nullptr || !req->Has3(Move::kFlanking)) return true;
  zyn::Vector3 goal = {};
  // A flanking move with neither cover nor a fixed position has no goal to test and fails.
  if (cover != nullptr) goal = CoverPointPosition(*cover);
  else if (req->Has(Move::kFixedPosition)) goal = req->position;
  else return false;
  if (IsAttackPosition(npc, goal, target, req->Has3(Move::kMarkupDestination))) return true;
  if (cover != nullptr) leave();
  return false;
}

// kFailed gives the attack up when the NPC, the target or the place is gone, kDone ends the walk
// early for a shot, and kRunning goes on. The place is checked before firing, so no shot starts on
// a walk about to be given up.
int32_t Action_Attack_Toss::UpdateMotion(float, int32_t requirementIndex) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kFailed;
  if (GetNpcRangedWorld().TrackSuppression(*npc)) armFlags |= kSuppressorTracked;
  if ((npc->firing && !npc->mobileFiring) || !npc->StatePropertyTrue(kMayActProperty) ||
      npc->StatePropertyTrue(kHoldMotionProperty))
    return kRunning;
  zyn::Instance* target = Target();
  if (target == nullptr) return kFailed;
  const NpcData& data = *npc->npcData;
  GoapPlanStep* step = Plan().StepAt(Step());
  // Points into the plan itself, so the side step below changes the stored requirement. It may be
  // null, which AttackPlaceHolds and MayStopAndShoot both test for.
  GOAP::MoveRequirement* req = step != nullptr ? &GOAP::MoveRequirementOf(step->childParams[0]) : nullptr;
  if (!AttackPlaceHolds(*npc, *target, req)) return kFailed;
  if ((data.flagWord & kRangedFiresOnTheMove) != 0 && !npc->inCover && !npc->levelOrders.holdFire)
    FireOnTheMove(*npc, *target);
  // Firing on the move goes on for other requirements, while early stops and side steps belong to
  // the first.
  if (requirementIndex != 0) return kRunning;
  if (MayStopAndShoot(*npc, *target, req)) return kDone;
  const uint32_t now = NpcNow();
  if (req != nullptr && !req->Has3(Move::kMarkupDestination) && !req->Has(Move::kFixedPosition) &&
      req->Has2(Move::kSightAtEnd) && npc->GetTargetInfo(*target).distance < kSideStepRange &&
      !npc->levelOrders.holdFire && now >= nextSideStepTime) {
    const float nearest = RangedFireMode(data) ? data.minRange : data.tossMinRange;
    zyn::Vector3 spot = {};
    if (FindSideStepPosition(*npc, *target, kMotionSideStep, nearest, data.maxRange, true, &spot)) {
      // The go-to in front of the attack reads its destination from this requirement.
      req->position = spot;
      req->flags |= Move::kFixedPosition;
      req->minDistance = 0.0f;
      req->maxDistance = kSideStepArrival;
      req->flags3 |= Move::kEngageOnSight;
      ++GetGoapKindCounts().sideSteps;
    }
    // Set whether or not a spot was found, which limits the search to one every 330 ms.
    nextSideStepTime = now + kSideStepRetryMs;
  }
  return kRunning;
}
