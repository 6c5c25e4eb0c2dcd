/*
 * Runs the heroic attack, a plan step with three requirements before its strike: a flag, a run-up
 * and a pre-attack request. Precondition tests the situation and fills in those requirements. As
 * the plan works through them, OnEvent marks the NPC as heroic, retakes the strike slot and moves
 * the weapons, while UpdateMotion steers the approach through the shared run record. Update then
 * turns the NPC and plays the strike, picking a slower request if the run record shows a long slow
 * spell. The destructor undoes the marks and the weapon swap, and treats anything but a completed
 * strike as a failure.
 */
#include "game/npc/actions/ActionAttackHeroic.h"

#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/AttackData.h"
#include "game/npc/actions/AttackQuery.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/SeizeRules.h"
#include "game/npc/actions/SingleRequestAttack.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

using Effect = GOAP::AttackEffect;
using Move = GOAP::MoveRequirement;

// Added to the distance at planning time to get the run-up's give-up distance: a target 800 away
// gives 1800.
constexpr float kRunUpGiveUpExtra = 1000.0f;
constexpr uint32_t kSlowStrikeMs = 750;
// Turns a random integer from 0 to 65535 into a fraction from 0 to just under 1.
constexpr float kChanceScale = 65536.0f;
/// The weapon-swap lock word while the heroic attack has the weapons moved.
constexpr int32_t kHeroicSwapLock = 2;
constexpr int32_t kSwapUnlocked = 0;
/// Both drop times of a weapon put away at the end: it keeps what it has.
constexpr float kUnlimitedDropSpeed = 1.0e8f;
constexpr const char* kHeroicActiveVariable = "heroic_attack_active";

bool HeroicHas(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

// Used by Start alone. Precondition fills its own AttackQuery from the same data, so a change to
// the band, view angle or elevation should reach both.
SingleRequestTuning HeroicTuning(const NpcHeroicBlock& h) {
  SingleRequestTuning t;
  t.attackType = h.heroicAttackType;
  t.needsRecentSight = HeroicHas(h.heroicFlags, NpcHeroicBlock::kNeedsRecentSight);
  t.bandMin = h.heroicBandMin;
  t.bandMax = h.heroicBandMax;
  t.viewAngle = h.heroicViewAngle;
  t.maxElevation = h.heroicMaxElevation;
  return t;
}

/// The weapon swaps apply on the master copy of an NPC that swaps around the attack and
/// holsters its main weapon.
bool SwapsWeapons(const NpcComponent& npc) {
  const uint32_t flags = npc.npcData->flags;
  return HeroicHas(npc.npcData->heroicAttack.heroicFlags, NpcHeroicBlock::kWeaponSwap) && npc.instance->IsNetMaster() &&
         !HeroicHas(flags, NpcData::kKeepsWeapons);
}

}  // namespace

Action_Attack_Heroic::Action_Attack_Heroic(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : Action_Attack_Base(plan, step, actionIndex), actionIndex_(actionIndex) {
  // Approach() in the base class looks up the step's record by this index, so it must name the
  // pre-attack requirement and not the default 0.
  attackEffectIndex = kPreAttackRequirement;
  interactionState |= kHeroicSlot;
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  const NpcHeroicBlock& h = npc->npcData->heroicAttack;
  attackType = h.heroicAttackType;
  targetDriftLimit = h.heroicBandMax;
  slotCooldown = h.heroicSlotCooldown;
  // Set as soon as the action is built, before any requirement has run.
  SetNpcBoolVariable(npc->instance, kMeleeActionVariable, true);
}

Action_Attack_Heroic::~Action_Attack_Heroic() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  const NpcHeroicBlock& h = npc->npcData->heroicAttack;
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  // Mirrors what OnEvent switched on. A plan dropped before its first event never set these, so
  // there is nothing to take back.
  if (heroicActive) {
    zyn::VariableRef(npc->instance->handle, kHeroicActiveVariable).SetInt(0);
    npc->attack.heroicAttack = false;
    strike.ShareHeroic(*npc, false);
  }
  SetNpcBoolVariable(npc->instance, kLungeEnabledVariable, false);
  // Update sets strikeCompleted only when the ticket completes, so a lost target, a refused slot
  // or an interrupted plan all take this branch.
  if (!strikeCompleted) {
    if (HeroicHas(h.heroicFlags, NpcHeroicBlock::kReleaseHeldOnFailure)) strike.ReleaseWeaponHeld(*npc);
    if (HeroicHas(h.heroicFlags, NpcHeroicBlock::kPutAwayOnFailure)) {
      // Each item is put away before its slot is cleared, since the slot is what leads to the
      // instance.
      for (uint32_t slot = 0; slot < NpcComponent::kItemSlots; ++slot) {
        if (zyn::Instance* item = npc->GetItemInstance(slot)) {
          npc->PutAwayItem(*item, false, npc->ItemDropSpeed());
          npc->SetItemSlot(slot, nullptr);
        }
      }
    }
  }
  // Comes after the failure handling, so it works on the slots as that left them. Its own guard
  // makes it do nothing for an NPC that doesn't swap.
  SwapWeaponsBack(*npc);
}

