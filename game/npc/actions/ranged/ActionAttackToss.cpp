/*
 * Runs the armed side of an NPC's ranged attack: Start checks and claims what the attack needs,
 * Update drives the firing phases, and the destructor gives the claims back. In fire mode Update
 * collects the last request's result, runs phases until none changes, then submits the one request
 * they left in `pendingRequest`; in toss mode it hands over to UpdateToss. The plan step's effect
 * supplies the target, cover and toss object, and these are looked up again on each use, so a
 * target may turn null between updates. Flag bits record what was taken (squad slot, point
 * reservation, weapon arming), and the destructor reads them, so a flag must be set right after
 * its claim succeeds.
 */
#include "game/npc/actions/ranged/ActionAttackToss.h"

#include <cmath>

#include "engine/core/events/EventManager.h"
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/ranged/FiringStance.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapPlan.h"

namespace {

constexpr float kAimPointRaise = 100.0f;
constexpr float kFlankEventDistance = 300.0f;
// The angles are compared with the absolute yaw from the target to the NPC, so 90 degrees on
// either side counts as a flank, while 30 (in front) or 170 (behind) does not.
constexpr float kFlankAngleLow = 1.0471976f;   // 60 degrees
constexpr float kFlankAngleHigh = 2.0943952f;  // 120 degrees
constexpr float kNearestRangeShare = 0.9f;
constexpr float kFarthestRangeExtra = 200.0f;
constexpr uint32_t kFirstRepositionMs = 2000;
constexpr uint32_t kFirstShotDelayMs = 100;
constexpr uint32_t kReengageMs = 500;
constexpr float kFromCoverStopDelay = 1.5f;
constexpr float kToxicPlanAvoidSeconds = 5.0f;
constexpr int32_t kWeaponModeThree = 3;

/// The drop speed of a weapon the arming puts away.
constexpr float kFarDropSpeed = 1.0e8f;

/// The item in hand into the holster slot (an item held there before is removed); with
/// `move` the hand is emptied, else the hand keeps it too.
void HolsterHand(NpcComponent& npc, bool move) {
  // With an empty hand nothing changes, and an item already in the holster stays there.
  zyn::Instance* hand = npc.GetItemInstance(NpcComponent::kMainSlot);
  if (hand == nullptr) return;
  zyn::Instance* holstered = npc.GetItemInstance(NpcComponent::kHolsterSlot);
  // The old holstered item has to go before its slot is overwritten, or no slot would refer to it
  // any more. The comparison with `hand` covers an item that sits in both slots, as a call without
  // `move` leaves it; putting that away would take the weapon in hand.
  if (holstered != nullptr && holstered != hand) npc.PutAwayItem(*holstered, true, kFarDropSpeed);
  npc.SetItemSlot(NpcComponent::kHolsterSlot, hand);
  if (move) npc.SetItemSlot(NpcComponent::kMainSlot, nullptr);
}

/// The holstered item back into the hand; the item in hand is dropped unless it is weapon
/// set 0's own.
void TakeFromHolster(NpcComponent& npc) {
  zyn::Instance* holstered = npc.GetItemInstance(NpcComponent::kHolsterSlot);
  if (holstered == nullptr) return;
  zyn::Instance* hand = npc.GetItemInstance(NpcComponent::kMainSlot);
  // When hand and holster refer to the same item it must not be dropped, since it is about to be
  // put into the hand again.
  if (hand != nullptr && hand != holstered && !GetNpcRangedWorld().IsSetWeapon(npc, 0, *hand))
    npc.PutAwayItem(*hand, false, kFarDropSpeed);
  npc.SetItemSlot(NpcComponent::kMainSlot, holstered);
  npc.SetItemSlot(NpcComponent::kHolsterSlot, nullptr);
}

}  // namespace

Action_Attack_Toss::Action_Attack_Toss(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : GOAP::Action(plan, step, actionIndex) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  // A toss object that is itself an NPC stops planning while it is to be carried. For any other
  // object a use is opened, and `pickupInteraction` remembers that it was granted so that the
  // destructor ends only a use that began.
  if (zyn::Instance* object = Effect() != nullptr ? zyn::GetInstance(Effect()->tossObject) : nullptr) {
    if (NpcComponent* carried = GetInstanceNpcComponent(object)) {
      GetNpcRangedWorld().SwitchPlanning(*carried, false);  // it is about to be carried
    } else if (GetNpcRangedWorld().BeginThrowableUse(*npc, *object)) {
      pickupInteraction = true;
    }
  }
  npc->SetAttacking(true, npc->npcData->attackKind, Target());
  // Both requests must exist, because the flag stands for the pair; an NPC with only one of them
  // goes without it.
  if (RangedFireMode(*npc->npcData) && npc->npcData->readyRequest != 0 && npc->npcData->aimRequest != 0)
    requestFlags |= kReadyAndAim;
  zyn::VariableRef(npc->instance->handle, kVariationIndexVariable).SetInt(-1);
  SetNpcBoolVariable(npc->instance, kMeleeActionVariable, false);
}

