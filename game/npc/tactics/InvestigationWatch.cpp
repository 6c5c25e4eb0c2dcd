// The investigation's watch while it runs and while the steps before it run: the approach's
// sight and arrival checks, its end when something better is known, and its notice to allies.
#include <cmath>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/GoalVariables.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/tactics/ActionInvestigate.h"
#include "game/npc/tactics/TacticsSteps.h"

namespace {

/// Allies are told every 330 ms, within 2000 (squared).
constexpr uint32_t kAllyNoticeMs = 330;
constexpr float kAllyNoticeRangeSq = 4000000.0f;
/// How long an ally's notice holds.
constexpr uint32_t kAllyNoticeHoldMs = 10000;
/// The approach checks its sight every 250 ms, from 25 (squared 625) away, at the spot raised by 50.
constexpr uint32_t kSightCheckMs = 250;
constexpr float kSightFromSq = 625.0f;
constexpr float kSpotRaise = 50.0f;
/// A blocked sight line still sees the spot when it reaches over 90 % of the way, short by under 75.
constexpr float kNearlyThereShare = 0.9f;
constexpr float kNearlyThereShort = 75.0f;
/// A fire near the spot (within 150, squared) ends the walk.
constexpr float kFireNearSq = 22500.0f;
/// A later stimulus supersedes the investigation when its subject moved this much, or its spot
/// lies this far (squared 200) from the investigated one.
constexpr float kSubjectMovedFarther = 300.0f;
constexpr float kOtherSpotSq = 40000.0f;
/// A repeated noise supersedes only once 330 ms newer and nearer by a tenth.
constexpr uint32_t kRepeatNewerMs = 330;
constexpr float kRepeatNearerShare = 0.9f;
/// A hostile subject is remembered as seen for ten days.
constexpr float kRememberForever = -1.0f;
/// The turn of the animation step's facing: its flags.
constexpr uint32_t kFacingTurnFlags = 5;
constexpr float kWatchFacingTolerance = 0.0261799f;

bool SeenNow(NpcComponent& npc, zyn::Instance* subject) {
  return subject != nullptr && npc.senses.FindEntry(subject, SenSys::kSenseSeen, 0) != nullptr;
}

}  // namespace

void Action_Investigate::Conclude(NpcComponent& npc) {
  if ((investigateState_ & kConcluded) != 0) return;
  investigateState_ |= kConcluded;
  zyn::Instance* subject = zyn::GetInstance(Effect().subject);
  if (subject != nullptr && npc.IsHostileTo(subject)) npc.RememberInstance(subject, kRememberForever);
}

bool Action_Investigate::IsSuperseded(NpcComponent& npc, const GOAP::StimulusGoal& e) {
  zyn::Instance* subject = zyn::GetInstance(e.subject);
  if (subject != nullptr && npc.IsHostileTo(subject) && SeenNow(npc, subject)) return true;
  NpcStimulusChoice s;
  if (!npc.PickStimulusToInvestigate(&s)) return false;
  if (s.reacted) {
    if (e.lowAlert != 0) return true;
    if (e.stimulusTime >= s.lastTime) return false;
    if (!(s.source == e.subject)) return true;
    if (subject != nullptr)
      return zyn::Distance(subject->position, e.position) - zyn::Distance(subject->position, s.point) > kSubjectMovedFarther;
    return zyn::DistanceSquared3(s.point, e.position) > kOtherSpotSq;
  }
  if (e.unbounded != 0 && s.kind != kDistractionKind) return false;
  if (s.kind == kRepeatedNoiseKind && e.stimulusType == kRepeatedNoiseKind) {
    const float toNew = npc.DistanceTo(s.point);
    const float toOld = npc.DistanceTo(e.position);
    if (e.stimulusTime + kRepeatNewerMs < s.lastTime && toNew < toOld && toNew < kRepeatNearerShare * toOld) {
      investigateState_ |= kSuperseded;
      return true;
    }
    return false;
  }
  return s.kind == kDistractionKind && e.stimulusType != kDistractionKind && e.lowAlert != 0;
}