// Remembers the main weapon in the holster slot and sets the lock word. The lock is set even when
// there is no main weapon to remember; SwapWeaponsBack clears it under the same guard.
void Action_Attack_Heroic::SwapWeaponsIn(NpcComponent& npc) {
  if (!SwapsWeapons(npc)) return;
  zyn::Instance* main = npc.GetItemInstance(NpcComponent::kMainSlot);
  if (HeroicHas(npc.npcData->flags, NpcData::kHolstersMainWeapon) && main != nullptr) {
    zyn::Instance* holstered = npc.GetItemInstance(NpcComponent::kHolsterSlot);
    if (holstered == main) {
      npc.SetItemSlot(NpcComponent::kHolsterSlot, nullptr);
    } else {
      // A different weapon already in the holster slot is put away first, because the next line
      // overwrites the slot.
      if (holstered != nullptr) npc.PutAwayItem(*holstered, true, npc.ItemDropSpeed());
      npc.SetItemSlot(NpcComponent::kHolsterSlot, main);
    }
  }
  npc.attack.weaponSwapLock = kHeroicSwapLock;
}

// Moves the remembered weapon back to the main slot. It may run without SwapWeaponsIn having run,
// for example when the plan ends early; with an empty holster slot it just clears the lock.
void Action_Attack_Heroic::SwapWeaponsBack(NpcComponent& npc) {
  if (!SwapsWeapons(npc)) return;
  zyn::Instance* holstered = npc.GetItemInstance(NpcComponent::kHolsterSlot);
  if (HeroicHas(npc.npcData->flags, NpcData::kHolstersMainWeapon) && holstered != nullptr) {
    NpcStrikeWorld::MeleeWeaponChoice choice;
    zyn::Instance* main = npc.GetItemInstance(NpcComponent::kMainSlot);
    // Whatever now sits in the main slot is put away only if it is another instance with a
    // different object id; a weapon of the same kind is simply replaced in the slot. The choice is
    // used only as a yes or no, and its contents are not read.
    if (GetNpcStrikeWorld().ChooseMeleeWeapon(npc, &choice) && main != nullptr && main != holstered &&
        (main->objectData == nullptr || main->objectData->objectId != holstered->objectData->objectId))
      npc.PutAwayItem(*main, false, kUnlimitedDropSpeed);
    // The main slot is filled before the holster slot is emptied, so the weapon is held in a slot
    // throughout.
    npc.SetItemSlot(NpcComponent::kMainSlot, holstered);
    npc.SetItemSlot(NpcComponent::kHolsterSlot, nullptr);
  }
  npc.attack.weaponSwapLock = kSwapUnlocked;
}

