/*
 * Carries the part of an NPC's attack that its attack types share, from drawing a weapon to giving
 * everything back. The constructor prepares the NPC, OnEvent registers the attack once,
 * BeginAttack runs the tests that must pass before a strike, and UpdateMotion with the recheck
 * methods decides whether a running attack may go on. Bits in attackState and interactionState
 * record what has been taken or started so far. The destructor reads those bits to decide what to
 * release, so a step that acquires something must set its bit.
 */
#include "game/npc/actions/ActionAttackBase.h"

#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/actions/AttackData.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/SeizeRules.h"
#include "game/npc/senses/NpcWeaponItems.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/player/Player.h"

namespace {

using Effect = GOAP::AttackEffect;

// BeginAttack widens the distance band by a tenth at both ends: a band of 100 to 200 accepts
// distances from 90 to 220.
constexpr float kBandLowTolerance = 0.9f;
constexpr float kBandHighTolerance = 1.1f;
/// Beyond 80 degrees to the side the elevation test is not made.
constexpr float kElevationSideLimit = 1.39626f;
/// The stand-point test's threshold on the same dot product (radians read as a cosine).
constexpr float kStandPointPlanes = 0.785398f;
constexpr float kStandPointReach = 75.0f;
/// The height at which a target lies beyond the unseen-target limit.
constexpr float kUnseenLimitHeight = 150.0f;
/// An approach this much longer than its band plays the far-approach bark and event.
constexpr float kFarApproach = 200.0f;
constexpr float kRecheckRangeFactor = 1.1f;
constexpr float kMotionSlotRangeExtra = 250.0f;
constexpr float kLeadDistanceSq = 40000.0f;  // 200 units
constexpr float kLeadSeconds = 0.25f;
constexpr float kFastTargetSpeed = 25.0f;
/// The weapon-swap lock word at which the attacks leave the NPC's weapons alone.
constexpr int32_t kSwapLocked = 1;
constexpr const char* kRangedMainSlotVariable = "npc_main_slot_is_ranged_weapon";

float Distance3(const zyn::Vector3& a, const zyn::Vector3& b) { return std::sqrt(zyn::DistanceSquared3(a, b)); }

}  // namespace

