// The go-to action's per-frame move step: the destination (a moving target is led, a cover
// point gives its own band), arrival, backing away, the early end on sight of the target,
// facing while moving, the speed, and the move order on a short timer.
#include <algorithm>
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/CharacterNavArea.h"
#include "game/npc/NpcClock.h"
#include "game/npc/actions/ActionGoto.h"
#include "game/npc/actions/GoalVariables.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSystem.h"

namespace {

using Move = GOAP::MoveRequirement;

/// A lead point farther than this from its target moves the destination onto it.
constexpr float kLeadSlack = 25.0f;
/// The mover's height counts unless it lies this far from the instance's.
constexpr float kMoverHeightSlack = 100.0f;
/// Within this (squared) of the destination the NPC has arrived whatever the other tests say.
constexpr float kArrivedSquared = 2500.0f;
/// A stand-off stops this short of the target.
constexpr float kStandOffDistance = 50.0f;
/// The engage-on-sight confirmation times (ms), and the speed share that shortens it.
constexpr uint32_t kConfirmWithoutMover = 500, kConfirmFast = 400, kConfirmSlow = 800;
constexpr float kFastShare = 1.25f;
/// Backing away faces the destination beyond this much inside the band's inner edge.
constexpr float kBackAwayFacingMargin = 200.0f;
/// The move order's refresh near and far from the destination.
constexpr uint32_t kReplanNearMs = 33, kReplanFarMs = 200;
constexpr float kReplanNearSquared = 1000000.0f;
/// Slower than this an NPC may stop at a cover point's near edge; that edge counts only from
/// this far out.
constexpr float kSlowArrivalSpeed = 200.0f;
constexpr float kLeastNearEdge = 50.0f;
/// How much longer than the straight line a direct path may be, to a cover point and
/// otherwise, and how far above a cover point its sight test aims.
constexpr float kMarkupPathRatio = 1.05f;
constexpr float kPathRatio = 1.33f;
constexpr float kMarkupSightRise = 50.0f;
constexpr uint8_t kFacingValue = 1;

bool TimerDue(uint32_t at, uint32_t now) { return static_cast<int32_t>(now - at) >= 0; }

}  // namespace

bool NpcMayFaceWhileMoving(const NpcComponent& npc) {
  const float limit = npc.npcData->faceWhileMovingSpeed;
  const zyn::NavMover* mover = npc.locomotion.mover.get();
  return npc.commands.facingPoint || limit < 0.0f || mover == nullptr || mover->GetSpeed() <= limit;
}

void StopNpcFacing(NpcComponent& npc) {
  if (npc.commands.facingPoint) npc.SetOrientedMovement(true, false, kFacingValue);
}

void SwitchMoverToMoving(NpcComponent& npc) {
  if (npc.locomotion.mover == nullptr || npc.moveAllowed) return;
  npc.SetMoveAllowed(true);
  npc.SetMoverEnabled(true);
}

