/*
 * Plans and runs a charge: the NPC turns to its target, then plays a single request that carries
 * both the run and the blow. Precondition checks range, angle, sight and slot and writes the slot
 * it found into the wanted effect. Start hands the data's band to BeginAttack, and Update turns
 * the NPC, gets the request playing and from then on returns the ticket's status as the action's
 * result. The destructor reads that same ticket to tell a completed charge from a broken one, so
 * it must stay intact until then.
 */
#include "game/npc/actions/ActionAttackCharge.h"

#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/AttackData.h"
#include "game/npc/actions/AttackQuery.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

using Effect = GOAP::AttackEffect;

constexpr float kBandNearExtra = 50.0f;
constexpr float kBandFarShare = 0.1f;
constexpr float kBackAwayShare = 0.75f;
constexpr float kChargeTurnTolerance = 0.0349066f;  // 2 degrees

}  // namespace

Action_Attack_Charge::Action_Attack_Charge(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : Action_Attack_Base(plan, step, actionIndex), actionIndex_(actionIndex) {
  // Without an NPC the base class defaults stay in place: the melee type, and -1 for the drift
  // limit and the slot cooldown.
  if (NpcComponent* npc = Npc()) {
    const NpcChargeBlock& charge = npc->npcData->chargeAttack;
    attackType = charge.chargeAttackType;
    targetDriftLimit = charge.chargeBandMax;
    slotCooldown = charge.chargeSlotCooldown;
  }
}

// A dying NPC, or one whose parent is dying, gets no retry memory and no follow-up move. The base
// destructor still runs after this body and does its own release.
Action_Attack_Charge::~Action_Attack_Charge() {
  NpcComponent* npc = Npc();
  if (npc == nullptr || npc->instance->IsDying() || (npc->instance->parent != nullptr && npc->instance->parent->IsDying()))
    return;
  const NpcChargeBlock& charge = npc->npcData->chargeAttack;
  // Stored before the ticket is looked at, so a charge that never got going is delayed as well.
  // The size passed covers one instance handle, not the whole parameter block.
  if (GoapAgent* agent = Plan().Agent(); agent != nullptr && GetParams() != nullptr)
    agent->Remember(NpcNow(), charge.chargeRetryDelay, actionIndex_, *GetParams(), sizeof(zyn::InstanceHandle));
  if (StrikeTicketStatus(ticket) == NpcRequestSlot::kCompleted) {
    GetNpcStrikeWorld().AttackFinished(*npc, attackType, NpcStrikeWorld::kChargeKind, actionIndex_, charge.chargeRetryDelay,
                                       charge.chargeLockoutExtra);
    const Effect* effect = WantedEffect();
    if (effect != nullptr && (effect->attackEffectFlags & Effect::kSquadCoordinated) != 0) {
      const zyn::Vector3 forward = GetInstanceForward(*npc->instance);
      const zyn::Vector3& own = npc->instance->position;
      // The run-out point lies chargeBandMax ahead along the NPC's facing: from (0, 0, 0) facing
      // +x with a band of 600 it is (600, 0, 0).
      const zyn::Vector3 on = {own.x + forward.x * charge.chargeBandMax, own.y + forward.y * charge.chargeBandMax,
                               own.z + forward.z * charge.chargeBandMax, 0.0f};
      npc->MoveTo(on, false, false, 0.0f, 0.0f, nullptr);
    }
  }
  // Update sets this flag when the request plays; clearing it here covers each way out of a charge
  // except the early return above.
  npc->attack.charging = false;
  SetNpcBoolVariable(npc->instance, kLungeEnabledVariable, false);
}

bool Action_Attack_Charge::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&,
                                        float& cost) {
  AttackPlanning p;
  if (!OpenAttackPlanning(agent, wanted, &p)) return false;
  NpcComponent* npc = p.npc;
  Effect& effect = p.Effect();
  zyn::Instance* subject = p.subject;
  const NpcChargeBlock& charge = npc->npcData->chargeAttack;
  // The distance and angle stay those of the subject even when the alternative is charged.
  const TargetInfoCache info = npc->GetTargetInfo(*subject);
  if (charge.chargeMaxStartDistance >= 0.0f && info.distance > charge.chargeMaxStartDistance) return false;
  NpcAttackWorld& world = GetNpcAttackWorld();
  zyn::Instance* target = subject;
  // Penalties gather in a copy, and cost is written only on success, so a refused charge leaves
  // the caller's value alone.
  float planCost = cost;
  // The alternative subject is tried only when the NPC may not use this attack type on the subject
  // itself, and it must be a different live instance. It makes the plan dearer.
  if (!world.CanAttackType(*npc, *subject, charge.chargeAttackType)) {
    target = zyn::GetInstance(effect.alternativeSubject);
    if (target == nullptr || target == subject) return false;
    planCost *= kAlternativeSubjectCost;
  }
  if ((charge.chargeFlags & NpcChargeBlock::kNotWhileArmoured) != 0 && !npc->armourFlag) return false;
  if (charge.chargeRequest < 1) return false;
  if ((charge.chargeFlags & NpcChargeBlock::kNeedsRecentSight) != 0 && world.TimeSinceTargetSeen(*npc) > kRecentSightMs)
    return false;
  // facingAngle is in radians and the limit in degrees; the absolute value treats left and right
  // alike.
  if (std::fabs(info.facingAngle) * kNpcDegreesPerRadian > charge.chargeMaxAngle) return false;
  const float backAway = npc->npcData->backAwayDistance;
  // Charging from too near costs extra instead of being refused. With chargeBandMin 300 and
  // backAwayDistance 360 the limit is 300 - 0.75 * 360 = 30, so a target at 20 raises the cost.
  // This can stack with the alternative subject's factor.
  if (backAway > charge.chargeBandMin && info.distance < charge.chargeBandMin - kBackAwayShare * backAway)
    planCost *= kAlternativeSubjectCost;

  AttackQuery q(*npc, *target, charge.chargeAttackType);
  // Planning uses a tighter band than Start. With chargeBandMin 150 and chargeBandMax 650 the
  // query gets 200 to 650 - 0.1 * 450 = 605, which leaves the target some room to shift before
  // BeginAttack tests 150 to 650.
  q.bandMin = charge.chargeBandMin + kBandNearExtra;
  q.bandMax = charge.chargeBandMax - kBandFarShare * (charge.chargeBandMax - q.bandMin);
  q.pointSearchRange = -1.0f;
  q.viewAngle = charge.chargeViewAngle;
  q.minOwnHealth = charge.chargeMinHealth;
  q.ignoreSlots = (charge.chargeFlags & NpcChargeBlock::kIgnoreSlotRefusals) != 0;
  if (!EvaluateAttack(agent, *p.wanted, p.step, q)) return false;
  effect.slot = q.slot;
  cost = planCost;
  return true;
}