// The no-slot bit is copied from the effect before the NPC is looked up, so it is set even when
// there is no usable NPC. The weapon is drawn last, after the NPC is marked as having an active
// attack action.
Action_Attack_Base::Action_Attack_Base(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : GOAP::Action(plan, step, actionIndex), actionIndex_(actionIndex) {
  if (const Effect* effect = WantedEffect(); effect != nullptr && (effect->attackEffectFlags & Effect::kNoSlotNeeded) != 0)
    attackState |= kNoSlotNeeded;
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  npc->attackActionActive = true;
  DrawMeleeWeapon(*npc);
}

// Swaps the main-slot item for the chosen melee weapon, only on the instance's net master and only
// if neither the swap lock nor the keep-weapons flag forbids it.
void Action_Attack_Base::DrawMeleeWeapon(NpcComponent& npc) {
  const uint32_t flags = npc.npcData->flags;
  if ((flags & NpcData::kAttacksUseMeleeWeapon) == 0 || npc.attack.weaponSwapLock == kSwapLocked ||
      !npc.instance->IsNetMaster() || (flags & NpcData::kKeepsWeapons) != 0)
    return;
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  NpcStrikeWorld::MeleeWeaponChoice choice;
  if (!strike.ChooseMeleeWeapon(npc, &choice)) return;
  if (zyn::Instance* held = npc.GetItemInstance(NpcComponent::kMainSlot)) {
    // The chosen weapon is already in hand, so nothing is put away or created.
    if (held->objectData != nullptr && held->objectData->objectId == choice.objectId) return;
    if ((flags & NpcData::kHolstersMainWeapon) != 0)
      npc.SetItemSlot(NpcComponent::kHolsterSlot, held);
    else
      npc.PutAwayItem(*held, false, npc.ItemDropSpeed());
    // The slot is emptied before the new weapon is made; if none is made, it stays empty and the
    // variable below is not written.
    npc.SetItemSlot(NpcComponent::kMainSlot, nullptr);
  }
  zyn::Instance* made = strike.BirthMeleeWeapon(npc, choice);
  if (made == nullptr) return;
  npc.SetItemSlot(NpcComponent::kMainSlot, made);
  zyn::VariableRef(npc.instance->handle, kRangedMainSlotVariable).SetBool(GetNpcWeaponItems().IsRangedWeapon(*made) ? 1 : 0);
}

// Gives the component only when its instance and its data are both present, so callers need one
// null check before they use either.
NpcComponent* Action_Attack_Base::Npc() const {
  NpcComponent* npc = Owner() != nullptr ? Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

GOAP::AttackEffect* Action_Attack_Base::WantedEffect() const {
  GoapActionParams* params = GetParams();
  return params != nullptr ? &GOAP::AttackEffectOf(*params) : nullptr;
}

// The handle is resolved on each call and the result is not stored. A target found earlier can be
// null on the next call, so each caller has to test it again.
zyn::Instance* Action_Attack_Base::Target() const {
  const Effect* effect = WantedEffect();
  return effect != nullptr ? zyn::GetInstance(effect->chosenTarget) : nullptr;
}

// The approach is the step's child parameter at attackEffectIndex; an index of kGoapParamSlots or
// more means there is none.
GOAP::MoveRequirement* Action_Attack_Base::Approach() const {
  GoapPlanStep* step = Plan().StepAt(Step());
  if (step == nullptr || attackEffectIndex >= kGoapParamSlots) return nullptr;
  return &GOAP::MoveRequirementOf(step->childParams[attackEffectIndex]);
}

// Returns kFailed after setting a delay for the next try. Melee puts the delay on the NPC itself,
// while other types hand it to the agent's memory under this action. Callers use it for distance,
// plane and sight failures and return a plain kFailed where no delay is wanted.
int32_t Action_Attack_Base::FailWithRetry() {
  NpcComponent* npc = Npc();
  const float delay = npc != nullptr ? npc->npcData->meleeAttack.attackFailDelay : 0.0f;
  if (attackType == kMeleeType) {
    if (npc != nullptr) npc->attack.meleeRetryTime = NpcNow() + AttackMs(delay);
  } else if (GoapAgent* agent = Plan().Agent(); agent != nullptr && GetParams() != nullptr) {
    // Keyed by the subject alone: the first 8 bytes of the effect.
    agent->Remember(NpcNow(), delay, actionIndex_, *GetParams(), sizeof(zyn::InstanceHandle));
  }
  return kFailed;
}

// Runs once per action, because it sets kRegistered first and OnEvent tests that bit.
void Action_Attack_Base::RegisterAttack(NpcComponent& npc, zyn::Instance& target) {
  NpcAttackWorld& world = GetNpcAttackWorld();
  interactionState |= kRegistered;
  if (world.OffersAttackInteraction(npc, target)) {
    interactionState |= kTargetHasInteraction;
    if (RunsNpcMovement()) {
      GetNpcNetwork().ShareAttackTarget(*npc.instance, &target);
      npc.SetAttackTarget(&target);
    }
  }
  world.NoteAttack(npc, target, attackType, true);
  if (npc.GetSquadInstance() != nullptr) world.SquadEngages(npc, target);
  // The height difference counts both ways: a target 160 units above or below lifts the
  // unseen-time limit that UpdateMotion applies. The test is made at registration, not repeated as
  // the target moves.
  if (attackType == kUnlimitedSightType || std::fabs(target.position.z - npc.instance->position.z) > kUnseenLimitHeight)
    attackState |= kNoUnseenLimit;
}

// Can be called repeatedly: registration happens on the first call with a valid NPC and target,
// while the reservation is tried again on later calls until it succeeds. BeginAttack passes
// kNoRequirement to get these two steps first.
int32_t Action_Attack_Base::OnEvent(int32_t requirementIndex) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  NpcAttackWorld& world = GetNpcAttackWorld();
  if ((interactionState & kRegistered) == 0) RegisterAttack(*npc, *target);
  const Effect* effect = WantedEffect();
  // True only when the target offers an interaction and this action has not reserved its point
  // yet, so the reservation and its bark happen once.
  if ((interactionState & (kTargetHasInteraction | kInteractionReserved)) == kTargetHasInteraction &&
      world.ReserveAttackPoint(*npc, *target, effect->slot, true)) {
    interactionState |= kInteractionReserved;
    PlayNpcBark(*npc, kNpcBarkAttackPointReservedOffset);
  }
  if (requirementIndex == attackEffectIndex) {
    if (const GOAP::MoveRequirement* approach = Approach()) {
      const zyn::Vector3 point = world.AttackPoint(*target, effect->slot);
      // With a maxDistance of 300, an NPC 520 units from the attack point has 220 to cover and
      // announces its approach; at 480 it has 180 and stays quiet.
      if (Distance3(npc->instance->position, point) - approach->maxDistance > kFarApproach) {
        PlayNpcBark(*npc, kNpcBarkMoveToAttackRangeOffset);
        world.SendMoveToAttackRange(*npc);
      }
    }
    world.BroadcastAttacking(*npc, *target);
    NpcStrikeWorld& strike = GetNpcStrikeWorld();
    // A member whose target differs from the squad's cannot keep to the formation while going
    // after it.
    if (npc->GetSquadInstance() != nullptr && strike.SquadTarget(*npc) != target) strike.LeaveFormationMovement(*npc);
  }
  return kRunning;
}

bool Action_Attack_Base::FallbackSlot(NpcComponent& npc) const {
  // Only the plain melee attack may go in alone, and only with a move it may use alone.
  return GetNpcAttackWorld().MayEngageAlone(npc) && attackType == kMeleeType && GetNpcAttackWorld().HasStandaloneMove(npc);
}

// Tests come first and commitments last: slots are requested only after range, elevation, plane,
// path and sight have passed, and the NPC is marked as attacking only after the slots. Without an
// aimPoint the target's position is used for the distances. A maxElevationDegrees of 0 skips the
// elevation test.
int32_t Action_Attack_Base::BeginAttack(float minRange, float maxRange, const zyn::Vector3* aimPoint,
                                        float maxElevationDegrees) {
  if (const int32_t r = OnEvent(kNoRequirement); r != kRunning) return r;
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr) return kFailed;
  // Ends the NPC's running command tickets before the remaining tests, so they are aborted even if
  // the attack is then refused.
  npc->AbortCommands(0);
  NpcAttackWorld& world = GetNpcAttackWorld();
  if (target == nullptr) return kFailed;
  if (!world.CanAttackType(*npc, *target, attackType)) {
    ++GetGoapKindCounts().conductorRefusals;
    return kFailed;
  }
  const Effect& effect = *WantedEffect();
  const zyn::Vector3& own = npc->instance->position;
  const float distance = Distance3(own, aimPoint != nullptr ? *aimPoint : target->position);
  if (minRange * kBandLowTolerance > distance || maxRange * kBandHighTolerance < distance) return FailWithRetry();
  if (maxElevationDegrees != 0.0f) {
    const zyn::Vector3 point = world.AttackPoint(*target, effect.slot);
    if (std::fabs(GetInstanceYawDifferenceToPoint(*npc->instance, point)) < kElevationSideLimit) {
      const zyn::Vector3 aim = npc->AimPoint(target, -1);
      if (std::fabs(AttackElevation(own, aim)) * kNpcDegreesPerRadian > maxElevationDegrees) return kFailed;
    }
  }
  // For unit axes this is 1 when both stand on parallel ground and 0 when their up directions are
  // at right angles.
  const float planes = zyn::Dot3(GetInstanceUp(*target), GetInstanceUp(*npc->instance));
  if (planes < kNpcAttackUpAxesLimit) return FailWithRetry();
  if (planes > kStandPointPlanes && npc->hasMover && world.ReachCheckOn(*npc)) {
    const zyn::Vector3 aim = aimPoint != nullptr ? *aimPoint : target->position;
    const float reach = world.MoverRadius(*npc) + kStandPointReach;
    const float d = Distance3(own, aim);
    if (d > reach) {
      // Finds the point on the line from the aim back to the NPC that lies exactly at reach. With
      // a reach of 100 and a distance of 400, t is 0.25, so the stand point is a quarter of the
      // way from the target. Since d exceeds reach here, the division cannot be by zero.
      const float t = reach / d;
      const zyn::Vector3 stand = {aim.x + (own.x - aim.x) * t, aim.y + (own.y - aim.y) * t, aim.z + (own.z - aim.z) * t,
                                  0.0f};
      if (!world.PathConnects(*npc, own, stand)) return kFailed;
    }
  }
  // An unseen target is still accepted when the NPC has a mover and a path leads to the target's
  // position.
  if (!world.Sees(*npc, *target) && !(npc->hasMover && world.PathConnects(*npc, own, target->position)))
    return FailWithRetry();
  // Skipped when an earlier recheck has already set the bit, so the channel is not requested
  // twice.
  if ((attackState & kSlotTaken) == 0) {
    BattleConductor::Get().RequestAttackChannel(npc->instance, target, attackType, AttackChannelMode::kTakeBriefly,
                                                true, slotCooldown);
    attackState |= kSlotTaken;
  }
  if ((effect.attackEffectFlags & Effect::kSquadCoordinated) != 0 && (attackState & kSquadSlotGranted) == 0) {
    if (npc->GetSquadInstance() == nullptr) return kFailed;
    if (world.RequestSquadSlot(*npc, *target, maxRange, true, (interactionState & kHeroicSlot) != 0)) {
      // A real grant replaces a fallback, so the two outcomes stay distinguishable.
      attackState = static_cast<uint8_t>((attackState | kSquadSlotGranted) & ~kFallbackSlot);
    } else {
      if ((attackState & kFallbackAllowed) == 0 || !FallbackSlot(*npc)) {
        ++GetGoapKindCounts().squadRefusals;
        return kFailed;
      }
      // Both bits are set on purpose: the granted bit keeps RecheckAttackSlot from asking the
      // squad again, and the fallback bit records that the member went in alone.
      attackState |= kSquadSlotGranted | kFallbackSlot;
    }
  }
  if (zyn::Player::Of(target) != nullptr && !world.Sees(*npc, *target))
    PlayNpcBark(*npc, kNpcBarkAttackUnseenPlayerOffset);
  if (RunsNpcMovement()) {
    GetNpcNetwork().ShareAttackTarget(*npc->instance, target);
    npc->SetAttackTarget(target);
  }
  // Attacking without being released makes StrikeHoldsBody answer true, so UpdateMotion leaves the
  // strike alone instead of failing it over slots or sight.
  npc->attack.attacking = true;
  npc->attack.attackReleased = false;
  npc->attack.wantsToAttack = false;
  world.RegisterAttacker(*npc, *target);
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  strike.UseCombatMovement(*npc);
  strike.SetLookTarget(*npc, target);
  return kRunning;
}

