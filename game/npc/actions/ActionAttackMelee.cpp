/*
 * Plans and runs a close-combat combo, picking one move at a time from the NPC's move table.
 * Precondition derives a distance band from the usable moves, has the shared attack query find a
 * slot and fills in the approach; Start takes up the attack and any interaction the target offers.
 * Update then polls the one `ticket` that pre-strike and strikes share, and calls Strike when
 * neither is running. ComboEnds decides after each completed strike whether another follows. The
 * current move is kept on the NPC, while the follow-up index and strike count belong to the
 * action.
 */
#include "game/npc/actions/ActionAttackMelee.h"

#include <algorithm>
#include <cmath>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/AttackData.h"
#include "game/npc/actions/AttackQuery.h"
#include "game/npc/actions/MeleeMoveChoice.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/player/Player.h"

namespace {

using Effect = GOAP::AttackEffect;
using Move = GOAP::MoveRequirement;

constexpr float kFireTestExtra = 100.0f;
constexpr float kMoveToMeleeWindow = 500.0f;
constexpr uint32_t kUnseenCostMs = 1000;
// An approachedSpeed of 10 thus means 300 units per second.
constexpr float kRushSpeedFactor = 30.0f;  // the data's per-frame speed in units per second
constexpr float kRunThroughAngle = 1.5708f;
constexpr float kRunThroughDistance = 2000.0f;
constexpr float kRunThroughHeight = 100.0f;
constexpr float kTurnTolerance = 0.0174533f;  // 1 degree
constexpr zyn::EventId kMoveToMeleeEvent = zyn::MakeEventId("evActionMoveToMeleeAttack");

bool Flying(const NpcComponent& npc) { return npc.locomotion.flying || npc.locomotion.canFly; }

// The signed difference keeps the comparison right when the unsigned clock wraps: now 0xFFFFFF00
// and retry time 0x100 give -512, so the time still lies ahead. This holds while the two are less
// than 2^31 apart.
bool OnRetryTime(const NpcComponent& npc) { return static_cast<int32_t>(NpcNow() - npc.attack.meleeRetryTime) < 0; }

/// The target rushes in: fast enough and, with an angle limit, coming at the NPC.
bool RushesIn(NpcComponent& npc, zyn::Instance& target) {
  zyn::Vector3 velocity{};
  target.GetVelocity(velocity);
  const float speed = std::sqrt(zyn::Dot3(velocity, velocity));
  if (!(speed >= kRushSpeedFactor * npc.npcData->approachedSpeed) || !(speed > 0.0f)) return false;
  // Without an angle limit speed alone decides, whatever the direction of travel.
  if (!(npc.npcData->approachedDegrees > 0.0f)) return true;
  const zyn::Vector3& own = npc.instance->position;
  const float dx = own.x - target.position.x, dy = own.y - target.position.y, dz = own.z - target.position.z;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(length > 0.0f)) return true;
  // Compares the velocity with the direction from the target to the NPC, so 0 degrees means
  // straight at the NPC. The clamp keeps rounding from pushing acos out of its domain.
  const float c = std::clamp((velocity.x * dx + velocity.y * dy + velocity.z * dz) / (speed * length), -1.0f, 1.0f);
  return std::acos(c) * kNpcDegreesPerRadian <= npc.npcData->approachedDegrees;
}

