/*
 * Plans a throw at a target and carries it out. Precondition stores the chosen target's handle in
 * the attack effect, and the object and the throwing band in the scratch step's two child
 * parameter sets. Later methods look the target up again by that handle, so it may be gone by
 * then. OnEvent claims the target's attack point, Start makes the NPC stand, and Update turns,
 * plays the animation and releases the object on its cue. The bits of throwState_ record what was
 * taken and done, and the destructor reads them to decide what to give back.
 */
#include "game/npc/conduct/ActionObjectThrow.h"

#include <cstring>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/navigation/NavMover.h"
#include "game/components/interact/InteractData.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/conduct/CarryCues.h"
#include "game/npc/conduct/CarryInteraction.h"
#include "game/npc/conduct/ConductSteps.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/player/Player.h"

namespace {

using Move = GOAP::MoveRequirement;

// Multiplies the step's cost when the alternative subject is used: a cost of 2 becomes 20, so the
// planner sees it as the dearer choice.
constexpr float kAlternativeCost = 10.0f;
/// Of the ranged flags: the squad's rule is waived for attacks from range.
constexpr uint32_t kRangedSquadWaiver = 0x4;
/// Where the target's attack interaction keeps its flag byte and its point cooldown.
constexpr size_t kAttackFlagsOffset = 0x20;
constexpr size_t kAttackCooldownOffset = 0x40;
/// Of its flag byte: the target's interaction action runs when the attack ends.
constexpr uint8_t kTriggersOnEnd = 1u << 3;
constexpr int32_t kAnyPoint = -1;
/// The state property of a character that spares it from throws unless the thrower is in cover.
constexpr int16_t kSparedFromThrows = 659;

/// Whether objects may be thrown at the subject: it offers no interaction, or its first is an
/// attack interaction that accepts throws.
bool AcceptsThrows(const NpcComponent& npc, zyn::Instance& subject) {
  // Asks with 0 rather than a kind, so the record may be of another kind than an attack; its id
  // has to be checked before the flag byte is read.
  const zyn::InteractionRecord* first = npc.FindInteraction(&subject, 0);
  if (first == nullptr) return true;
  // The flag byte lies at this offset in attack records only. Another kind gives null here and is
  // refused below.
  const uint8_t* flags = first->id == static_cast<uint32_t>(kAttackInteraction)
                             ? reinterpret_cast<const uint8_t*>(first) + kAttackFlagsOffset
                             : nullptr;
  return flags != nullptr && (*flags & Action_Object_Throw::kAcceptsThrows) != 0;
}

float AttackPointCooldown(const NpcComponent& npc, zyn::Instance& target) {
  const zyn::InteractionRecord* record = npc.FindInteraction(&target, kAttackInteraction);
  // Stays 0 without an attack interaction, which the destructor takes as no cooldown to set. The
  // bytes are copied because the record type declares no such field.
  float seconds = 0.0f;
  if (record != nullptr)
    std::memcpy(&seconds, reinterpret_cast<const uint8_t*>(record) + kAttackCooldownOffset, sizeof seconds);
  return seconds;
}

/// Neither the target nor the instance it hangs from is queued for removal: its interaction
/// action may still run.
bool StaysInWorld(const zyn::Instance& target) {
  if ((target.flags & zyn::Instance::kQueuedForRemoval) != 0) return false;
  // Only the direct parent is looked at, not the chain above it.
  return target.parent == nullptr || (target.parent->flags & zyn::Instance::kQueuedForRemoval) == 0;
}

/// A character is a target unless its state says otherwise (then only for an NPC in cover);
/// another object only when it takes throws.
bool Eligible(const NpcComponent& npc, zyn::Instance& subject) {
  const NpcComponent* other = GetInstanceNpcComponent(&subject);
  // A player without an NPC component passes at once. An NPC whose property 659 is true passes
  // only while the thrower is in cover.
  if (other != nullptr || zyn::Player::Of(&subject) != nullptr)
    return other == nullptr || !other->StatePropertyTrue(kSparedFromThrows) || npc.inCover;
  return AcceptsThrows(npc, subject);
}

}  // namespace

