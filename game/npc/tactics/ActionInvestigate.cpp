/*
 * Sends an NPC to the place of a stimulus, has it look around there and marks what it heard as
 * dealt with. Precondition judges reach and fills the step's animation and move requirements, and
 * OnEvent answers the codes of those two by claiming a conductor channel or arming the approach
 * deadline. Start checks the distance again, then Update faces the spot, requests the look-around
 * and polls its ticket until LookAroundDone gives the result. The bits of investigateState_ carry
 * what happened across these calls. The destructor reads them to settle sense memory and the
 * channel, and takes down the investigating marks the constructor put up.
 */
#include "game/npc/tactics/ActionInvestigate.h"

#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/GoalVariables.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/tactics/TacticsSteps.h"

namespace {

using Move = GOAP::MoveRequirement;

/// The animation requirement faces within 2.5 degrees, the walk within 1.5.
constexpr float kAnimationFaceTolerance = 0.0436332f;
// Update also turns the NPC to within this before it asks for the look-around.
constexpr float kWalkFaceTolerance = 0.0261799f;
/// The walk's band, and its band under the kind-2 rule (met at once).
constexpr float kWalkBand = 100.0f;
constexpr float kImmediateBand = 999999.0f;
/// The give-up distance: 1.5 times the distance now plus this.
constexpr float kWalkGiveUpSlack = 2500.0f;
constexpr float kWalkGiveUpFactor = 1.5f;
/// Out of reach at the start beyond this share of the radius; the bar then lasts 2.5 s.
constexpr float kStartReachFactor = 1.05f;
constexpr float kOutOfReachBarSeconds = 2.5f;
/// An unbounded investigation's look-around concludes only this far (squared 100) from the spot.
constexpr float kUnboundedConcludeSq = 10000.0f;
/// The conductor's cooldown of the type's own.
constexpr float kOwnCooldown = -1.0f;
/// The variables the animation graph reads, and the stagger's events.
constexpr const char* kInvestigatingVariable = "npc_investigating";
constexpr const char* kAnimIndexVariable = "npc_investigation_anim_index";
constexpr const char* kHighAlertStarted = "evActionInvestigationStartedHighAlert";
constexpr const char* kLowAlertStarted = "evActionInvestigationStartedLowAlert";
/// The look-around animations take turns by the count of investigations begun.
constexpr uint32_t kAnimIndexCycle = 4;

// Shared by all NPCs, so two that begin one after the other get different look-around animations.
uint32_t gInvestigationCount = 0;

// Views the parameter block in place, without a copy, so the result lives only as long as the
// block.
const GOAP::StimulusGoal& StimulusOf(const GoapActionParams& params) {
  return *reinterpret_cast<const GOAP::StimulusGoal*>(&params);
}

zyn::Instance* Subject(const GOAP::StimulusGoal& e) { return zyn::GetInstance(e.subject); }

// A stimulus without a subject, or whose subject is gone, is not hostile.
bool HostileSubject(const NpcComponent& npc, const GOAP::StimulusGoal& e) {
  zyn::Instance* subject = Subject(e);
  return subject != nullptr && npc.IsHostileTo(subject);
}

// Index 0 serves low alert and 1 high alert, the same order as in the other per-alert pairs.
int8_t SlotByAlert(const NpcData& data, bool low) { return data.investigationSlot[low ? 0 : 1]; }

bool SquadEngaged(const NpcComponent& npc) {
  const Squad* squad = GetSquadOfInstance(zyn::GetInstance(npc.squadHandle));
  return squad != nullptr && squad->engaged;
}

}  // namespace

// The high-alert value falls back to the low one when it is not above zero: {4, 0} gives 4 at
// either alert, {4, 2} gives 2 at high alert.
float ByAlert(const float (&values)[2], bool low) { return low || values[1] <= 0.0f ? values[0] : values[1]; }
// Here only 0 falls back, so a negative high-alert value is used as it stands.
int32_t ByAlert(const int32_t (&values)[2], bool low) { return low || values[1] == 0 ? values[0] : values[1]; }

uint32_t Action_Investigate::InvestigationCount() { return gInvestigationCount; }