/// What the move choice reads of the NPC and the target now.
MeleeSituation Situation(NpcComponent& npc, zyn::Instance& target, int32_t slot, const zyn::Vector3& aim,
                         float distance, bool retry, bool interaction) {
  NpcAttackWorld& world = GetNpcAttackWorld();
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  const NpcMeleeBlock& melee = npc.npcData->meleeAttack;
  MeleeSituation s;
  s.rushing = RushesIn(npc, target);
  s.flying = Flying(npc);
  s.onRetryTime = retry;
  s.targetInteraction = interaction;
  s.distance = distance;
  // The sign is dropped here, so left and right look the same to the move choice; Strike reads the
  // signed angle separately to pick a left-hand request.
  s.facingDegrees = std::fabs(GetInstanceYawDifferenceToPoint(*npc.instance, aim)) * kNpcDegreesPerRadian;
  const zyn::Vector3 facing = world.AttackPointFacing(target, slot);
  const zyn::Vector3 point = world.AttackPoint(target, slot);
  const float fx = facing.x, fy = facing.y, dx = npc.instance->position.x - point.x, dy = npc.instance->position.y - point.y;
  const float lengths = std::sqrt((fx * fx + fy * fy) * (dx * dx + dy * dy));
  // Horizontal angle between the attack point's facing and the line from that point to the NPC: 0
  // in front of it, 180 behind. If either vector has no length the angle counts as 0.
  s.sideDegrees = lengths > 0.0f ? std::acos(std::clamp((fx * dx + fy * dy) / lengths, -1.0f, 1.0f)) * kNpcDegreesPerRadian
                                 : 0.0f;
  const zyn::Vector3 aimed = npc.AimPoint(&target, -1);
  s.elevationDegrees = AttackElevation(npc.instance->position, aimed) * kNpcDegreesPerRadian;
  // A target that is out of sight counts as fresh too, not just one seen for less than the window.
  s.fresh = !world.Sees(npc, target) || strike.SeenForMs(npc) < AttackMs(melee.freshSightWindow);
  return s;
}

// Distance and angle fields keep their defaults here; callers that care where the NPC stands
// compare its distance with the returned band themselves.
MeleeBand Band(NpcComponent& npc, zyn::Instance& target, bool rushing, bool retry) {
  MeleeSituation s;
  s.rushing = rushing;
  s.flying = Flying(npc);
  s.onRetryTime = retry;
  s.targetInteraction = GetNpcAttackWorld().OffersAttackInteraction(npc, target);
  return ComputeMeleeBand(npc.npcData->meleeAttack, s, npc.attack.disabledMoves);
}

bool HasCooldownMove(const NpcMeleeBlock& melee) {
  const NpcMeleeMove* moves = melee.meleeMoves.Get();
  for (uint32_t i = 0; moves != nullptr && i < melee.meleeMoveCount; ++i)
    if ((moves[i].moveFlags & NpcMeleeMove::kCooldown) != 0) return true;
  return false;
}

// Gives the attack query a view angle that covers the most tolerant move; the choice of a move
// applies the tighter limits later. An empty table yields 0.
float WidestSideAngle(const NpcMeleeBlock& melee) {
  float widest = 0.0f;
  const NpcMeleeMove* moves = melee.meleeMoves.Get();
  for (uint32_t i = 0; moves != nullptr && i < melee.meleeMoveCount; ++i) widest = std::max(widest, moves[i].maxSideAngle);
  return widest;
}

/// The NPC's current move with its table entry, or null.
const NpcMeleeMove* CurrentMove(const NpcComponent& npc) {
  const NpcMeleeBlock& melee = npc.npcData->meleeAttack;
  const int32_t current = npc.attack.currentMeleeMove;
  // The index lives on the NPC and is not tied to this table, so both ends are checked before it
  // is used.
  if (current < 0 || static_cast<uint32_t>(current) >= melee.meleeMoveCount || melee.meleeMoves.Get() == nullptr)
    return nullptr;
  return &melee.meleeMoves.Get()[current];
}

/// The first usable follow-up of `move` after `after`, or -1.
int32_t NextFollowUp(const NpcMeleeMove& move, int32_t after, float awayFromSquad) {
  // The search goes forward from the last index and does not wrap: after 0 in a chain of three it
  // tries 1, then 2. An `after` of -1 starts at 0.
  for (int32_t i = std::max(after + 1, 0); static_cast<uint32_t>(i) < move.followUpCount; ++i)
    if (FollowUpUsable(move, i, awayFromSquad)) return i;
  return -1;
}