// Rechecks with fallback disallowed, then makes sure the conductor's channel is taken. The squad
// route of RecheckAttackSlot returns kRunning without touching kSlotTaken, so the second step is
// needed there.
int32_t Action_Attack_Base::RecheckAndTakeStrikeSlot(int32_t requirementIndex, NpcComponent& npc, zyn::Instance& target,
                                                     const TargetInfoCache& info) {
  if (const int32_t r = RecheckAttackSlot(requirementIndex, info.distance + kSlotRecheckExtra, false); r != kRunning)
    return r;
  if ((attackState & kSlotTaken) == 0) {
    const bool taken = BattleConductor::Get().RequestAttackChannel(npc.instance, &target, attackType,
                                                                   AttackChannelMode::kTakeBriefly, true, slotCooldown);
    // A refused channel ends the attack unless its effect needs no slot.
    if (!taken && (attackState & kNoSlotNeeded) == 0) return kFailed;
    attackState |= kSlotTaken;
  }
  return kRunning;
}

// True while a strike is under way and not yet released, while the NPC cannot be interrupted, or
// while something holds its plan.
bool Action_Attack_Base::StrikeHoldsBody(NpcComponent& npc) {
  NpcAttackWorld& world = GetNpcAttackWorld();
  return (npc.attack.attacking && !npc.attack.attackReleased) || !world.Interruptible(npc) || world.HoldsPlan(npc);
}