int32_t Action_Goto::UpdateMove(NpcComponent& npc, float) {
  Move& r = Requirement();
  const NpcData& data = *npc.npcData;
  const uint32_t now = NpcNow();
  zyn::NavMover* mover = npc.locomotion.mover.get();
  const uint32_t confirmMs =
      mover == nullptr ? kConfirmWithoutMover
                       : (mover->GetSpeed() > kFastShare * data.confirmSpeedReference ? kConfirmFast : kConfirmSlow);
  zyn::Instance* target = zyn::GetInstance(r.targetInstance);
  // A passage point reached is let go, and the next move order goes out at once.
  if (const zyn::PassagePoint* held = ResolvePassagePoint(passage_);
      held != nullptr && zyn::DistanceSquared3(npc.instance->position, PassagePointPosition(*held)) <=
                             PassageRadius() * PassageRadius()) {
    ReleasePassage(npc);
    replanAt_ = now;
  }
  // The destination.
  zyn::Vector3 d = DestinationPoint();
  zyn::Vector3 v = d;
  bfx::AreaHandle area;
  if (!r.Has(Move::kFixedPosition)) {
    if (target == nullptr) return Fail();
    d = target->position;
    v = npc.LeadPoint(target);
    if (zyn::Distance(v, d) > kLeadSlack) {
      zyn::GetCharacterNavArea(&area, target, npc.QueryLayer());
      SetDestination(v);
    } else {
      SetDestination(d);
    }
  }
  if (!area.IsValid()) zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, DestinationPoint(), npc.QueryLayer(), kAreaSearchRange);
  // The NPC's reference position.
  bool arrivedMover = false;
  zyn::Vector3 p = npc.instance->position;
  if ((gotoFlags_ & kMoveIssued) != 0 && mover != nullptr) {
    arrivedMover = phase_ > kMoving || npc.IsMoveFinished();
    p = mover->GetPosition();
    if (std::fabs(p.z - npc.instance->position.z) < kMoverHeightSlack) p.z = npc.instance->position.z;
  }
  const float x = zyn::DistanceSquared3(p, d);
  // A cover point's own band: where the NPC stands at it, arrived within its approach radii.
  const zyn::CoverPoint* cover = GotoCoverPoint(r);
  const zyn::CoverDescriptor* coverData = cover != nullptr ? cover->descriptor.Get() : nullptr;
  const float speed = mover != nullptr ? mover->GetSpeed() : 0.0f;
  if (cover != nullptr) {
    SetDestination(CoverPointPosition(*cover));
    if (coverData != nullptr) {
      const float r1 = coverData->approachRadii[0], r2 = coverData->approachRadii[1], r3 = coverData->approachRadii[2];
      float m = std::max(r1, r2);
      if (x <= m * m && r2 > r1 && r1 <= r3 && r3 < r2 && speed < kSlowArrivalSpeed) m = std::max(r1, r3);
      r.minDistance = 0.0f;
      r.maxDistance = m;
      r.flags &= static_cast<uint8_t>(~Move::kCheckDirectPath);
    }
  }
  const bool facingArrival = cover != nullptr && npc.moveRequests[0].hasFacing && !npc.moveRequests[0].walkAllowed;
  const float radius = ArrivalRadius(npc);
  if (x > radius * radius) gotoFlags_ &= static_cast<uint8_t>(~kBackingAway);
  const bool backing = (gotoFlags_ & kBackingAway) != 0;
  if (!r.Has(Move::kOffMeshTolerant)) {
    const bool tooClose = x < r.minDistance * r.minDistance;
    if (tooClose && !backing) {
      // Inside a cover point's near edge a slow NPC may still walk on to the point; the
      // standing place is always known here, so a facing arrival that close has failed.
      const float r3 = coverData != nullptr ? coverData->approachRadii[2] : 0.0f;
      const bool walkOn = !facingArrival && coverData != nullptr && r3 >= kLeastNearEdge && r3 < r.maxDistance &&
                          speed < kSlowArrivalSpeed && x > r3 * r3;
      if (!walkOn) return Fail();
    } else if (!tooClose && x <= radius * radius) {
      const int32_t arrival = ArrivalDecision(npc, target, area, d, x, arrivedMover);
      if (arrival != kGoapRunning) return arrival;
    } else if (target != nullptr && r.Has3(Move::kEngageOnSight) &&
               (cover == nullptr || ((gotoFlags_ & kFacingTarget) != 0 && !npc.suppressed)) && !npc.inFire &&
               zyn::Distance(npc.instance->position, target->position) < r.engageDistance) {
      if (Sees(npc, target, nullptr, NpcSightQuery::kCheckFriendliesInLine)) {
        if (sightSince_ == 0) sightSince_ = now;
        if (now - sightSince_ >= confirmMs) {
          if (cover != nullptr && npc.GetCurrentCoverPoint() == cover) {
            npc.LeaveCover(false);
            r.flags3 &= static_cast<uint8_t>(~Move::kMarkupDestination);
          }
          return kGoapSucceeded;
        }
      } else {
        sightSince_ = 0;
      }
    }
  }
  if (r.giveUpDistance > 0.0f && x > r.giveUpDistance * r.giveUpDistance) return Fail();
  bool run = false, walk = false;
  float speedScale = r.speedScale;
  const bool closedCover = coverData != nullptr && (coverData->approachFlags & zyn::CoverDescriptor::kClosedApproach) != 0;
  ChooseFacing(npc, target, d, x, closedCover, &run, &walk, &speedScale);
  // The move target.
  bool standOff = r.Has3(Move::kStandOff);
  if (backing) {
    zyn::Vector3 away = zyn::vec::Sub(npc.instance->position, d);
    away.NormalizeOrZero();
    d = zyn::vec::Add(npc.instance->position, zyn::vec::Scale(away, kRetreatFactor * data.backAwayDistance));
    v = d;
    standOff = false;
  } else if (standOff && !r.Has(Move::kFixedPosition) && target != nullptr) {
    if (zyn::Distance(v, target->position) < kLeadSlack) {
      zyn::Vector3 toNpc = zyn::vec::Sub(npc.instance->position, target->position);
      if (toNpc.Length() > kStandOffDistance) {
        toNpc.NormalizeOrZero();
        v = zyn::vec::Add(target->position, zyn::vec::Scale(toNpc, kStandOffDistance));
      }
    } else {
      standOff = false;
    }
  }
  if (r.nearTargetDistance > 0.0f && target != nullptr &&
      zyn::Distance(npc.instance->position, target->position) < r.nearTargetDistance)
    speedScale *= r.nearTargetSpeedScale;
  v = ThroughPassage(npc, v, backing);
  npc.UpdateMoveSpeed(x, speedScale, false, run, walk, r.Has3(Move::kSlowDownApproach), r.approachSpeedScale,
                      r.slowDownOuter, r.slowDownInner, r.approachSpeedBoost);
  if ((gotoFlags_ & kMoveIssued) == 0) {
    SetGoalVariables(npc, r);
    gotoFlags_ |= kMoveIssued;
    npc.locomotion.stuckTimerRunning = false;
    npc.ResumeFlight();
  }
  if (TimerDue(replanAt_, now)) {
    float stop = -1.0f, minimum = -1.0f;
    if (!backing) {
      minimum = r.minDistance;
      if (r.Has2(Move::kStopAtRadius))
        stop = radius;
      else if (r.Has2(Move::kStopMidBand))
        stop = r.minDistance + (r.maxDistance - r.minDistance) * 0.5f;
    }
    SwitchMoverToMoving(npc);
    // A cover point with an enter animation is arrived at facing away from its cover direction.
    zyn::Vector3 facing = {};
    const bool faces = coverData != nullptr && coverData->enterCommand != 0;
    if (faces) {
      facing = zyn::vec::Scale(CoverPointDirection(*cover), -1.0f);
      standOff = false;
    }
    npc.Goto(v, r.Has2(Move::kRepulsorOff), standOff, stop, minimum, faces ? &facing : nullptr);
    replanAt_ = now + (x < kReplanNearSquared ? kReplanNearMs : kReplanFarMs);
  }
  if (r.Has3(Move::kMeshCheck) && r.Has(Move::kFixedPosition)) {
    const zyn::Vector3 nearest = area.IsValid() ? zyn::GetNavigationQueries().ClosestPoint(area, DestinationPoint())
                                                : zyn::Vector3{};
    if (!area.IsValid() || zyn::DistanceSquared3(nearest, DestinationPoint()) > radius * radius) return Fail();
  }
  return kGoapRunning;
}