// Writes the planner's approach requirement from the melee data. On refusal it returns early with
// the requirement partly filled, so the caller must drop the plan when `refused` is set.
void FillApproach(NpcComponent& npc, const NpcMeleeBlock& melee, Move& approach, float nearEnd, float d, bool* refused) {
  approach.flags2 |= Move::kStopMidBand;
  if ((melee.meleeFlags & NpcMeleeBlock::kFlyingMelee) != 0 && npc.CanFly2D()) {
    float offset = 0.0f;
    // The random height is drawn while the NPC is already in the air; one that can fly but is on
    // the ground gets an offset of 0.
    if (npc.locomotion.flying && (melee.flightStrikeHeightMin != 0.0f || melee.flightStrikeHeightMax != 0.0f)) {
      offset = zyn::GlobalRandom().NextFloatInRange(melee.flightStrikeHeightMin, melee.flightStrikeHeightMax);
    }
    // A flyer well inside the near end is refused: with a near end of 200, a distance below 180
    // fails.
    if (d < nearEnd * 0.9f) {
      *refused = true;
      return;
    }
    approach.flags = static_cast<uint8_t>(approach.flags & ~(Move::kWalkAllowed | Move::kFlightArrivalAction));
    approach.heightOffset = offset;
  }
  if ((melee.meleeFlags & NpcMeleeBlock::kApproachRuns) != 0) {
    approach.flags2 |= Move::kRun;
  } else if ((melee.meleeFlags & NpcMeleeBlock::kApproachStyleRuns) != 0 && npc.attack.approachStyle) {
    approach.flags2 |= Move::kRun;
  } else {
    approach.flags2 |= Move::kNoDistanceRun;
  }
  if ((melee.meleeFlags & NpcMeleeBlock::kNoTargetFacing) != 0) approach.flags2 |= Move::kNoTargetFacing;
  approach.flags2 |= Move::kRepulsorOff | Move::kSightAtEnd;
  approach.speedScale = melee.meleeApproachValue;
  if ((melee.meleeFlags & NpcMeleeBlock::kSlowApproach) != 0) {
    approach.flags3 |= Move::kSlowDownApproach;
    approach.approachSpeedScale = melee.meleeApproachExtra[0];
    approach.slowDownOuter = melee.meleeApproachExtra[1];
    approach.slowDownInner = melee.meleeApproachExtra[2];
    approach.approachSpeedBoost = melee.meleeApproachExtra[3];
  }
  // The budget is relative to the present distance: 600 away with an extra of 400 gives up at
  // 1000. A negative extra leaves the limit as it was.
  if (melee.meleeBudgetExtra >= 0.0f) approach.giveUpDistance = d + melee.meleeBudgetExtra;
}

}  // namespace