// Returns null unless the instance and the data are both present, so code that has tested the
// result reads `npc->instance` and `npc->npcData` without further checks.
NpcComponent* Action_Attack_Toss::Npc() const {
  NpcComponent* npc = Owner() != nullptr ? Owner()->npc : nullptr;
  return npc != nullptr && npc->instance != nullptr && npc->npcData != nullptr ? npc : nullptr;
}

GOAP::AttackEffect* Action_Attack_Toss::Effect() const {
  GoapActionParams* params = GetParams();
  return params != nullptr ? &GOAP::AttackEffectOf(*params) : nullptr;
}

zyn::Instance* Action_Attack_Toss::Target() const {
  const GOAP::AttackEffect* effect = Effect();
  return effect != nullptr ? zyn::GetInstance(effect->chosenTarget) : nullptr;
}

bool Action_Attack_Toss::TargetPoint(NpcComponent& npc, zyn::Instance* target, RangedAttackPoint* out) {
  return target != nullptr && GetNpcRangedWorld().FindAttackPoint(npc, *target, out);
}

float Action_Attack_Toss::MaxRange(const NpcComponent& npc) const {
  return RangedMaxRange(npc, (stateFlags & kFromCover) != 0);
}

float Action_Attack_Toss::MinRange(const NpcComponent& npc, bool firstBurst) const {
  return RangedMinRange(npc, (stateFlags & kFromCover) != 0, firstBurst);
}

zyn::CoverPoint* Action_Attack_Toss::AttackCover(NpcComponent& npc) const {
  return (stateFlags & kFromCover) != 0 ? npc.GetCurrentCoverPoint() : nullptr;
}

bool Action_Attack_Toss::AtUnmarkedCover(NpcComponent& npc) const {
  const zyn::CoverPoint* cover = AttackCover(npc);
  return cover != nullptr && !IsMarkedCover(*cover);
}

// With 3 bursts per attack and a plain count of 2, the first two bursts are plain and the third
// may be directional. With one burst or fewer per attack, directions are open from the start.
bool Action_Attack_Toss::DirectionalBursts(const NpcComponent& npc) const {
  return npc.npcData->burstsPerAttack <= 1 || shotsFired >= npc.npcData->plainBurstCount;
}

// Falls back to the plain request when no direction is chosen or the data has no directional
// request (0), so a caller can pass both without testing them.
int32_t Action_Attack_Toss::Directional(const NpcComponent& npc, int32_t plain, int32_t directional) const {
  return DirectionalBursts(npc) && firingDirection != 0 && directional != 0 ? directional : plain;
}

bool Action_Attack_Toss::Submit(NpcComponent& npc, int32_t request) {
  // The old ticket is cleared before the new request is made, so a status read later can only
  // belong to the new one. The request counts as taken only if its ticket reads as running
  // straight after the call.
  requestTicket = NpcRequestSlot{};
  requestTicket = GetNpcStrikeWorld().PlayRequest(npc, request);
  return StrikeTicketStatus(requestTicket) == NpcRequestSlot::kRunning;
}

int32_t Action_Attack_Toss::CollectStatus() const { return StrikeTicketStatus(requestTicket); }

void Action_Attack_Toss::BeginFiring(NpcComponent& npc, zyn::Instance* target) {
  npc.firing = true;
  npc.mobileFiring = false;
  npc.shieldBroken = false;
  if (target != nullptr) GetNpcRangedWorld().SquadAttackNotice(npc, *target);
}

void Action_Attack_Toss::CountShot(NpcComponent& npc) { npc.NoteShotFired(); }