void Action_Goto::ReleasePassage(NpcComponent& npc) {
  if (npc.instance != nullptr) ReleasePassagePoint(passage_, *npc.instance);
  passage_ = {};
}

zyn::Vector3 Action_Goto::ThroughPassage(NpcComponent& npc, const zyn::Vector3& goal, bool backing) {
  const zyn::PassagePoint* held = ResolvePassagePoint(passage_);
  if (held != nullptr && IsPassageOnTheWay(npc.instance->position, goal, *held)) return PassagePointPosition(*held);
  if (passage_.IsSet()) ReleasePassage(npc);
  if (backing) return goal;
  passage_ = ReservePassagePoint(*npc.instance, goal);
  held = ResolvePassagePoint(passage_);
  return held != nullptr ? PassagePointPosition(*held) : goal;
}

int32_t Action_Goto::ArrivalDecision(NpcComponent& npc, zyn::Instance* target, const bfx::AreaHandle& area,
                                     const zyn::Vector3& goal, float distSq, bool arrivedMover) {
  const Move& r = Requirement();
  const bool walks = npc.locomotion.mover != nullptr && (npc.npcData->hitFlags & NpcData::kStationary) == 0;
  if (arrivedMover || distSq <= kArrivedSquared || !walks) return kGoapSucceeded;
  if (npc.inFire) return kGoapRunning;
  if (r.Has(Move::kCheckDirectPath)) {
    const bool toMarkup = r.Has3(Move::kMarkupDestination);
    if (!npc.HasShortPath(area, goal, toMarkup ? kMarkupPathRatio : kPathRatio, r.Has(Move::kStrictDirectPath)))
      return kGoapRunning;
    if (!r.Has2(Move::kSightAtEnd) && target != nullptr) {
      // Only kept up to date here: whether the target is seen from where the NPC will stand.
      zyn::Vector3 aim = goal;
      if (toMarkup) aim.z += kMarkupSightRise;
      if (Sees(npc, target, &aim, 0))
        sightSince_ = sightSince_ == 0 ? NpcNow() : sightSince_;
      else
        sightSince_ = 0;
    }
  }
  if (r.Has2(Move::kSightAtEnd) && target != nullptr) {
    if (!Sees(npc, target, nullptr, 0)) {
      sightSince_ = 0;
      return kGoapRunning;
    }
    if (sightSince_ == 0) {
      sightSince_ = NpcNow();
      return kGoapRunning;
    }
  }
  return kGoapSucceeded;
}