Action_Attack_Melee::Action_Attack_Melee(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : Action_Attack_Base(plan, step, actionIndex), actionIndex_(actionIndex) {
  // Set before the NPC lookup, so the bit is there even if the constructor returns early.
  attackState |= kFallbackAllowed;
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  const NpcMeleeBlock& melee = npc->npcData->meleeAttack;
  attackType = melee.meleeAttackType;
  if (zyn::Instance* target = Target()) {
    const MeleeBand band = Band(*npc, *target, RushesIn(*npc, *target), OnRetryTime(*npc));
    // The drift limit is the far end of the band, with -1 standing for no valid band.
    targetDriftLimit = band.valid ? band.farEnd : -1.0f;
    const float d = npc->GetTargetInfo(*target).distance;
    // Announces the approach when the target is just out of reach: with a far end of 300, between
    // 300 and 800 units. An unseen player gets a bark, other cases send the event.
    if (band.valid && band.farEnd > 0.0f && d > band.farEnd && d < band.farEnd + kMoveToMeleeWindow) {
      if (zyn::Player::Of(target) != nullptr && !GetNpcAttackWorld().Sees(*npc, *target))
        PlayNpcBark(*npc, kNpcBarkAttackUnseenPlayerOffset);
      else if (zyn::EventManager* events = zyn::GetEventManager())
        events->SendMessage(npc->instance, kMoveToMeleeEvent, 0);
    }
  }
  slotCooldown = melee.meleeSlotCooldown;
  SetNpcBoolVariable(npc->instance, kMeleeActionVariable, true);
}

// The body runs before the base destructor, which therefore finds an empty ticket.
Action_Attack_Melee::~Action_Attack_Melee() {
  if (NpcComponent* npc = Npc()) SetNpcBoolVariable(npc->instance, kLungeEnabledVariable, false);
  ticket = NpcRequestSlot{};
}

// `cost` is written on success alone, since the sum is built in planCost. The step's slot and
// approach, however, may already be changed when a late test refuses.
bool Action_Attack_Melee::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&,
                                       float& cost) {
  AttackPlanning p;
  if (!OpenAttackPlanning(agent, wanted, &p) || p.npc->attack.meleeDisabled) return false;
  NpcComponent* npc = p.npc;
  Effect& effect = p.Effect();
  zyn::Instance* target = p.subject;
  NpcAttackWorld& world = GetNpcAttackWorld();
  const NpcMeleeBlock& melee = npc->npcData->meleeAttack;
  float planCost = cost;
  if (!world.CanAttackType(*npc, *target, melee.meleeAttackType)) {
    // The alternative subject replaces the target for the tests below and makes the plan dearer by
    // a factor. It is not put through the CanAttackType test here.
    target = zyn::GetInstance(effect.alternativeSubject);
    if (target == nullptr) return false;
    planCost *= kAlternativeSubjectCost;
  }
  const bool retry = OnRetryTime(*npc);
  const bool rushing = RushesIn(*npc, *target);
  const MeleeBand band = Band(*npc, *target, rushing, retry);
  if (!band.valid) return false;
  const float d = npc->GetTargetInfo(*target).distance;
  const bool interaction = world.OffersAttackInteraction(*npc, *target);
  // Inside the band some move must fit right now, angles aside, because the NPC can still turn.
  // Outside it the test is skipped, since the approach will change the distance.
  if (band.nearEnd <= d && d <= band.farEnd) {
    MeleeSituation s = Situation(*npc, *target, effect.slot, world.AttackPoint(*target, effect.slot), d, retry, interaction);
    s.ignoreAngles = true;
    if (ChooseMeleeMove(melee, s, npc->attack.disabledMoves) == MeleeSituation::kNone) return false;
  }
  // The limit binds when the NPC is also marked chaseLimited; UpdateMotion applies the same pair
  // of conditions during the approach.
  if (melee.meleeChaseLimit > 0.0f && d > melee.meleeChaseLimit && npc->attack.chaseLimited) return false;
  // An NPC that is not fire immune and stands in fire refuses a target well out of reach: with a
  // far end of 300, beyond 400 units.
  if (d > band.farEnd + kFireTestExtra && (npc->npcData->flags & NpcData::kFireImmune) == 0 &&
      GetNpcStrikeWorld().StandsInFire(*npc))
    return false;

  AttackQuery q(*npc, *target, melee.meleeAttackType);
  q.bandMin = band.nearEnd;
  q.bandMax = band.farEnd;
  // On retry time the search for attack points shrinks to the band itself.
  q.pointSearchRange = retry ? band.farEnd : melee.meleePointSearchRange;
  q.viewAngle = WidestSideAngle(melee);
  q.minOwnHealth = melee.meleeMinHealth;
  q.ignoreSlots = (melee.meleeFlags & NpcMeleeBlock::kIgnoreSlotRefusals) != 0;
  q.mayEngageAlone = true;
  q.ignoreConductorRefusal = true;
  q.alwaysApplyRangeLimit = retry;
  if (!EvaluateAttack(agent, *p.wanted, p.step, q)) return false;
  effect.slot = q.slot;
  // Without retry time and without engaging alone the plan passes. Otherwise it needs both:
  // engaged alone and a move flagged kCooldown in the table. Retry time with a normal engagement
  // is therefore refused.
  if ((retry || q.engagedAlone) && !(q.engagedAlone && HasCooldownMove(melee))) return false;

  bool refused = false;
  FillApproach(*npc, melee, GOAP::MoveRequirementOf(p.step->childParams[q.requirementIndex]), band.nearEnd,
               zyn::Distance(npc->instance->position, target->position), &refused);
  if (refused) return false;
  // Added after the alternative-subject factor, so this surcharge is not multiplied.
  if (melee.meleeUnseenCost != 0.0f && world.TimeSinceTargetSeen(*npc) > kUnseenCostMs) planCost += melee.meleeUnseenCost;
  cost = planCost;
  return true;
}