// Tests run from the target's own limits to the distance band, and the first refusal ends them. A
// null target is refused; a target without an NPC component skips the death test.
bool Action_Attack_Toss::CheckTarget(NpcComponent& npc, zyn::Instance* target, bool ignoreMinRange) {
  if (target == nullptr) return false;
  RangedAttackPoint point;
  // A leashed point limits how far the target may be from the NPC's anchor, not from the NPC
  // itself. Without an anchor the limit can't be measured and the target is refused. Squared
  // lengths are compared, which spares a square root.
  if (TargetPoint(npc, target, &point) && (point.flags & RangedAttackPoint::kLeash) != 0) {
    zyn::Vector3 anchor = {};
    if (!GetNpcRangedWorld().Anchor(npc, &anchor)) return false;
    if (zyn::DistanceSquared3(anchor, target->position) > point.leashRadius * point.leashRadius) return false;
  }
  if (const NpcComponent* other = GetInstanceNpcComponent(target); other != nullptr && other->dead) return false;
  if (!GetNpcAttackWorld().TargetRulesAllow(npc, *target)) return false;
  ignoreMinRange = ignoreMinRange || (npc.npcData->flagWord & kRangedIgnoreNearest) != 0;
  const float d = npc.GetTargetInfo(*target).distance;
  // The band is wider than the nominal ranges, so a target near an edge does not end the attack at
  // once. With a minimum of 500 and a maximum of 2000, distances from 450 to 2200 pass. Before the
  // first burst the minimum may be the stance-shortened one.
  if (!ignoreMinRange && d < kNearestRangeShare * MinRange(npc, shotsFired < 1)) return false;
  return !(d > MaxRange(npc) + kFarthestRangeExtra);
}

// Only records the change and its timers; the new phase runs when Update sees `kPhaseChanged`.
// Setting the phase already active also restarts its timers and counts as a change.
void Action_Attack_Toss::SetPhase(NpcComponent& npc, int32_t newPhase) {
  const NpcData& data = *npc.npcData;
  const uint32_t now = NpcNow();
  if (newPhase == kPhaseHold) {
    losFailures = 0;
    // Only a shot time already in the past is moved, so a longer pause set earlier survives the
    // return to this phase. In assault mode the time is left alone and no extra delay is added.
    if (!npc.assaultMode && nextShotTime < now) nextShotTime = now + kFirstShotDelayMs;
    nextPeekTime = now + NpcMsOf(RandomSecondsIn(data.peekIntervalMin, data.peekIntervalMax));
  } else if (newPhase == kPhaseAim) {
    float b = data.blockedAimPatience;
    // Spreads the patience between 75 and 125 percent of its value: 4 seconds give 3 plus a random
    // 0 to 2, so 3 to 5 seconds. Zero or less is passed on unspread.
    if (b > 0.0f) b = zyn::RandomFloatInRange(0.0f, b * 0.5f) + b * 0.75f;
    blockedAimEndTime = now + NpcMsOf(b);
  }
  stateFlags |= kPhaseChanged;
  phase = newPhase;
  phaseStartTime = now;
  armFlags &= static_cast<uint8_t>(~kSuppressorTracked);
  // Keeps whether the NPC was suppressed at the moment the phase began, so that a later change can
  // be told from the state at entry.
  phaseFlags = static_cast<uint8_t>(npc.suppressed ? (phaseFlags | kWasSuppressed) : (phaseFlags & ~kWasSuppressed));
  SetNpcBoolVariable(npc.instance, kPeekNowVariable, false);
}

void Action_Attack_Toss::ArmRangedWeapon(NpcComponent& npc) {
  // The flag makes repeated calls harmless to the saved set and mode: a second pass would save
  // whatever the attack had switched to since.
  if ((armFlags & kArmed) != 0) return;
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  // Fixed weapons are left as they are and `kArmed` stays clear, which also turns off
  // RestoreWeaponSet and the destructor's weapon steps.
  if ((data.flags & kWeaponsFixed) != 0) {
    savedWeaponSet = world.CurrentWeaponSet(npc);
    return;
  }
  if ((data.flagWord & kRangedDropHeld) != 0) {
    if (zyn::Instance* held = npc.GetItemInstance(0)) npc.PutAwayItem(*held, true, -1.0f);
  }
  if ((data.flagWord & kRangedHolsterForSetTwo) != 0) {
    if (npc.MastersItems()) {
      // The item is copied to the holster slot and stays in the hand, since selecting the other
      // set comes next. TakeFromHolster later brings it back.
      if ((data.flags & kWeaponsToHolster) != 0) HolsterHand(npc, false);
      world.SelectWeaponSet(npc, kGrenadeWeaponSet, (data.flagWord & kRangedEquipSet) != 0);
    }
  } else {
    world.SelectWeaponSet(npc, world.CurrentWeaponSet(npc), true);
  }
  // Saved after the selection above, so this is the set the attack fights with, not the one held
  // before arming. RestoreWeaponSet returns to it; going back to set 0 is left to the destructor.
  savedWeaponSet = world.CurrentWeaponSet(npc);
  if (world.HasWeapon(npc)) savedWeaponMode = world.WeaponMode(npc);
  armFlags |= kArmed;
}