bool Action_Investigate::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->instance == nullptr || npc->npcData == nullptr) return false;
  const GOAP::StimulusGoal& e = StimulusOf(wanted);
  const NpcData& data = *npc->npcData;
  const bool immediate = e.stimulusType == kImmediateKind;
  const bool low = e.lowAlert != 0;
  const float d2 = npc->DistanceSquaredTo(e.position);
  const float r = data.investigationRadius;
  // Starts as the raw position, so the walk has a goal even if the projection leaves it unchanged.
  zyn::Vector3 onNavigation = e.position;
  const float offNavigationSq = npc->ProjectionDistanceSq(e.position, &onNavigation, 0.0f);
  // All four conditions must hold for a refusal. With a radius of 1000, a bounded stimulus 1500
  // away is still accepted if it lies 50 off the navigation, since the walk can bring the NPC
  // near.
  if (!immediate && d2 >= r * r && e.unbounded == 0 && offNavigationSq > r * r) return false;
  GoapPlanStep* step = agent.Candidates().scratchStep;
  // Without a scratch step only the answer is wanted, and there are no requirements to fill.
  if (step == nullptr) return true;
  GOAP::InputActionArguments& animation = GOAP::InputActionArgumentsOf(step->childParams[kAnimationRequirement]);
  animation.actionId = e.playAnimation != 0 ? ByAlert(data.investigationAnimation, low) : 0;
  animation.faceInstance = {0, 0};
  animation.faceTolerance = kAnimationFaceTolerance;
  animation.faceFirst = 0;
  animation.keepFacing = 0;
  Move& walk = GOAP::MoveRequirementOf(step->childParams[kMoveRequirement]);
  // Clears the walk first, because the flag lines below change single bits and leave the rest.
  walk.Reset();
  walk.position = onNavigation;
  walk.targetInstance = {0, 0};
  walk.minDistance = 0.0f;
  walk.maxDistance = immediate ? kImmediateBand : kWalkBand;
  // A stimulus 1000 away gives 1000 * 1.5 + 2500 = 4000.
  walk.giveUpDistance = std::sqrt(d2) * kWalkGiveUpFactor + kWalkGiveUpSlack;
  if (!immediate) walk.facingTolerance = kWalkFaceTolerance;
  walk.flags = static_cast<uint8_t>((walk.flags | Move::kFixedPosition) & ~Move::kCheckDirectPath);
  // Written both ways, so the bit follows the stimulus whatever Reset left in it.
  walk.flags = static_cast<uint8_t>(e.unbounded != 0 ? walk.flags | Move::kSoftFailure : walk.flags & ~Move::kSoftFailure);
  const auto setBit = [&walk](uint8_t bit, bool on) {
    walk.flags2 = static_cast<uint8_t>(on ? walk.flags2 | bit : walk.flags2 & ~bit);
  };
  setBit(Move::kSightAtEnd, !immediate);
  // At high alert the NPC runs; at low alert it does not, and kNoDistanceRun is set as well.
  setBit(Move::kRun, !low);
  setBit(Move::kNoDistanceRun, low);
  return true;
}