// The pointer leads into the interaction record itself, so it is fetched anew for each use and not
// kept between frames.
const uint8_t* AttackInteractionFlags(const NpcComponent& npc, zyn::Instance& target) {
  const zyn::InteractionRecord* record = npc.FindInteraction(&target, kAttackInteraction);
  return record != nullptr ? reinterpret_cast<const uint8_t*>(record) + kAttackFlagsOffset : nullptr;
}

// Tests run from the target to the object to the leave to attack. The caller's cost is written
// only on success, but chosenTarget is already set when a later test refuses.
bool Action_Object_Throw::Precondition(GoapAgent& agent, const GoapActionParams&, GoapActionParams& stepParams,
                                       float& cost) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  GOAP::AttackEffect& effect = GOAP::AttackEffectOf(stepParams);
  zyn::Instance* target = zyn::GetInstance(effect.subject);
  if (target == nullptr) return false;
  float ownCost = cost;
  // The alternative is not put through Eligible; it only has to pass the flag test below, as the
  // first subject does. An alternative equal to the refused target would gain nothing and ends the
  // search.
  if (!Eligible(*npc, *target)) {
    zyn::Instance* alternative = zyn::GetInstance(effect.alternativeSubject);
    if (alternative == nullptr || alternative == target) return false;
    target = alternative;
    ownCost *= kAlternativeCost;
  }
  effect.chosenTarget = target->handle;
  if (const uint8_t* flags = AttackInteractionFlags(*npc, *target); flags != nullptr && (*flags & kAcceptsThrows) == 0)
    return false;
  NpcCarrying& carrying = GetNpcCarrying();
  if (carrying.CarriedObject(*npc) != nullptr || CarryInteractionOf(*npc, target) != nullptr) return false;
  // The object the target asks to be thrown at it, else the nearest one the NPC could carry.
  zyn::Instance* object = nullptr;
  // False refuses the throw outright. True with a null object means the target asks for none in
  // particular, and the search for a usable object follows.
  if (!carrying.FindThrowObject(*npc, *target, &object)) return false;
  if (object == nullptr) object = npc->FindUsableObject(kCarryInteraction, 0, nullptr);
  if (object == nullptr || object == target) return false;
  const zyn::CarryInteraction* carry = CarryInteractionOf(*npc, object);
  // Without a throw animation the throw could never start: such an object is refused.
  if (carry == nullptr || !carry->HasThrowAnimation()) return false;
  const float radius = carry->pickupSearchRadius;
  // Compared as squares to spare the root: with a radius of 500, an object 400 away gives 160000
  // against 250000 and passes.
  if (zyn::DistanceSquared3(object->position, npc->instance->position) > radius * radius) return false;
  const float l = zyn::Distance(object->position, target->position);
  // Measured from the object, not from the NPC, since the NPC will stand at the object after the
  // pickup. With a reach of 1500 and a band end of 500, an object 2000 from the target still
  // passes.
  if (l > carry->throwReach + carry->throwBandMax) return false;
  if (!carrying.MayAttackFromRange(*npc, *target, kThrowAttackType, carry->throwReach,
                                   (npc->npcData->flagWord & kRangedSquadWaiver) != 0, false))
    return false;
  // The requirements are written only when there is a scratch step to hold them; without one the
  // answer and the cost are still given.
  if (GoapPlanStep* step = agent.Candidates().scratchStep) {
    GOAP::ObjectUseArgumentsOf(step->childParams[0]).object = object->handle;
    Move& move = GOAP::MoveRequirementOf(step->childParams[1]);
    move.Reset();
    move.targetInstance = target->handle;
    move.minDistance = carry->throwBandMin;
    move.maxDistance = carry->throwBandMax;
    move.flags2 |= Move::kSightAtEnd;
    move.flags = static_cast<uint8_t>((move.flags | Move::kSoftFailure) & ~Move::kCheckDirectPath);
    // An object 1200 from the target lets the walk go on up to 1700.
    move.giveUpDistance = l + kGiveUpMargin;
    move.speedScale = carry->throwApproachSpeed;
    if ((carry->pickupFlags & zyn::CarryInteraction::kNoDistanceRunOnThrow) != 0) move.flags2 |= Move::kNoDistanceRun;
  }
  cost = ownCost;
  return true;
}