// Running commands are aborted first, even if the start then fails for want of a target or a valid
// band.
int32_t Action_Attack_Melee::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kFailed;
  npc->AbortCommands(0);
  zyn::Instance* target = Target();
  if (target == nullptr) return kFailed;
  const NpcMeleeBlock& melee = npc->npcData->meleeAttack;
  // Rushing is passed as false, so this band can differ from the one the planner or the
  // constructor worked with.
  MeleeBand band = Band(*npc, *target, false, OnRetryTime(*npc));
  if (!band.valid) return kFailed;
  NpcAttackWorld& world = GetNpcAttackWorld();
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  if (world.OffersAttackInteraction(*npc, *target)) {
    // The flag records that the point is held, so it is reserved once. A refused reservation ends
    // the start before the interaction is told anything.
    if ((interactionState & kInteractionReserved) == 0) {
      if (!world.ReserveAttackPoint(*npc, *target, WantedEffect()->slot, true)) return kFailed;
      interactionState |= kInteractionReserved;
    }
    world.TellInteraction(*npc, *target, NpcAttackWorld::kInteractionStarted);
    interactionState |= kInteractionStarted;
    strike.SetInteractionTarget(*npc, target);
  }
  // The far end grows by the middle of the strike heights, because Strike measures to an aim point
  // raised by that amount: heights of 100 and 200 add 150.
  if (npc->locomotion.canFly && melee.flightStrikeHeightMin > 0.0f)
    band.farEnd += melee.flightStrikeHeightMin + (melee.flightStrikeHeightMax - melee.flightStrikeHeightMin) * 0.5f;
  const int32_t r = BeginAttack(band.nearEnd, band.farEnd, nullptr, 0.0f);
  // Reached with a running attack, so a start that fails does not switch flight off at this point.
  if (r == kRunning && (melee.meleeFlags & NpcMeleeBlock::kFlyingMelee) != 0 && npc->locomotion.canFly)
    npc->SetFlying(false);
  strike.ReselectMovementSet(*npc);
  strike.SetLookTarget(*npc, nullptr);
  return r;
}

// Pre-strike and strike requests share this counter, and a request of either kind that starts
// resets it. kRunning lets the next Update submit again.
int32_t Action_Attack_Melee::CountFailure() {
  return ++commandFailures >= kMostRequestFailures ? kFailed : kRunning;
}

// Called with the finished strike already in strikeCount, so a limit of 1 ends the combo after one
// strike.
bool Action_Attack_Melee::ComboEnds(NpcComponent& npc, zyn::Instance& target) {
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  const NpcMeleeBlock& melee = npc.npcData->meleeAttack;
  if ((interactionState & kInteractionStarted) != 0 && strike.InteractionEndsCombo(npc, target, strikeCount)) {
    strike.TriggerInteraction(npc, target);
    return true;
  }
  int32_t limit = melee.meleeComboLimit;
  if ((WantedEffect()->attackEffectFlags & Effect::kSquadCoordinated) != 0) {
    // A coordinated attack ends at once when the squad is gone or no longer strikes; otherwise the
    // squad's own limit replaces the normal one.
    if (npc.GetSquadInstance() == nullptr || !strike.SquadStrikes(npc, target)) return true;
    limit = melee.meleeSquadComboLimit;
  }
  // A follow-up still to come raises the limit to the move's own chain.
  if (const NpcMeleeMove* move = CurrentMove(npc);
      move != nullptr && static_cast<int64_t>(move->followUpCount) > int64_t{limit} - 1 &&
      NextFollowUp(*move, followUpIndex, strike.AwayFromSquadDegrees(npc)) >= 0)
    limit = comboLimit;
  // With a limit of 2 and a current move of three follow-ups, one still usable, the limit became
  // 4, so two strikes do not end the combo. The 64-bit comparison above keeps a limit of 0 from
  // wrapping.
  return strikeCount >= limit;
}