void Action_Attack_Toss::RestoreWeaponSet(NpcComponent& npc) {
  NpcRangedWorld& world = GetNpcRangedWorld();
  // Does nothing if the weapon was never armed, because `savedWeaponSet` would then hold no set to
  // return to, or if the saved set is already current.
  if ((armFlags & kArmed) == 0 || savedWeaponSet == world.CurrentWeaponSet(npc) || !npc.MastersItems()) return;
  const uint32_t weaponFlags = npc.npcData->flags;
  if ((weaponFlags & kWeaponsFixed) == 0 && (weaponFlags & kWeaponsToHolster) != 0) {
    // The holster moves opposite ways: returning to set 0 brings the holstered weapon back to the
    // hand, while returning to another set first clears the hand into the holster. Either must
    // happen before the set is selected.
    if (savedWeaponSet != 0) HolsterHand(npc, true);
    else TakeFromHolster(npc);
  }
  world.SelectWeaponSet(npc, savedWeaponSet, (weaponFlags & kWeaponsFixed) == 0);
}

// Claims are made along the way and a later test can still fail, so a failed Start leaves them in
// place with their flags set; the destructor releases them. The action must therefore be deleted
// after a failure too.
int32_t Action_Attack_Toss::Start() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kFailed;
  const NpcData& data = *npc->npcData;
  NpcAttackWorld& attack = GetNpcAttackWorld();
  NpcRangedWorld& world = GetNpcRangedWorld();
  GOAP::AttackEffect* effect = Effect();
  if (attack.HoldsObject(*npc)) return kFailed;
  zyn::Instance* target = Target();
  if (target == nullptr || effect == nullptr) return kFailed;
  zyn::Vector3 aim = attack.AttackPoint(*target, NpcAttackWorld::kNoPoint);
  aim.z += kAimPointRaise;
  // The limit is stored in degrees and the angle is in radians: a limit of 45 allows about 0.785
  // up or down.
  if (std::fabs(npc->GetAimAngleTo(aim, true)) > data.maxAimPitch / kNpcDegreesPerRadian) return kFailed;
  const float distance = npc->GetTargetInfo(*target).distance;
  if ((effect->attackEffectFlags & GOAP::AttackEffect::kUseCover) != 0) {
    zyn::CoverPoint* current = npc->GetCurrentCoverPoint();
    // A step that uses cover needs the NPC settled in that very point; being on the way to it or
    // in another point fails. Assault mode lifts the demand.
    const bool atStepCover = current != nullptr && current == ResolveNpcCover(NpcCoverRef{effect->attackCoverUnit, effect->attackCoverIndex}) && npc->inCover;
    if (!atStepCover && !npc->assaultMode) return kFailed;
  } else if (distance > kFlankEventDistance) {
    const float angle = std::fabs(GetInstanceYawDifferenceToPoint(*target, npc->instance->position));
    if (angle > kFlankAngleLow && angle < kFlankAngleHigh) SendRangedEvent(*npc, "evActionFlankingAttack", nullptr);
  }
  // The shot limit is set in rising order of precedence: the data's burst count, then -1 from
  // cover, then the target point's own limit, then 1 when an NPC is thrown. With 3 in the data and
  // 5 on the point, an NPC in cover gets 5.
  maxShots = data.burstsPerAttack;
  stateFlags = static_cast<uint8_t>(npc->inCover ? (stateFlags | kFromCover) : (stateFlags & ~kFromCover));
  if ((stateFlags & kFromCover) != 0) {
    if (const zyn::CoverPoint* cover = npc->GetCurrentCoverPoint()) {
      maxShots = -1;
      if (cover->descriptor.Get() != nullptr && (cover->descriptor->flags & zyn::CoverDescriptor::kDirectional) != 0)
        phaseFlags |= kFiresWithoutPeeking;
    } else {
      // Keeps the rule that `kFromCover` goes with a current cover point at the start, so the
      // range and cover helpers do not use cover values without one.
      stateFlags &= static_cast<uint8_t>(~kFromCover);
    }
  }
  RangedAttackPoint point;
  if (TargetPoint(*npc, target, &point)) {
    // OnEvent may have reserved the point already; the flag prevents a second claim. Unlike there,
    // a refused reservation ends the attack here.
    if ((requestFlags & kPointReserved) == 0) {
      if (!world.ReservePoint(*npc, *target, true)) return kFailed;
      requestFlags |= kPointReserved;
    }
    if ((point.flags & RangedAttackPoint::kWeaponModeThree) != 0 && world.HasWeapon(*npc) &&
        world.WeaponMode(*npc) != kWeaponModeThree)
      world.SetWeaponMode(*npc, kWeaponModeThree);
    world.BeginPointUse(*npc, *target);
    stateFlags |= kTargetHasPoint;
    maxShots = point.maxShots;
  }
  // A refusal of the attack type is overridden for one case: the player as target while the NPC
  // attacks from cover.
  if (!attack.CanAttackType(*npc, *target, data.attackKind) &&
      !(zyn::IsPlayerObject(target) && (stateFlags & kFromCover) != 0))
    return kFailed;
  const bool fireMode = RangedFireMode(data);
  // A toss needs its line of fire at the start, and a blocked one also keeps the plan away for 5
  // seconds so that it is not picked again at once. Fire mode starts without a line and leaves the
  // matter to its phases.
  if (!fireMode && !UpdateLineOfFire(*npc, *target, false)) {
    AvoidFor(kToxicPlanAvoidSeconds);
    return kFailed;
  }
  const float range = MaxRange(*npc);
  if (!fireMode) {
    zyn::Instance* object = zyn::GetInstance(effect->tossObject);
    if (object == nullptr) return kFailed;
    if (GetInstanceNpcComponent(object) != nullptr) maxShots = 1;
    npc->SetAttackTarget(nullptr);
  } else {
    npc->SetAttackTarget(target);
  }
  attack.NoteAttack(*npc, *target, data.attackKind, true);
  if ((data.flagWord & kRangedNeedsSquadSlot) != 0 && npc->GetSquadInstance() != nullptr) {
    if (!attack.RequestSquadSlot(*npc, *target, range, true, true)) return kFailed;
    requestFlags |= kSquadSlot;
  }
  // A last shot time of 0 means that no shot was recorded, so it is tested first; otherwise it
  // would be taken as a shot at clock zero.
  if (data.recentFireWindow > 0.0f && npc->lastShotTime != 0 && NpcSecondsSince(npc->lastShotTime) < data.recentFireWindow)
    requestFlags |= kFiredRecently;
  const uint32_t now = NpcNow();
  nextRepositionCheck = now + kFirstRepositionMs;
  if (AtUnmarkedCover(*npc)) nextRepositionCheck = now + NpcMsOf(RandomSecondsIn(data.coverStayMin, data.coverStayMax));
  zyn::VariableRef ready(npc->instance->handle, kReadyForMobileAttackVariable);
  // A set variable is used up here and the shot made on the move goes uncounted; otherwise that
  // shot is counted now. Both mobile flags are cleared below, so it can't be counted twice.
  if (ready.GetBool()) {
    ready.SetBool(0);
  } else if ((stateFlags & kMobileShotToCount) != 0) {
    CountShot(*npc);
  }
  if ((stateFlags & (kMobileShotToCount | kMobileBurst)) != 0) {
    stateFlags &= static_cast<uint8_t>(~(kMobileShotToCount | kMobileBurst));
    npc->firing = false;
    npc->mobileFiring = false;
  }
  targetLastKnown = target->position;
  targetAnchor = target->position;
  targetMovedTime = now;
  settleDuration = NpcMsOf(RandomSecondsIn(data.settleTimeMin, data.settleTimeMax));
  // Zero lies in the past, so entering the hold phase outside assault mode turns it into a delay
  // of 100 ms.
  nextShotTime = 0;
  grenadeCheckTime = now;
  if (!npc->unrestrictedAttacks) grenadeCheckTime += NpcMsOf(RandomSecondsIn(data.grenadeDelayMin, data.grenadeDelayMax));
  GetNpcStrikeWorld().SetLookTarget(*npc, target);
  startTime = now;
  phaseStartTime = now;
  lastLosTime = now;
  zyn::VariableRef(npc->instance->handle, kStanceVariable).SetInt(0);
  return kRunning;
}