Action_Object_Throw::Action_Object_Throw(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : GOAP::Action(plan, step, actionIndex) {
  // The target comes from the effect that Precondition filled in; the destructor switches the
  // state off again with a null target.
  if (NpcComponent* npc = ConductNpc(*this)) GetNpcCarrying().SetAttacking(*npc, kThrowAttackKind, Target());
}

GOAP::AttackEffect* Action_Object_Throw::Effect() const {
  GoapActionParams* params = GetParams();
  return params != nullptr ? &GOAP::AttackEffectOf(*params) : nullptr;
}

zyn::Instance* Action_Object_Throw::Target() const {
  const GOAP::AttackEffect* effect = Effect();
  return effect != nullptr ? zyn::GetInstance(effect->chosenTarget) : nullptr;
}

// The ticket is released before the NPC is looked up, so that happens even when the NPC is gone.
// What belongs to the NPC is undone next, and the target's part last, because it is skipped when
// the target no longer exists.
Action_Object_Throw::~Action_Object_Throw() {
  ReleaseConductTicket(ticket_);
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return;
  NpcCarrying& carrying = GetNpcCarrying();
  npc->UpdateSquadFollow(true);
  carrying.SetAttacking(*npc, kThrowAttackKind, nullptr);
  // Cleared only when this action set it, so a busy state that was there before survives.
  if (madeBusy_) npc->busy = false;
  // Update gives the reservation back itself at the release, so it is left here only for an object
  // that was not thrown.
  if ((throwState_ & kThrown) == 0) {
    GoapPlanStep* step = Plan().StepAt(Step());
    zyn::Instance* object =
        step != nullptr ? zyn::GetInstance(GOAP::ObjectUseArgumentsOf(step->childParams[0]).object) : nullptr;
    if (object != nullptr) npc->ReserveInteraction(false, object, kCarryInteraction, kAnyPoint);
  }
  if (carrying.CarriedObject(*npc) != nullptr) npc->DropCarriedObject();
  zyn::Instance* target = Target();
  if (target == nullptr) return;
  NpcAttackWorld& world = GetNpcAttackWorld();
  if ((throwState_ & kTargetInteractionStarted) != 0)
    world.TellInteraction(*npc, *target,
                          (throwState_ & kThrown) != 0 ? NpcAttackWorld::kInteractionCompleted
                                                       : NpcAttackWorld::kInteractionAborted);
  // The cooldown is set before the point is given back, and only when it is above zero.
  if ((throwState_ & kTargetPointReserved) != 0) {
    if (const float cooldown = AttackPointCooldown(*npc, *target); cooldown > 0.0f)
      npc->SetInteractionCooldown(target, cooldown);
    world.ReserveAttackPoint(*npc, *target, kAnyPoint, false);
  }
  const uint8_t* flags = AttackInteractionFlags(*npc, *target);
  if (flags != nullptr && (*flags & kTriggersOnEnd) != 0 && StaysInWorld(*target))
    GetNpcStrikeWorld().TriggerInteraction(*npc, *target);
}

// May run more than once, so the two bits keep the point from being reserved twice and the start
// from being told twice. A refused reservation does not fail the action: it still returns running,
// and a later call tries again.
int32_t Action_Object_Throw::OnEvent(int32_t) {
  NpcComponent* npc = ConductNpc(*this);
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kConductFailed;
  if (AttackInteractionFlags(*npc, *target) == nullptr) return kConductRunning;
  NpcAttackWorld& world = GetNpcAttackWorld();
  if ((throwState_ & kTargetPointReserved) == 0 && world.ReserveAttackPoint(*npc, *target, kAnyPoint, true))
    throwState_ |= kTargetPointReserved;
  // The interaction hears of the start only once the point is held; the destructor later answers
  // it with completed or aborted.
  if ((throwState_ & kTargetPointReserved) != 0 && (throwState_ & kTargetInteractionStarted) == 0) {
    world.TellInteraction(*npc, *target, NpcAttackWorld::kInteractionStarted);
    throwState_ |= kTargetInteractionStarted;
  }
  return kConductRunning;
}

int32_t Action_Object_Throw::Start() {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kConductFailed;
  npc->AbortCommands(0);
  zyn::Instance* object = GetNpcCarrying().CarriedObject(*npc);
  // The pickup requirement should have left an object in the hands by now; without one that has a
  // carry interaction there is nothing to throw.
  if (CarryInteractionOf(*npc, object) == nullptr) return kConductFailed;
  npc->StopMoving();
  npc->SetMoveAllowed(false);
  // Walking is barred, yet the mover is left unpaused and marked as running; ResumeMove is called
  // only if it was not running already.
  if (npc->locomotion.mover != nullptr && npc->locomotion.mover->IsPaused()) npc->locomotion.mover->SetPaused(false);
  if (!npc->moverRunning) npc->ResumeMove();
  npc->moverRunning = true;
  npc->moverState = NpcComponent::kMoverStarted;
  zyn::Instance* target = Target();
  SetConductAttackTarget(*npc, target);
  npc->SetLookAtTarget(target, 0, 0);
  return kConductRunning;
}

// Phase 0 turns and requests the animation, phase 1 waits for the cue and the end of the request.
// Phase 1 always returns inside its block.
int32_t Action_Object_Throw::Update(float dt) {
  NpcComponent* npc = ConductNpc(*this);
  if (npc == nullptr) return kConductFailed;
  NpcCarrying& carrying = GetNpcCarrying();
  zyn::Instance* object = carrying.CarriedObject(*npc);
  const zyn::CarryInteraction* carry = CarryInteractionOf(*npc, object);
  zyn::Instance* target = Target();
  // After the release the hands are expected to be empty, so a missing object is a failure only
  // before it.
  if ((throwState_ & kThrown) == 0) {
    if (carry == nullptr) return kConductFailed;
    if (phase_ == 0 && target != nullptr) {
      // Checked in phase 0 only: a band end of 800 allows 1800, and once the animation plays the
      // target may go further without failing the throw.
      const float limit = carry->throwBandMax + kTargetLeeway;
      if (zyn::DistanceSquared3(npc->instance->position, target->position) > limit * limit) return kConductFailed;
    }
  }
  if (phase_ == 1) {
    // The kThrown test makes the release happen once, even if the cue stays set for several
    // frames. The reservation is given back while the object is still known as the carried one.
    if ((throwState_ & kThrown) == 0 && ThrowReleaseDue(*npc)) {
      npc->ReserveInteraction(false, object, kCarryInteraction, kAnyPoint);
      npc->carryValue = 0.0f;
      carrying.ThrowCarriedObject(*npc);
      throwState_ |= kThrown;
      ++GetGoapKindCounts().throws;
    }
    const int32_t status = npc->CommandStatus(ticket_);
    if (status == NpcRequestSlot::kRunning) return kConductRunning;
    ReleaseConductTicket(ticket_);
    // An animation that completed without its cue has thrown nothing, so completion alone does not
    // count as success.
    if (status == NpcRequestSlot::kCompleted && (throwState_ & kThrown) == 0) return kConductFailed;
    return status;
  }
  // Here carry is not null: kThrown is set only in phase 1, so the check above has run. With the
  // target gone the turn is skipped and the throw goes ahead.
  if (target != nullptr && !TurnToFace(*npc, target->position, dt, carry->throwFacingTolerance * kConductRadiansPerDegree))
    return kConductRunning;
  if (!npc->busy) {
    npc->busy = true;  // not to be interrupted while it throws
    madeBusy_ = true;
  }
  if (target != nullptr) GetNpcAttackWorld().SquadEngages(*npc, *target);
  ReleaseConductTicket(ticket_);
  // Each attempt chooses an animation anew, so a refused request may be followed by a different
  // one.
  ticket_ = PlayActionRequest(*npc, ChooseCarryAnimation(carry->throwAnimationCount, carry->throwAnimations.Get()));
  if (npc->CommandStatus(ticket_) == NpcRequestSlot::kRunning) phase_ = 1;  // else tried again next frame
  return kConductRunning;
}