Action_Investigate::Action_Investigate(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : GOAP::Action(plan, step, actionIndex) {
  const GOAP::StimulusGoal& e = Effect();
  // A copy of its own, because Start may move it to the subject's present position while the
  // effect keeps the original.
  targetPosition_ = e.position;
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return;
  const zyn::Instance& instance = *npc->instance;
  zyn::VariableRef::MakeInstanceVariable(instance, kInvestigatingVariable).SetInt(e.stimulusType);
  // Counted before the index is taken, so the first investigation gets 1, the fourth 0 and the
  // fifth 1 again.
  ++gInvestigationCount;
  zyn::VariableRef::MakeInstanceVariable(instance, kAnimIndexVariable)
      .SetInt(static_cast<int32_t>(gInvestigationCount % kAnimIndexCycle));
  npc->storedPointB = targetPosition_;
  npc->investigating = true;
  npc->SetHighAlert(true);
  BattleConductor::Get().ArmInvestigationGate();
  // Only a hostile subject is noted. The destructor wipes the note unless LookAroundDone confirmed
  // the subject.
  if (HostileSubject(*npc, e)) npc->investigated = e.subject;
}

const GOAP::StimulusGoal& Action_Investigate::Effect() const {
  static const GoapActionParams kNone{};  // an action outside a plan step investigates nothing
  const GoapActionParams* params = GetParams();
  return StimulusOf(params != nullptr ? *params : kNone);
}

// Undoes the constructor's marks on every ending. The effect and the state bits are read here, so
// both must still be valid when the action is destroyed.
Action_Investigate::~Action_Investigate() {
  ResetTicket(ticket_);
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return;
  const GOAP::StimulusGoal& e = Effect();
  if ((investigateState_ & kHostileConfirmed) == 0) npc->investigated = {0, 0};
  // A superseded investigation leaves the heard entries unmarked, so they are not written off by
  // an action that did not see them through.
  if ((investigateState_ & kSuperseded) == 0) {
    npc->RefreshSenseMemory();
    constexpr float kNearSq = 62500.0f;  // heard entries within 250 of the NPC count as the same
    for (uint32_t i = 0; i < npc->senses.EntryCount(); ++i) {
      SenSys::SenseMemoryEntry& entry = npc->senses.EntryAt(i);
      if (entry.kind != SenSys::kSenseHeard || entry.subId == 0) continue;
      // The same type and subject are not enough: the entry must also be near the NPC or carry the
      // very time of this stimulus. A later sound from the same subject far away thus stays open.
      const bool same = entry.subId == e.stimulusType && entry.instance == e.subject &&
                        (npc->DistanceSquaredTo(entry.position) <= kNearSq || entry.lastTime == e.stimulusTime);
      // After a distraction, heard entries of types this NPC does not react to are closed along
      // with it.
      const bool ignored = e.stimulusType == kDistractionKind && !npc->ReactsToStimulus(entry.subId);
      if (same || ignored) entry.entryFlags |= SenSys::SenseMemoryEntry::kInvestigated;
    }
  }
  zyn::Instance* subject = Subject(e);
  // Released only if OnEvent was granted the channel, and under the slot chosen by the same alert
  // level as the request.
  if ((investigateState_ & kSlotHeld) != 0 && subject != nullptr)
    BattleConductor::Get().ReleaseChannel(npc->instance, subject, SlotByAlert(*npc->npcData, Low()));
  if (!npc->dead) npc->UpdateSquadFollow(true);
  zyn::VariableRef::MakeInstanceVariable(*npc->instance, kInvestigatingVariable).SetBool(0);
  npc->investigating = false;
  npc->lastInvestigationEnd = NpcNow();
}

int32_t Action_Investigate::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return 2;
  // The immediate kind needs neither walk nor look-around: it concludes and is done.
  if (ImmediateKind()) {
    Conclude(*npc);
    return kGoapSucceeded;
  }
  npc->AbortCommands(0);
  const GOAP::StimulusGoal& e = Effect();
  // Slightly wider than the radius Precondition uses: a radius of 1000 allows 1050, so an NPC
  // stopping just outside is not turned away.
  const float reach = kStartReachFactor * npc->npcData->investigationRadius;
  if ((investigateState_ & kCloseEnough) == 0 && npc->DistanceSquaredTo(targetPosition_) > reach * reach) {
    // A bounded stimulus out of reach is barred for a while, so it is not picked again at once. An
    // unbounded one carries on and looks toward where the subject is now.
    if (e.unbounded == 0) {
      AvoidFor(kOutOfReachBarSeconds);
      return 2;
    }
    if (zyn::Instance* subject = Subject(e)) targetPosition_ = subject->position;
  }
  PauseFlyer(*npc);
  npc->UpdateSquadFollow(true);
  StandStill(*npc);
  // Set only once, so a repeated Start does not lengthen the look-around.
  if (startTime_ == 0) startTime_ = NpcNow();
  return kGoapRunning;
}