int32_t Action_Attack_Toss::Update(float dt) {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return kFailed;
  if (!RangedFireMode(*npc->npcData)) return UpdateToss(dt, *npc);
  if (RequestIsPending()) {
    const int32_t status = CollectStatus();
    if (status != NpcRequestSlot::kRunning) {
      // Any finished status clears the pending bit, but only a completed request lets the phase go
      // on and see `kRequestCompleted`; every other ending fails the action.
      requestFlags = static_cast<uint8_t>((requestFlags & ~kRequestPending) | kRequestCompleted);
      requestTicket = NpcRequestSlot{};
      if (status != NpcRequestSlot::kCompleted) return kFailed;
    }
  }
  // Cleared before the loop so that the first pass runs the current phase without the reset below.
  // A change made during RunPhase sets it again and brings another pass.
  stateFlags &= static_cast<uint8_t>(~kPhaseChanged);
  pendingRequest = 0;
  int32_t result = kRunning;
  // A phase that calls SetPhase and returns `kRunning` is followed by the new phase within the
  // same update, so a change costs no frame. Phases that switched to each other without a
  // condition would never leave this loop.
  do {
    if ((stateFlags & kPhaseChanged) != 0) {
      phaseFlags &= static_cast<uint8_t>(~kTurning);
      // Request bits belong to the phase that asked. Left set, a completion from the old phase
      // would be taken by the new one as its own, and an old pending request would be dropped with
      // its successor.
      requestFlags &= static_cast<uint8_t>(~(kRequestPending | kRequestCompleted));
      stateFlags &= static_cast<uint8_t>(~kPhaseChanged);
      requestRetries = 0;
      pendingRequest = 0;
      if (phase == kPhaseHold) phaseFlags &= static_cast<uint8_t>(~kPinned);
    }
    // The cover test is skipped only while a burst or grenade request is playing, so that the
    // animation can finish even if the cover has become unusable. A step whose cover does not
    // resolve is no mismatch; the current point then only has to be usable.
    if ((stateFlags & kFromCover) != 0 && (!RequestIsPending() || (phase != kPhaseBurst && phase != kPhaseGrenade))) {
      zyn::CoverPoint* current = npc->GetCurrentCoverPoint();
      const GOAP::AttackEffect* effect = Effect();
      zyn::CoverPoint* stepCover =
          effect != nullptr ? ResolveNpcCover(NpcCoverRef{effect->attackCoverUnit, effect->attackCoverIndex}) : nullptr;
      if (current == nullptr || (stepCover != nullptr && stepCover != current) || !npc->inCover ||
          (current->flags & zyn::CoverPoint::kDisabled) != 0 || !GetNpcRangedWorld().CoverUsable(*npc, *current))
        return kFailed;
    }
    result = RunPhase(dt, *npc);
  } while (result == kRunning && (stateFlags & kPhaseChanged) != 0);
  if (result != kRunning) return result;
  if (pendingRequest != 0) {
    // A refused request is not kept: `pendingRequest` is zero again in the next update and the
    // phase has to ask anew. The failures add up until `kMostRequestFailures` ends the attack; a
    // success or a phase change resets the count.
    if (!Submit(*npc, pendingRequest)) {
      if (++requestRetries >= kMostRequestFailures) return kFailed;
    } else {
      requestFlags |= kRequestPending;
      requestRetries = 0;
      requestTime = NpcNow();
    }
  }
  return kRunning;
}