int32_t Action_Attack_Charge::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kFailed;
  // Earlier commands are dropped before the target is even checked, so they end also when the
  // start fails.
  npc->AbortCommands(0);
  if (Target() == nullptr) return kFailed;
  const NpcChargeBlock& charge = npc->npcData->chargeAttack;
  if ((charge.chargeFlags & NpcChargeBlock::kNeedsRecentSight) != 0 &&
      GetNpcAttackWorld().TimeSinceTargetSeen(*npc) > kRecentSightMs)
    return kFailed;
  // No aim point is given, and 0 means no elevation limit. The movement set and look target below
  // are updated whatever the result, which is why it is kept and returned last.
  const int32_t r = BeginAttack(charge.chargeBandMin, charge.chargeBandMax, nullptr, 0.0f);
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  strike.ReselectMovementSet(*npc);
  strike.SetLookTarget(*npc, nullptr);
  return r;
}

int32_t Action_Attack_Charge::Update(float dt) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  // Tested on each update, also while the request plays, so a target that becomes unreachable ends
  // a charge already under way.
  if (npc->IsTargetUnreachable(target, 0.0f, false)) return kFailed;
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  if (chargeStarted) {
    const int32_t status = StrikeTicketStatus(ticket);
    if (status == NpcRequestSlot::kCompleted) attackState |= kStrikeDone;
    strike.TrackStrike(*npc, *target);
    // The ticket's status doubles as the action result, which relies on both using the same
    // numbers for running, done and failed.
    return status;
  }
  if (!TurnTowardsInstance(*npc, *target, dt, kChargeTurnTolerance)) return kRunning;
  ticket = NpcRequestSlot{};
  // The target's position is stored once, just before the request is played; later movement of the
  // target is left to TrackStrike.
  zyn::VariableRef(npc->instance->handle, kLungePositionVariable)
      .SetVector(target->position.x, target->position.y, target->position.z);
  ticket = strike.PlayRequest(*npc, npc->npcData->chargeAttack.chargeRequest);
  // A request that isn't running right after the call counts as a failure. Below the limit the
  // action stays alive and the next update turns and tries again.
  if (StrikeTicketStatus(ticket) != NpcRequestSlot::kRunning) return ++commandFailures >= kMostRequestFailures ? kFailed : kRunning;
  ++strikeCount;
  commandFailures = 0;
  // From here on Update only follows the ticket, so the registration and the counters below happen
  // once per charge.
  chargeStarted = true;
  npc->attack.attacking = true;
  npc->attack.attackReleased = false;
  npc->shieldDestroyed = false;
  GetNpcAttackWorld().RegisterAttacker(*npc, *target);
  npc->attack.charging = true;
  ++GetGoapKindCounts().charges;
  ++GetGoapKindCounts().strikes;
  return kRunning;
}