// Settles the running request first and picks something new last, so a strike or pre-strike that
// ends can be followed by the next request in the same frame.
int32_t Action_Attack_Melee::Update(float dt) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  // The attack is bound to its target: if the NPC's attack target changes, the action fails
  // instead of switching over.
  if (npc == nullptr || target == nullptr || npc->GetAttackTarget() != target) return kFailed;
  if (const NpcComponent* other = GetInstanceNpcComponent(target); other != nullptr && other->dead) return kFailed;
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  const NpcMeleeBlock& melee = npc->npcData->meleeAttack;
  // Gives way to a seize attack by failing, even in the middle of a strike.
  if ((melee.meleeFlags & NpcMeleeBlock::kYieldToSeize) != 0 &&
      (npc->npcData->seizeAttack.seizeFlags & NpcSeizeBlock::kAlternativeSeize) != 0 && strike.CanSeizeNow(*npc, *target) &&
      GetNpcAttackWorld().CanAttackType(*npc, *target, npc->npcData->seizeAttack.seizeAttackType))
    return kFailed;

  if ((attackState & kStrikeRunning) != 0) {
    const int32_t status = StrikeTicketStatus(ticket);
    if (status != NpcRequestSlot::kRunning && status != NpcRequestSlot::kCompleted) return status;
    if (status == NpcRequestSlot::kCompleted) {
      attackState |= kStrikeDone;
      BattleConductor::Get().SetCooldownsShared(target, attackType, -1.0f, -1.0f, false);
      // If the combo goes on, this cleared bit lets control fall through to the next strike below.
      // kStrikeDone stays set.
      attackState = static_cast<uint8_t>(attackState & ~kStrikeRunning);
      if (ComboEnds(*npc, *target)) {
        if ((interactionState & kInteractionStarted) != 0) interactionState |= kInteractionCompleted;
        strike.AttackFinished(*npc, attackType, NpcStrikeWorld::kMeleeKind, actionIndex_, melee.meleeRetryDelay,
                              melee.meleeLockoutExtra);
        ++GetGoapKindCounts().combosEnded;
        return kDone;
      }
    } else {
      strike.TrackStrike(*npc, *target);
      if ((melee.meleeFlags & NpcMeleeBlock::kFlyingMelee) != 0 && npc->locomotion.canFly &&
          (meleeState & kRunThroughOrdered) == 0 && std::fabs(npc->GetTargetInfo(*target).facingAngle) > kRunThroughAngle) {
        // The bit is not cleared again, so an attack orders one run-through at most, once the
        // target is more than 90 degrees off the NPC's facing.
        meleeState |= kRunThroughOrdered;
        const zyn::Vector3 forward = GetInstanceForward(*npc->instance);
        const zyn::Vector3& own = npc->instance->position;
        zyn::Vector3 goal = {own.x + forward.x * kRunThroughDistance, own.y + forward.y * kRunThroughDistance,
                             own.z + forward.z * kRunThroughDistance, 0.0f};
        // The goal lies 2000 units ahead along the present facing, but not lower than 100 above
        // the target, so a flyer heading down is lifted.
        goal.z = std::max(goal.z, target->position.z + kRunThroughHeight);
        npc->MoveTo(goal, false, false, 0.0f, 0.0f, nullptr);
      }
    }
  }
  if ((meleeState & kPreStrikeRunning) != 0) {
    const int32_t status = StrikeTicketStatus(ticket);
    const bool expired = static_cast<int32_t>(NpcNow() - preStrikeEnd) >= 0;
    // The pre-strike ends when its request completes or its time is up, whichever comes first.
    // Forgetting the ticket frees it for the strike, which may follow in this same call.
    if (status == NpcRequestSlot::kCompleted || (status == NpcRequestSlot::kRunning && expired)) {
      ticket = NpcRequestSlot{};
      meleeState = static_cast<uint8_t>(meleeState & ~kPreStrikeRunning);
    } else if (status == NpcRequestSlot::kRunning) {
      npc->TurnTo(target->position, dt, 0.0f, npc->GetTurnRate(), 0.0f);
    } else {
      return kFailed;
    }
  }
  if ((attackState & kStrikeRunning) != 0 || (meleeState & kPreStrikeRunning) != 0) return kRunning;

  // A target with an interaction gets no pre-strike until that interaction has completed.
  const bool interactionOpen = (interactionState & kTargetHasInteraction) == 0 || (interactionState & kInteractionCompleted) != 0;
  // hasAttacked guards lastAttackEnd, which means nothing before a first attack. The unsigned
  // difference stays right when the clock wraps.
  const bool preStrike = interactionOpen && !preStrikePlayed_ && melee.preStrikeWindow > 0.0f &&
                         melee.preStrikeRequest != 0 && npc->attack.hasAttacked &&
                         NpcNow() - npc->attack.lastAttackEnd < AttackMs(melee.preStrikeWindow);
  // Sight is needed for starting a pre-strike or a strike; a request already running has returned
  // above and is not interrupted by losing it.
  if (!GetNpcAttackWorld().Sees(*npc, *target)) return kFailed;
  if (preStrike) {
    ticket = strike.PlayRequest(*npc, melee.preStrikeRequest);
    if (StrikeTicketStatus(ticket) != NpcRequestSlot::kRunning) return CountFailure();
    commandFailures = 0;
    preStrikePlayed_ = true;
    meleeState |= kPreStrikeRunning;
    // The same window serves twice: as the longest gap since the last attack and as the longest
    // time the pre-strike may hold up the strike.
    preStrikeEnd = NpcNow() + AttackMs(melee.preStrikeWindow);
    return kRunning;
  }
  const int32_t r = Strike(*npc, *target, dt);
  if ((attackState & kStrikeRunning) != 0) preStrikeEnd = 0;
  return r;
}