int32_t Action_Attack_Toss::RunPhase(float dt, NpcComponent& npc) {
  zyn::Instance* target = Target();
  switch (phase) {
    case kPhaseEnter: return PhaseEnter(npc, target);
    case kPhaseExit: return PhaseExit(npc, target);
    case kPhasePrepare: return PhasePrepare(npc, target);
    case kPhaseHold: return PhaseHold(dt, npc, target);
    case kPhaseReady: return PhaseReady(dt, npc, target);
    case kPhaseAim: return PhaseAim(dt, npc, target);
    case kPhaseBurst: return PhaseBurst(dt, npc, target);
    case kPhaseGrenade: return PhaseGrenade(dt, npc, target);
    default: return kFailed;
  }
}

int32_t Action_Attack_Toss::OnEvent(int32_t effectIndex) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  const NpcData& data = *npc->npcData;
  GOAP::AttackEffect* effect = Effect();
  if (effectIndex == 0) {
    targetLastKnown = target->position;
    targetAnchor = target->position;
    // The minimum is taken as it stands when the two limits are equal or reversed, so the random
    // call gets only a proper range. At an unmarked cover point 1.5 seconds are added, turning 2
    // into 3.5.
    float t = data.stopCheckDelayMin < data.stopCheckDelayMax
                  ? zyn::RandomFloatInRange(data.stopCheckDelayMin, data.stopCheckDelayMax)
                  : data.stopCheckDelayMin;
    if (AtUnmarkedCover(*npc)) t += kFromCoverStopDelay;
    nextStopCheckTime = NpcNow() + NpcMsOf(t);
    if ((data.flagWord & kRangedNeedsSquadSlot) != 0 && npc->GetSquadInstance() != nullptr)
      GetNpcAttackWorld().SquadEngages(*npc, *target);
  }
  RangedAttackPoint point;
  // A failed reservation is tolerated here, since the flag stays clear and Start tries again.
  if (TargetPoint(*npc, target, &point) && (requestFlags & kPointReserved) == 0 &&
      GetNpcRangedWorld().ReservePoint(*npc, *target, true))
    requestFlags |= kPointReserved;
  if (effect != nullptr && (effect->attackEffectFlags & GOAP::AttackEffect::kUseCover) != 0 && !npc->assaultMode) {
    const NpcCoverRef ref{effect->attackCoverUnit, effect->attackCoverIndex};
    zyn::CoverPoint* stepCover = ResolveNpcCover(ref);
    zyn::CoverPoint* current = npc->GetCurrentCoverPoint();
    // Cover is entered only by an NPC that holds no point. One that holds a different point passes
    // here, and Start's cover test then refuses it outside assault mode.
    if (stepCover != current && current == nullptr && !npc->EnterCover(ref)) return kFailed;
  }
  return kRunning;
}