void Action_Goto::ChooseFacing(NpcComponent& npc, zyn::Instance* target, const zyn::Vector3& goal, float distSq,
                               bool closedCover, bool* run, bool* walk, float* speedScale) {
  const Move& r = Requirement();
  const NpcData& data = *npc.npcData;
  const float attention = (gotoFlags_ & kCloseStart) != 0 ? data.closeStartDistance : data.attentionDistance;
  const float attentionRadians = data.attentionDegrees * SenSys::kDegreesToRadians;
  zyn::Instance* watched = nullptr;
  if (r.Has(Move::kFixedPosition)) {
    zyn::Instance* own = npc.GetTarget();
    if (own != nullptr && npc.IsHostileTo(own) &&
        (r.Has2(Move::kAlwaysFaceTarget) ||
         (zyn::Distance(own->position, goal) < attention && npc.GetTargetInfo(*own).distance < attention)))
      watched = own;
  } else if (target != nullptr && npc.IsHostileTo(target)) {
    watched = target;
  }
  bool face = false;
  if ((data.hitFlags & NpcData::kNeverFacesWhileMoving) == 0 && !npc.inFire && watched != nullptr) {
    face = r.Has2(Move::kAlwaysFaceTarget);
    if (!face && !r.Has2(Move::kNoTargetFacing)) {
      const TargetInfoCache info = npc.GetTargetInfo(*watched);
      face = info.distance < attention && std::fabs(info.facingAngle) < attentionRadians;
    }
    const float inner = r.minDistance - kBackAwayFacingMargin;
    if (!face && (gotoFlags_ & kBackingAway) != 0 && distSq > inner * inner)
      face = std::fabs(npc.GetFacingAngleTo(goal)) < attentionRadians;
  }
  *run = r.Has2(Move::kRun);
  *walk = r.Has2(Move::kNoDistanceRun);
  *speedScale = r.speedScale;
  bool coverApproach = false;
  const float closedReach = data.closedCoverApproachDistance;
  if (face && closedCover && distSq <= closedReach * closedReach) {
    // Near a closed cover the NPC runs in at the closed approach's speed, facing nothing.
    *run = true;
    *walk = false;
    *speedScale = data.closedCoverSpeedFactor;
    face = false;
  } else if (face && NpcMayFaceWhileMoving(npc)) {
    *walk = true;
    *run = false;
    npc.FaceTowards(watched->position, false);
  } else {
    face = false;
  }
  if (!face) {
    gotoFlags_ &= static_cast<uint8_t>(~kCloseStart);
    StopNpcFacing(npc);
    coverApproach = closedCover;
  }
  SetNpcBoolVariable(npc.instance, "cover_approach", coverApproach);
  gotoFlags_ = static_cast<uint8_t>(face ? gotoFlags_ | kFacingTarget : gotoFlags_ & ~kFacingTarget);
}