// Three outcomes: a move fits and its request is submitted, no move fits the angle and the NPC
// turns for a frame, or neither helps and the action fails.
int32_t Action_Attack_Melee::Strike(NpcComponent& npc, zyn::Instance& target, float dt) {
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  const NpcMeleeBlock& melee = npc.npcData->meleeAttack;
  const int32_t slot = WantedEffect()->slot;
  zyn::Vector3 aim = GetNpcAttackWorld().AttackPoint(target, slot);
  const bool flying = Flying(npc);
  // Flyers aim at the middle of their strike heights: a minimum of 100 and a maximum of 200 raise
  // the point by 150.
  if (flying) aim.z += melee.flightStrikeHeightMin + (melee.flightStrikeHeightMax - melee.flightStrikeHeightMin) * 0.5f;
  const float distance = zyn::Distance(npc.instance->position, aim);
  const NpcMeleeMove* current = CurrentMove(npc);
  // Advances the chain before the choice, because the choice takes the follow-up into account. The
  // step is undone below if the request does not start.
  followUpIndex = current != nullptr ? NextFollowUp(*current, followUpIndex, strike.AwayFromSquadDegrees(npc)) : -1;
  const bool retry = (attackState & kFallbackSlot) != 0 || OnRetryTime(npc);
  MeleeSituation s = Situation(npc, target, slot, aim, distance, retry, (interactionState & kTargetHasInteraction) != 0);
  s.currentMove = npc.attack.currentMeleeMove;
  s.followUpIndex = followUpIndex;
  const int32_t chosen = ChooseMeleeMove(melee, s, npc.attack.disabledMoves);
  const float angle = npc.GetTargetInfo(target).facingAngle;
  if (chosen != MeleeSituation::kNone) {
    const NpcMeleeMove& move = melee.meleeMoves.Get()[chosen];
    turnSide = 0.0f;
    if (flying) npc.attack.lunge = true;
    // A follow-up request wins, provided the same move was chosen again and the entry has one.
    // Next comes the left-hand request for a negative angle, then the move's own.
    int32_t request = move.request;
    if (move.followUpCount > 0 && followUpIndex >= 0 && move.followUps.Get()[followUpIndex].request != 0 &&
        chosen == npc.attack.currentMeleeMove)
      request = move.followUps.Get()[followUpIndex].request;
    else if (move.leftRequest != 0 && angle < 0.0f)
      request = move.leftRequest;
    // Written before the request is played, so the variable already holds this strike's target
    // position when the request starts.
    zyn::VariableRef(npc.instance->handle, kLungePositionVariable)
        .SetVector(target.position.x, target.position.y, target.position.z);
    ticket = strike.PlayRequest(npc, request);
    if (StrikeTicketStatus(ticket) != NpcRequestSlot::kRunning) {
      // Steps back so the next search tests the same entry again: a failed follow-up 2 leaves 1,
      // and the search resumes at 2.
      if (followUpIndex >= 0) --followUpIndex;
      if (CountFailure() == kFailed) return kFailed;
    } else {
      attackState |= kStrikeRunning;
      commandFailures = 0;
      // The opening strike plus its follow-ups; ComboEnds uses this while the chain still has a
      // usable entry.
      comboLimit = static_cast<int32_t>(move.followUpCount) + 1;
      // strikeCount does not include this strike yet, so the block runs from the second strike on
      // and marks the NPC as attacking again.
      if (strikeCount > 0) {
        npc.attack.attacking = true;
        npc.attack.attackReleased = false;
        GetNpcAttackWorld().RegisterAttacker(npc, target);
      }
      ++strikeCount;
      ++GetGoapKindCounts().strikes;
      // A different move starts its own chain at follow-up 0. The comparison must come before
      // currentMeleeMove is overwritten.
      if (chosen != npc.attack.currentMeleeMove) followUpIndex = -1;
      npc.attack.currentMeleeMove = chosen;
    }
    strike.ReselectMovementSet(npc);
    strike.SetLookTarget(npc, nullptr);
    return kRunning;
  }
  // No move fits the angle: turn on the spot towards the side where one would.
  if ((angle <= 0.0f && turnSide > 0.0f) || (angle >= 0.0f && turnSide < 0.0f)) return kFailed;
  // Searches again without the angle limits. A hit means that only the angle is wrong, so turning
  // can help; without one the attack fails.
  s.ignoreAngles = true;
  const int32_t turnMove = ChooseMeleeMove(melee, s, npc.attack.disabledMoves);
  if (turnMove == MeleeSituation::kNone || (melee.meleeFlags & NpcMeleeBlock::kNeverTurn) != 0) return kFailed;
  const NpcMeleeMove& move = melee.meleeMoves.Get()[turnMove];
  const zyn::Vector3& own = npc.instance->position;
  zyn::Vector3 point = target.position;
  // Compares the middle of the move's facing range with the present angle. At 80 degrees, a range
  // of 0 to 60 turns the NPC towards the target. A range of 120 to 180 turns it to the mirrored
  // point, away from the target: from x 100 with the target at 300, that is -100.
  if (!((move.minFacing + move.maxFacing) * 0.5f < std::fabs(angle) * kNpcDegreesPerRadian))
    point = {2.0f * own.x - target.position.x, 2.0f * own.y - target.position.y, 2.0f * own.z - target.position.z, 0.0f};
  // Already facing the point to within a degree and still no move fits, so more turning would not
  // help.
  if (std::fabs(GetInstanceYawDifferenceToPoint(*npc.instance, point)) <= kTurnTolerance) return kFailed;
  npc.TurnTo(point, dt, kTurnTolerance, npc.GetTurnRate(), 0.0f);
  // Remembered for the next frame: if the angle has reached zero or changed sign by then, the NPC
  // has turned past the target and the attack fails rather than swinging back and forth. Choosing
  // a move resets it.
  turnSide = angle;
  return kRunning;
}

// The base decides first, and any result other than running is passed on; the melee limits can
// then end an approach but not complete one.
int32_t Action_Attack_Melee::UpdateMotion(float dt, int32_t requirementIndex) {
  if (const int32_t r = Action_Attack_Base::UpdateMotion(dt, requirementIndex); r != kRunning) return r;
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  // While a strike holds the body, the distance and target tests below are skipped.
  if (StrikeHoldsBody(*npc)) return kRunning;
  NpcAttackWorld& world = GetNpcAttackWorld();
  const NpcMeleeBlock& melee = npc->npcData->meleeAttack;
  if (melee.meleeChaseLimit > 0.0f && npc->attack.chaseLimited &&
      zyn::Distance(npc->instance->position, target->position) > melee.meleeChaseLimit)
    return kFailed;
  // Some interactions demand that their target is also the NPC's current target; if that changes
  // on the way, the approach fails.
  if (world.OffersAttackInteraction(*npc, *target) &&
      (GetNpcStrikeWorld().InteractionEntryFlags(*npc, *target) & kAttackEntryNeedsCurrentTarget) != 0 &&
      npc->GetTarget() != target)
    return kFailed;
  return kRunning;
}