Action_Attack_Toss::~Action_Attack_Toss() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  const NpcData& data = *npc->npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  NpcAttackWorld& attack = GetNpcAttackWorld();
  const uint32_t now = NpcNow();
  npc->grenadeThrowUnderWay = false;
  npc->rangedReengageTime = now + kReengageMs;
  const GoapPlanStep* step = Plan().StepAt(Step());
  // Success is read from the plan step's status, not from the last Update result, so an attack cut
  // short counts as failed in the weapon steps below.
  const bool succeeded = step != nullptr && step->status == kGoapSucceeded;
  if (!succeeded && phase <= kPhaseHold && npc->GetCurrentCoverPoint() != nullptr) npc->leftCoverTime = now;
  for (const char* name : {kStayInPositionVariable, kAimingVariable, kPinnedVariable, kSuppressiveFireVariable,
                           kReadyForMobileAttackVariable, kReadyForMobileReloadVariable})
    SetNpcBoolVariable(npc->instance, name, false);
  zyn::VariableRef(npc->instance->handle, kVariationIndexVariable).SetInt(-1);
  npc->ChooseFiringStance(kStanceClear);
  RestoreWeaponSet(*npc);
  npc->useLookAtPoint = false;
  npc->SetProxyMaskBit(true, 0);
  npc->firing = false;
  npc->mobileFiring = false;
  npc->aimError = 0.0f;
  npc->SetAttacking(false, -1, nullptr);
  // The cooldown applies only to an attack that fired and did not end to reposition, so an NPC
  // that merely moves to a better place may attack again at once.
  if (shotsFired > 0 && (stateFlags & kEndedToReposition) == 0 && data.attackCooldown > 0.0f) AvoidFor(data.attackCooldown);
  if (attack.HoldsObject(*npc)) npc->DropCarriedObject();
  if ((armFlags & kArmed) != 0) world.StopWeaponFiring(*npc);
  const GOAP::AttackEffect* effect = Effect();
  // The source's use ends with the attack: a use left held keeps the source busy, and its
  // thrower no longer notices it once he has turned away from it to throw.
  zyn::Instance* source = pickupInteraction && effect != nullptr ? zyn::GetInstance(effect->tossObject) : nullptr;
  if (source != nullptr) world.EndThrowableUse(*npc, *source, shotsFired > 0);
  // Turns the planning of a carried NPC back on after the constructor switched it off, unless
  // `kObjectInHands` is set.
  if ((requestFlags & kObjectInHands) == 0 && effect != nullptr) {
    if (NpcComponent* carried = GetInstanceNpcComponent(zyn::GetInstance(effect->tossObject))) GetNpcRangedWorld().SwitchPlanning(*carried, true);
  }
  zyn::Instance* target = Target();
  if ((requestFlags & kSquadSlot) != 0 && target != nullptr)
    attack.ReleaseAttacker(*npc, *target, data.attackKind, shotsFired > 0);
  if (target != nullptr) {
    attack.NoteAttack(*npc, *target, data.attackKind, false);
    RangedAttackPoint point;
    const bool hasPoint = TargetPoint(*npc, target, &point);
    if ((stateFlags & kTargetHasPoint) != 0)
      world.EndPointUse(*npc, *target, shotsFired >= 1 ? NpcRangedWorld::kUseCompleted : NpcRangedWorld::kUseAborted);
    if ((requestFlags & kPointReserved) != 0) {
      // The cooldown is started while the reservation is still held, and the point is given up
      // only afterwards.
      if (hasPoint && point.cooldown > 0.0f) world.StartPointCooldown(*npc, *target, point.cooldown);
      world.ReservePoint(*npc, *target, false);
    }
    // The arming flag is required because `savedWeaponMode` is recorded only while arming; without
    // it the field still holds its initial 0.
    if (hasPoint && (point.flags & RangedAttackPoint::kWeaponModeThree) != 0 && (armFlags & kArmed) != 0 &&
        world.HasWeapon(*npc) && world.WeaponMode(*npc) != savedWeaponMode)
      world.SetWeaponMode(*npc, savedWeaponMode);
    if (hasPoint && (point.flags & RangedAttackPoint::kOneShot) != 0) GetNpcRangedWorld().RemoveTarget(*target);
  }
  if ((armFlags & kArmed) != 0 && !succeeded && (data.rangedFlags2 & kRanged2RemoveWeaponOnFailure) != 0) {
    world.StopWeaponFiring(*npc);
    if (zyn::Instance* held = npc->GetItemInstance(0)) npc->PutAwayItem(*held, true, -1.0f);
  }
  if ((armFlags & kArmed) != 0 && !succeeded && (data.rangedFlags2 & kRanged2DropOnFailure) != 0)
    npc->PutAwayAllItems(false);
  if ((armFlags & kArmed) != 0 && (data.flagWord & (kRangedDropHeld | kRangedEquipSet)) != 0 && npc->MastersItems()) {
    // The weapon the arming put in the holster comes back to the hand.
    if ((data.flags & kWeaponsFixed) == 0 && (data.flags & kWeaponsToHolster) != 0) TakeFromHolster(*npc);
    world.SelectWeaponSet(*npc, 0, (data.flagWord & kRangedDropHeld) != 0 && (data.flags & kWeaponsFixed) == 0);
  }
  requestTicket = NpcRequestSlot{};
}