void Action_Investigate::NoticeAlliesWhenDue(NpcComponent& npc) {
  const uint32_t now = NpcNow();
  if (now < nextAllyNotice_) return;
  nextAllyNotice_ = now + kAllyNoticeMs;
  BattleConductor& conductor = BattleConductor::Get();
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    zyn::Instance* other = conductor.GetIndividualAt(i);
    if (other == nullptr || other == npc.instance || !npc.IsFriendlyTo(other)) continue;
    NpcComponent* ally = GetInstanceNpcComponent(other);
    if (ally == nullptr || ally->dead) continue;
    if (npc.DistanceSquaredTo(other->position) < kAllyNoticeRangeSq) ally->NoteAllyInvestigating();
  }
}

bool Action_Investigate::SpotInView(NpcComponent& npc, zyn::Instance* subject) const {
  if (SeenNow(npc, subject)) return true;
  NpcSightQuery query;
  query.Init(npc, subject);
  zyn::Vector3 raised = targetPosition_;
  raised.z += kSpotRaise;
  query.targetPoint = raised;
  query.flags |= NpcSightQuery::kExplicitTargetPoint;
  zyn::Vector3 reached = {};
  if (query.Test(&reached)) return true;
  const zyn::Vector3 start = query.GetStartPoint();
  const float whole = zyn::Distance(start, raised);
  const float got = zyn::Distance(start, reached);
  return got > kNearlyThereShare * whole && whole - got < kNearlyThereShort;
}

void Action_Investigate::WatchApproach(NpcComponent& npc, float lookAround) {
  const uint32_t now = NpcNow();
  if ((investigateState_ & kConcluded) != 0 || lookAround <= 0.0f || now < nextSightCheck_) return;
  nextSightCheck_ = now + kSightCheckMs;
  const float d2 = npc.DistanceSquaredTo(targetPosition_);
  if (d2 >= kSightFromSq && !SpotInView(npc, zyn::GetInstance(Effect().subject))) {
    startTime_ = 0;
    return;
  }
  const float arrival = ByAlert(npc.npcData->investigationArrival, Low());
  if (d2 < arrival * arrival) Conclude(npc);
  if (startTime_ == 0)
    startTime_ = now;
  else if (now - startTime_ > NpcMsOf(lookAround))
    Conclude(npc);
}

int32_t Action_Investigate::UpdateMotion(float, int32_t code) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kGoapRunning;
  NoticeAlliesWhenDue(*npc);
  if (BodyHeld(*npc)) return kGoapRunning;
  const GOAP::StimulusGoal& e = Effect();
  if (IsSuperseded(*npc, e)) return kGoapSucceeded;
  if (code == kAnimationRequirement && !ImmediateKind()) {
    SetGoalVariablesTo(*npc, &targetPosition_);
    npc->TurnToward(targetPosition_, 1.0f, kWatchFacingTolerance, kTacticsDefaultTurnRate, kFacingTurnFlags);
  } else if (code == kMoveRequirement && !ImmediateKind()) {
    if (npc->DistanceSquaredTo(e.position) < kFireNearSq && npc->IsPointInFire(e.position)) {
      if (npc->inFire) {
        Conclude(*npc);
      } else {
        investigateState_ |= kCloseEnough;
      }
      return kGoapSucceeded;
    }
    WatchApproach(*npc, ByAlert(npc->npcData->lookAroundSeconds, Low()));
  }
  if (approachDeadline_ != 0 && NpcNow() >= approachDeadline_) Conclude(*npc);
  return kGoapRunning;
}

void NpcComponent::NoteAllyInvestigating() {
  if (sighting.combatActive) return;
  if (sighting.friendInvestigatingUntil == 0) SetNpcBoolVariable(instance, "npc_friend_investigating_nearby", true);
  sighting.friendInvestigatingUntil = NpcNow() + kAllyNoticeHoldMs;
}

void NpcComponent::ExpireAllyInvestigationNotice(uint32_t now) {
  if (sighting.friendInvestigatingUntil == 0 || now < sighting.friendInvestigatingUntil) return;
  SetNpcBoolVariable(instance, "npc_friend_investigating_nearby", false);
  sighting.friendInvestigatingUntil = 0;
}