bool Action_Attack_Heroic::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&,
                                        float& cost) {
  AttackPlanning p;
  if (!OpenAttackPlanning(agent, wanted, &p)) return false;
  NpcComponent* npc = p.npc;
  Effect& effect = p.Effect();
  zyn::Instance* subject = p.subject;
  const NpcHeroicBlock& h = npc->npcData->heroicAttack;
  if (HeroicHas(h.heroicFlags, NpcHeroicBlock::kNeedsArmourGone) &&
      !npc->CheckArmour(h.heroicArmourCount, h.heroicArmourList.Get()))
    return false;
  NpcAttackWorld& world = GetNpcAttackWorld();
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  zyn::Instance* target = subject;
  // Written back to cost only at the very end, so no refusal on the way changes the caller's cost.
  float planCost = cost;
  if (!world.CanAttackType(*npc, *subject, h.heroicAttackType)) {
    target = zyn::GetInstance(effect.alternativeSubject);
    if (target == nullptr || target == subject) return false;
    planCost *= kAlternativeSubjectCost;
  }
  // Measured to the chosen target, which may be the alternative, and used again below for the
  // give-up distance and the intercept test.
  const float d = npc->GetTargetInfo(*target).distance;
  if (d < h.heroicMinStartDistance || h.heroicRequest < 1) return false;
  if (HeroicHas(h.heroicFlags, NpcHeroicBlock::kNeedsRecentSight) && world.TimeSinceTargetSeen(*npc) > kRecentSightMs)
    return false;
  // The clear radius is taken around the target, not around the NPC; 0 turns the test off.
  if (h.heroicAllyClearRadius > 0.0f &&
      BattleConductor::Get().IsAllyNear(npc->instance, target->position, h.heroicAllyClearRadius))
    return false;
  // Uses the slot already stored in the effect, as EvaluateAttack has not picked one yet. Update
  // repeats the test with the final slot just before the strike.
  if (!SeizeAngleAllows(*npc, effect, world.AttackPoint(*target, effect.slot))) return false;
  AttackQuery q(*npc, *target, h.heroicAttackType);
  // Ties the query to the run-up, the requirement whose move parameters are completed further
  // down.
  q.requirementIndex = kRunUpRequirement;
  q.bandMin = h.heroicBandMin;
  q.bandMax = h.heroicBandMax;
  q.pointSearchRange = h.heroicSearchRange;
  q.viewAngle = h.heroicViewAngle;
  q.maxAngle = h.heroicMaxElevation;
  q.minOwnHealth = h.heroicMinHealth;
  q.ignoreSlots = HeroicHas(h.heroicFlags, NpcHeroicBlock::kIgnoreSlotRefusals);
  q.approachFlag = HeroicHas(h.heroicFlags, NpcHeroicBlock::kApproachFlag);
  q.directPathOnly = HeroicHas(h.heroicFlags, NpcHeroicBlock::kDirectPathOnly);
  q.alwaysApplyRangeLimit = true;
  q.squadRequestFlag = true;
  if (!EvaluateAttack(agent, *p.wanted, p.step, q)) return false;
  effect.slot = q.slot;
  // Route limits matter only when a detour is allowed; with kDirectPathOnly the query has already
  // been asked for a straight path.
  if (!HeroicHas(h.heroicFlags, NpcHeroicBlock::kDirectPathOnly) &&
      !strike.RouteFits(*npc, target->position, h.heroicMaxRouteSegments, h.heroicMaxRouteLinks, h.heroicMaxRouteStretch))
    return false;
  // The draw comes after all the refusals, so the chance is spent, and a loss remembered, only
  // when the attack was otherwise possible. A chance of 1 or more skips the draw.
  if (h.heroicChance < 1.0f) {
    // With heroicChance 0.25 a draw of 16384 gives exactly 0.25 and passes, while 16385 is just
    // above it and loses.
    const float draw = static_cast<float>(zyn::RandomBelow(static_cast<uint32_t>(kChanceScale))) / kChanceScale;
    if (draw > h.heroicChance) {
      // A lost chance keeps the heroic attack off this subject for a while.
      agent.Remember(NpcNow(), h.heroicChanceDelay, agent.Candidates().scratchAction, wanted, sizeof(zyn::InstanceHandle));
      return false;
    }
  }
  *reinterpret_cast<int32_t*>(&p.step->childParams[kFlagRequirement]) = 1;
  // The requirements are filled only once the attack is certain to be offered. The flags are added
  // to whatever the record already holds.
  Move& runUp = GOAP::MoveRequirementOf(p.step->childParams[kRunUpRequirement]);
  runUp.flags2 |= Move::kRepulsorOff | Move::kStopMidBand | Move::kNoTargetFacing | Move::kRun;
  runUp.speedScale = h.heroicApproachSpeed;
  runUp.giveUpDistance = d + kRunUpGiveUpExtra;
  const bool testsIntercept = h.heroicInterceptDistance > 0.0f || h.heroicInterceptAngle > 0.0f;
  // The prediction is skipped when neither an intercept distance nor an angle is set, and runsIn
  // is then false.
  const bool runsIn = testsIntercept && RunsIntoNpc(*npc, *target, h.heroicPredictTime, h.heroicInterceptDistance, d);
  FillPreAttackRequest(p.step->childParams[kPreAttackRequirement], *npc, *target, h.heroicPreRequest, runsIn,
                       h.heroicInterceptAngle);
  cost = planCost;
  return true;
}

int32_t Action_Attack_Heroic::Start() {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  return StartSingleRequest(*this, *npc, *target, HeroicTuning(npc->npcData->heroicAttack));
}