float RangedMaxRange(const NpcComponent& npc, bool inCover) {
  const NpcData& data = *npc.npcData;
  // An override of 0 is a valid range and negative means none. It is tested before the mode, so it
  // replaces the toss range and the in-cover range as well.
  if (npc.placement != nullptr && npc.placement->attackRangeOverride >= 0.0f) return npc.placement->attackRangeOverride;
  if (!RangedFireMode(data)) return data.tossMaxRange;
  return inCover && data.maxRangeInCover > 0.0f ? data.maxRangeInCover : data.maxRange;
}

float RangedMinRange(const NpcComponent& npc, bool inCover, bool firstBurst) {
  const NpcData& data = *npc.npcData;
  if (!RangedFireMode(data)) return data.tossMinRange;
  // Cover is settled before the stances, so the first-burst shortening applies only in the open.
  if (inCover) return (data.flagWord & kRangedMinRangeInCover) != 0 ? data.minRangeInCover : data.minRange;
  if (!firstBurst || (data.flagWord & NpcData::kRangedFiringStances) == 0) return data.minRange;
  float first = kNoStanceDistance;
  if (data.stanceTable.Get() != nullptr && data.stanceCount > 0) first = FirstStanceDistance(*data.stanceTable);
  // A minimum of 400 with a first stance distance of 150 gives 250 for the first burst; a minimum
  // of 100 would give -50 and becomes 0.
  const float shortened = data.minRange - first;
  return shortened > 0.0f ? shortened : 0.0f;
}