// The angle is kept in radians and published in degrees, so 0.5 becomes about 28.6; the distance
// is written unchanged.
void Action_Attack_Base::WriteGoalVariables(const NpcComponent& npc, const TargetInfoCache& info) {
  zyn::VariableRef(npc.instance->handle, kAngleToGoalVariable).SetFloat(info.facingAngle * kNpcDegreesPerRadian);
  zyn::VariableRef(npc.instance->handle, kDistanceToGoalVariable).SetFloat(info.distance);
}

// Follows one of three routes: the squad's slot, no slot at all, or the conductor's channel. A
// result of kRunning means only that the attack may go on, not that a slot is held; callers that
// need one must look at attackState.
int32_t Action_Attack_Base::RecheckAttackSlot(int32_t requirementIndex, float range, bool allowFallback) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  NpcAttackWorld& world = GetNpcAttackWorld();
  if (npc == nullptr || target == nullptr || !world.CanAttackType(*npc, *target, attackType)) return kFailed;
  const Effect& effect = *WantedEffect();
  const float distance = Distance3(npc->instance->position, target->position);
  if ((effect.attackEffectFlags & Effect::kSquadCoordinated) != 0) {
    if (npc->GetSquadInstance() == nullptr) return kFailed;
    // The squad is asked only once the target is within range. With an effect range of 200,
    // UpdateMotion passes 450, so a target at 500 is not asked for yet, while one at 400 is, with
    // a slot range of 220.
    if ((attackState & kSquadSlotGranted) == 0 && range > distance) {
      const bool granted = world.RequestSquadSlot(*npc, *target, effect.range * kRecheckRangeFactor, false,
                                                  (interactionState & kHeroicSlot) != 0);
      if (granted) {
        attackState = static_cast<uint8_t>((attackState | kSquadSlotGranted) & ~kFallbackSlot);
      } else if (allowFallback && world.MayEngageAlone(*npc)) {
        attackState |= kSquadSlotGranted | kFallbackSlot;
      } else {
        // A refusal does not fail the action here: the bits are cleared, the approach continues
        // and a later recheck asks again.
        attackState = static_cast<uint8_t>(attackState & ~(kSquadSlotGranted | kFallbackSlot));
      }
    }
    // The squad's engagement bookkeeping follows the member only while the squad itself goes
    // for this target from a formation point of its own.
    NpcStrikeWorld& strike = GetNpcStrikeWorld();
    if (requirementIndex == attackEffectIndex && strike.SquadTarget(*npc) == target && strike.SquadHasFormationPoint(*npc))
      world.SquadEngages(*npc, *target);
    return kRunning;
  }
  if ((attackState & kNoSlotNeeded) != 0) {
    attackState |= kSlotTaken;
    return kRunning;
  }
  if (BattleConductor::Get().RequestAttackChannel(npc->instance, target, attackType, AttackChannelMode::kTakeAndHold,
                                                  true, -1.0f)) {
    attackState |= kSlotTaken;
    return kRunning;
  }
  // Without a channel the NPC may keep approaching while it is farther than range from the attack
  // point. Once inside, it continues only if fallback is allowed and it may engage alone.
  if (Distance3(npc->instance->position, world.AttackPoint(*target, effect.slot)) > range) return kRunning;
  return (attackState & kFallbackAllowed) != 0 && world.MayEngageAlone(*npc) ? kRunning
                                                                              : kFailed;
}