int32_t Action_Attack_Heroic::OnEvent(int32_t requirementIndex) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  // The first requirement event, whichever it is, switches the heroic state on and shares it; the
  // flag keeps later events from repeating this.
  if (!heroicActive) {
    heroicActive = true;
    npc->attack.heroicAttack = true;
    zyn::VariableRef(npc->instance->handle, kHeroicActiveVariable).SetInt(1);
    GetNpcStrikeWorld().ShareHeroic(*npc, true);
  }
  const TargetInfoCache info = npc->GetTargetInfo(*target);
  if (requirementIndex == kFlagRequirement) {
    WriteGoalVariables(*npc, info);
  } else if (requirementIndex == kPreAttackRequirement) {
    // A refused slot returns before the weapons are moved and before the base class sees the
    // event, so nothing is swapped for a strike that can't happen.
    if (const int32_t r = RecheckAndTakeStrikeSlot(requirementIndex, *npc, *target, info); r != kRunning) return r;
    SwapWeaponsIn(*npc);
  } else if (requirementIndex == kRunUpRequirement) {
    // Stamped as the run-up begins, in the same run record that UpdateMotion passes to
    // HeroicApproachMotion along with the current time.
    run.approachStart = NpcNow();
  }
  // The base version registers the attack and reserves the attack point, so each event that was
  // not refused has to end here.
  return Action_Attack_Base::OnEvent(requirementIndex);
}

// Replaces the base version without calling it. Target() is passed on unchecked and may be null.
int32_t Action_Attack_Heroic::UpdateMotion(float, int32_t requirementIndex) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kFailed;
  return HeroicApproachMotion(run, *npc, Target(), requirementIndex, NpcNow());
}

int32_t Action_Attack_Heroic::Update(float dt) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr || npc->GetAttackTarget() != target) return kFailed;
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  strike.ReselectMovementSet(*npc);
  const NpcHeroicBlock& h = npc->npcData->heroicAttack;
  if ((attackState & kStrikeRunning) != 0) {
    const int32_t status = StrikeTicketStatus(ticket);
    if (status == NpcRequestSlot::kRunning) {
      // Called on each update while the request plays, so the strike keeps following the target's
      // current position.
      strike.TrackStrike(*npc, *target);
      return kRunning;
    }
    if (status != NpcRequestSlot::kCompleted) {
      strike.AttackFinished(*npc, attackType, NpcStrikeWorld::kHeroicKind, actionIndex_, 0.0f, 0.0f);
      return status;
    }
    // Tells the destructor to skip its failure handling; without it a successful strike could end
    // with the weapons put away.
    strikeCompleted = true;
    strike.AttackFinished(*npc, attackType, NpcStrikeWorld::kHeroicKind, actionIndex_, h.heroicRetryDelay,
                          h.heroicLockoutExtra);
    return kDone;
  }
  const int32_t slot = WantedEffect()->slot;
  // Band and seize angle are tested again on each update until the strike runs, since the target
  // may move while the NPC turns.
  if (!WithinUpdateBand(*npc, *target, slot, h.heroicBandMin, h.heroicBandMax)) return kFailed;
  if (!SeizeAngleAllows(*npc, *WantedEffect(), GetNpcAttackWorld().AttackPoint(*target, slot))) return kFailed;
  if (!TurnTowardsInstance(*npc, *target, dt, h.heroicTurnTolerance / kNpcDegreesPerRadian)) return kRunning;
  int32_t request = h.heroicRequest;
  // A slowSince of 0 means no slow spell is recorded. With slowSince 10000, a strike at 10700 uses
  // the normal request and one at 10751 the slow one.
  if (h.heroicSlowRequest != 0 && run.slowSince != 0 && NpcNow() - run.slowSince > kSlowStrikeMs)
    request = h.heroicSlowRequest;
  // Written before the request is played and not refreshed here afterwards; it holds the target's
  // position at the moment of the strike.
  zyn::VariableRef(npc->instance->handle, kLungePositionVariable)
      .SetVector(target->position.x, target->position.y, target->position.z);
  ticket = strike.PlayRequest(*npc, request);
  if (StrikeTicketStatus(ticket) != NpcRequestSlot::kRunning)
    return ++commandFailures >= kMostRequestFailures ? kFailed : kRunning;
  attackState |= kStrikeRunning;
  ++strikeCount;
  commandFailures = 0;
  ++GetGoapKindCounts().strikes;
  // The cooldown is shared as the strike begins, so it applies even if the strike is later broken
  // off. The second time is -1 unless the flag selects the lockout.
  if (h.heroicStrikeCooldown > 0.0f) {
    const float second = HeroicHas(h.heroicFlags, NpcHeroicBlock::kCooldownUsesLockout) ? h.heroicLockoutExtra : -1.0f;
    BattleConductor::Get().SetCooldownsShared(target, attackType, h.heroicStrikeCooldown, second, true);
  }
  return kRunning;
}