int32_t Action_Investigate::LookAroundDone(NpcComponent& npc) {
  const GOAP::StimulusGoal& e = Effect();
  const NpcData& data = *npc.npcData;
  // The distance test uses the effect's original position, not targetPosition_, which Start may
  // have moved.
  if ((data.investigationFlags & NpcData::kLookAroundAlwaysConcludes) != 0 ||
      (e.unbounded != 0 && npc.DistanceSquaredTo(e.position) >= kUnboundedConcludeSq)) {
    Conclude(npc);
  } else if ((investigateState_ & kConcluded) == 0 && (data.investigationFlags & NpcData::kHostileSubjectEndsAtOnce) != 0 &&
             HostileSubject(npc, e)) {
    // Keeps the subject noted in the NPC after the destructor, and returns before the bar below,
    // so no bar is set in this case.
    investigateState_ |= kHostileConfirmed;
    return kGoapSucceeded;
  }
  if (data.investigationBarSeconds > 0.0f) AvoidFor(data.investigationBarSeconds);
  return kGoapSucceeded;
}

int32_t Action_Investigate::Update(float) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return 2;
  const GOAP::StimulusGoal& e = Effect();
  // Comes before any other work: an investigation that has been replaced ends as done, not as
  // failed.
  if (IsSuperseded(*npc, e)) return kGoapSucceeded;
  NoticeAlliesWhenDue(*npc);
  const NpcData& data = *npc->npcData;
  const uint32_t now = NpcNow();
  const float lookAround = ByAlert(data.lookAroundSeconds, Low());
  // Running out of time concludes the investigation but does not end the action; a pending request
  // is still polled to its end below.
  if ((investigateState_ & kConcluded) == 0 && lookAround > 0.0f && now - startTime_ > NpcMsOf(lookAround)) Conclude(*npc);
  if ((investigateState_ & kRequestPending) != 0) {
    const int32_t status = ConductTicketStatus(ticket_);
    if (status != kGoapRunning) {
      ResetTicket(ticket_);
      // Cleared before LookAroundDone, so the finished request is not polled again. Any status but
      // success is passed on as the result.
      investigateState_ &= static_cast<uint8_t>(~kRequestPending);
      return status == kGoapSucceeded ? LookAroundDone(*npc) : status;
    }
  }
  // Placed after the poll, so a look-around that finishes in this frame still counts even if the
  // squad has just become engaged.
  if (SquadEngaged(*npc)) return 2;
  if ((investigateState_ & kRequestPending) != 0) return kGoapRunning;
  if (!FacePoint(*npc, targetPosition_, kWalkFaceTolerance)) return kGoapRunning;
  if (RequestAnimation(*npc, ByAlert(data.lookAroundRequest, Low()), ticket_)) {
    investigateState_ |= kRequestPending;
    requestFailures_ = 0;
  } else if (++requestFailures_ > kTacticsMostRefusals) {
    return 2;
  }
  return kGoapRunning;
}

int32_t Action_Investigate::OnEvent(int32_t code) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kGoapRunning;
  const GOAP::StimulusGoal& e = Effect();
  const NpcData& data = *npc->npcData;
  if (code == kAnimationRequirement) {
    zyn::Instance* subject = Subject(e);
    const int8_t slot = SlotByAlert(data, Low());
    if (subject != nullptr && slot != -1) {
      // With a subject and a slot other than -1, the channel is a condition: a refusal fails the
      // step before any event is sent.
      if (!BattleConductor::Get().RequestAttackChannel(npc->instance, subject, slot, AttackChannelMode::kTakeBriefly,
                                                       false, kOwnCooldown))
        return 2;
      // Tells the destructor that there is a channel to give back.
      investigateState_ |= kSlotHeld;
    }
    if (zyn::EventManager* events = zyn::GetEventManager()) {
      if (!Low()) {
        events->SendByName(kHighAlertStarted, npc->instance, 0, nullptr, 0);
      } else if (e.unbounded == 0) {
        // The low-alert event carries the stimulus type, the high-alert one nothing. The payload
        // is a local, valid only until this block ends.
        const auto kind = static_cast<uint32_t>(e.stimulusType);
        events->SendByName(kLowAlertStarted, npc->instance, static_cast<int32_t>(sizeof kind), &kind, 0);
      }
    }
    SetGoalVariablesTo(*npc, &targetPosition_);
  } else if (code == kMoveRequirement) {
    const float limit = data.approachLimitSeconds[Low() ? 0 : 1];  // each alert's own: no fallback
    // A limit of zero or less leaves the deadline unset.
    if (limit > 0.0f) approachDeadline_ = NpcArmFor(limit);
  }
  return kGoapRunning;
}