// The strike test comes first, so the slot, drift and sight checks below cannot cancel a strike
// that still holds the body.
int32_t Action_Attack_Base::UpdateMotion(float, int32_t requirementIndex) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kFailed;
  if (StrikeHoldsBody(*npc)) return kRunning;
  NpcAttackWorld& world = GetNpcAttackWorld();
  zyn::Instance* target = Target();
  if (target == nullptr) return kFailed;
  if (const int32_t r = RecheckAttackSlot(requirementIndex, WantedEffect()->range + kMotionSlotRangeExtra, true);
      r != kRunning)
    return r;
  // Applies only to an approach towards a fixed position, one whose own target instance does not
  // resolve. With a limit of 100, a target 120 units from that position gives 14400 against 10000
  // and fails the action. A limit of 0 or less turns the test off.
  if (requirementIndex == attackEffectIndex && targetDriftLimit > 0.0f) {
    const GOAP::MoveRequirement* approach = Approach();
    if (approach != nullptr && zyn::GetInstance(approach->targetInstance) == nullptr &&
        zyn::DistanceSquared3(approach->position, target->position) > targetDriftLimit * targetDriftLimit)
      return kFailed;
  }
  // A value of 0 or less means no limit. The value is converted by AttackMs to match the unit of
  // the time since the target was seen.
  const float maxUnseen = ReadNpcWord<float>(*npc->npcData, kNpcMaxUnseenTimeOffset);
  if (maxUnseen > 0.0f && (attackState & kNoUnseenLimit) == 0 &&
      world.TimeSinceTargetSeen(*npc) > AttackMs(maxUnseen))
    return kFailed;
  return kRunning;
}

// Called from the destructor for a target that offered an interaction. It closes a started
// interaction first, then fires the end trigger, and gives the point back after that.
void Action_Attack_Base::ReleaseInteraction(NpcComponent& npc, zyn::Instance& target, bool struck) {
  NpcAttackWorld& world = GetNpcAttackWorld();
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  if ((interactionState & kInteractionStarted) != 0) {
    const bool completed = (interactionState & kInteractionCompleted) != 0;
    world.TellInteraction(npc, target, completed ? NpcAttackWorld::kInteractionCompleted
                                                 : NpcAttackWorld::kInteractionAborted);
    strike.SetInteractionTarget(npc, nullptr);
  }
  if ((strike.InteractionEntryFlags(npc, target) & kAttackEntryTriggerOnEnd) != 0) strike.TriggerInteraction(npc, target);
  const Effect* effect = WantedEffect();
  const int32_t slot = effect != nullptr ? effect->slot : NpcAttackWorld::kNoPoint;
  if ((interactionState & kInteractionReserved) != 0) {
    // The cooldown starts while the point is still reserved by this NPC; the reservation is
    // dropped on the next step.
    if (const float cooldown = strike.PointCooldown(npc, target); cooldown > 0.0f)
      strike.StartPointCooldown(npc, target, slot, cooldown);
    world.ReserveAttackPoint(npc, target, slot, false);
  }
  if (struck) strike.ApplyAssignments(npc, target);
}

// Undoes what the action set up, and does nothing when the NPC is no longer usable. Without a
// target only the NPC's own state is reset, since the other releases need both sides.
Action_Attack_Base::~Action_Attack_Base() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  zyn::Instance* target = Target();
  NpcAttackWorld& world = GetNpcAttackWorld();
  BattleConductor& conductor = BattleConductor::Get();
  const bool struck = (attackState & kStrikeDone) != 0;
  // Only an attack that never struck returns its channel here. One that struck goes to the shared
  // cooldown below instead, unless it keeps a cooldown of its own.
  if ((attackState & kSlotTaken) != 0 && target != nullptr && !struck && attackType >= 0)
    conductor.ReleaseChannel(npc->instance, target, attackType);
  npc->attack.lunge = false;
  ticket = NpcRequestSlot{};
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  if (target != nullptr) {
    world.NoteAttack(*npc, *target, attackType, false);
    world.ReleaseAttacker(*npc, *target, attackType, struck);
    if (npc->GetSquadInstance() != nullptr) strike.UpdateFormationMovement(*npc);
    if ((interactionState & kTargetHasInteraction) != 0) ReleaseInteraction(*npc, *target, struck);
    if (struck && (interactionState & kOwnCooldown) == 0)
      conductor.SetCooldownsShared(target, attackType, slotCooldown, -1.0f, false);
    if (!struck && (attackState & kStrikeRunning) != 0) PlayNpcBark(*npc, kNpcBarkStrikeInterruptedOffset);
  }
  // Also reached when the target is gone, where the squad update above was skipped.
  strike.UpdateFormationMovement(*npc);
  npc->attack.attacking = false;
  npc->attackActionActive = false;
}

// Returns true only if the NPC already faces the goal within tolerance. Otherwise it turns for
// this dt and returns false, even if that turn completes the move, so callers have to call it
// again.
bool TurnTowardsInstance(NpcComponent& npc, zyn::Instance& target, float dt, float tolerance) {
  zyn::Vector3 goal = target.position;
  zyn::Vector3 velocity{};
  target.GetVelocity(velocity);
  const float speed = std::sqrt(zyn::Dot3(velocity, velocity));
  const float distSq = zyn::DistanceSquared3(npc.instance->position, goal);
  // From 200 units on, the NPC turns to a point ahead of the target along its facing: at a speed
  // of 400 the point lies 100 units ahead.
  if (distSq >= kLeadDistanceSq) {
    const zyn::Vector3 forward = GetInstanceForward(target);
    goal = {goal.x + forward.x * speed * kLeadSeconds, goal.y + forward.y * speed * kLeadSeconds,
            goal.z + forward.z * speed * kLeadSeconds, 0.0f};
  }
  float rate = npc.GetTurnRate();
  // A close, fast target crosses the view quickly, so the turn rate doubles: 150 units away at
  // speed 30 qualifies, at speed 20 it does not.
  if (distSq < kLeadDistanceSq && speed >= kFastTargetSpeed) rate *= 2.0f;
  if (!(rate > 0.0f)) rate = npc.GetTurnRate();
  if (std::fabs(GetInstanceYawDifferenceToPoint(*npc.instance, goal)) <= tolerance) return true;
  npc.TurnTo(goal, dt, tolerance, rate, 0.0f);
  return false;
}
