/*
 * Plans and carries out an NPC's seize, in a normal form and in an alternative form for weak or
 * vulnerable targets. Precondition settles the form, the attack point slot, the range band and the
 * cost, and writes them into the step's effect and requirement records, which the running action
 * reads back. Start begins the attack, OnEvent reacts as each requirement comes up, and
 * UpdateMotion watches the movement. Update first tests whether a strike may begin, then plays the
 * request and polls its ticket until it ends. The attackState bits and the strike count link these
 * stages, and the destructor uses them to decide whether a cooldown is due.
 */
#include "game/npc/actions/ActionAttackSeize.h"

#include <algorithm>
#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/AttackData.h"
#include "game/npc/actions/AttackQuery.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/NpcStrikeWorld.h"
#include "game/npc/actions/SeizeRules.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/senses/NpcWeaponItems.h"
#include "game/player/Player.h"

namespace {

using Effect = GOAP::AttackEffect;
using Move = GOAP::MoveRequirement;

constexpr float kNoSeizeViewLimit = 180.0f;
constexpr float kVulnerableLeastElevation = 75.0f;
constexpr float kApproachGiveUpExtra = 1000.0f;
constexpr int32_t kWeaponRequest = 346;
constexpr uint32_t kRangedOptionOffset = 0x7F0;  // the NPC data's ranged option word
constexpr uint32_t kRangedWeaponRequestOption = 0x2;
constexpr int16_t kPlayerSeizeBlocked = 657;
constexpr int16_t kPlayerSeizeBlockedWhenWeak = 660;
constexpr int16_t kPlayerAltSeizeHolds = 486;
constexpr int16_t kTargetSeizable = 652;
constexpr int16_t kNpcSeizeReady = 476;
constexpr const char* kIgnoreTargetHealthVariable = "npc_ignoremaxtargethealth";

bool SeizeHas(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

/// Damage kinds of melee blows.
bool IsMeleeDamageKind(int32_t kind) {
  // The ranges have gaps on purpose of the test: 42 and 44 count as melee, 43 does not, and
  // neither does anything from 30 to 39.
  return (kind >= 27 && kind <= 29) || (kind >= 40 && kind <= 42) || (kind >= 44 && kind <= 51);
}

// A window of zero or less turns this off, and so does an attacker that no longer resolves to an
// instance. With a window of 2 seconds, a melee hit 1500 ms ago counts and one 2500 ms ago does
// not.
bool RecentMeleeHit(const NpcComponent& npc, float windowSeconds) {
  return windowSeconds > 0.0f && zyn::GetInstance(npc.lastAttacker) != nullptr && IsMeleeDamageKind(npc.lastAttackKind) &&
         NpcNow() - npc.lastAttackTime <= AttackMs(windowSeconds);
}

// For a vulnerable target the configured elevation limit is raised to at least 75 degrees: 60
// becomes 75, while 80 stays 80. Other targets get the configured value unchanged.
float SeizeElevationLimit(const NpcSeizeBlock& s, bool vulnerable) {
  return vulnerable ? std::max(s.seizeMaxElevation, kVulnerableLeastElevation) : s.seizeMaxElevation;
}

/// The angle between the facing of the target's attack point and the direction to the NPC.
float DegreesFromPointFacing(NpcComponent& npc, zyn::Instance& target, int32_t slot) {
  // Works in the horizontal plane only, since z is left out of both vectors. With a facing of (1,
  // 0) and the NPC at offset (0, 100) from the point, the dot product is 0 and the result 90
  // degrees.
  NpcAttackWorld& world = GetNpcAttackWorld();
  const zyn::Vector3 f = world.AttackPointFacing(target, slot);
  const zyn::Vector3 p = world.AttackPoint(target, slot);
  const float dx = npc.instance->position.x - p.x, dy = npc.instance->position.y - p.y;
  const float lengths = std::sqrt((f.x * f.x + f.y * f.y) * (dx * dx + dy * dy));
  // A zero facing, or an NPC exactly on the point, has no angle; returning 0 avoids a division by
  // zero and passes a caller's upper limit.
  if (!(lengths > 0.0f)) return 0.0f;
  // Rounding can push the quotient slightly past 1 or -1, where acos gives NaN, hence the clamp.
  return std::acos(std::clamp((f.x * dx + f.y * dy) / lengths, -1.0f, 1.0f)) * kNpcDegreesPerRadian;
}

}  // namespace

// Without an NPC or a current target the constructor returns early and the seize settings below
// are not applied. Otherwise it copies what the later stages and the destructor need, such as the
// attack type and the slot cooldown, from the NPC data.
Action_Attack_Seize::Action_Attack_Seize(GoapPlan& plan, uint8_t step, int32_t actionIndex)
    : Action_Attack_Base(plan, step, actionIndex), actionIndex_(actionIndex) {
  NpcComponent* npc = Npc();
  zyn::Instance* current = npc != nullptr ? npc->GetTarget() : nullptr;
  if (current == nullptr) return;
  const NpcSeizeBlock& s = npc->npcData->seizeAttack;
  if (SeizeHas(s.seizeFlags, NpcSeizeBlock::kFallbackAllowed)) attackState |= kFallbackAllowed;
  attackType = s.seizeAttackType;
  // The far end of the seize band doubles as the limit on how far the target may drift.
  targetDriftLimit = SeizeBand(*npc, *current).farEnd;
  slotCooldown = s.seizeSlotCooldown;
  interactionState |= kOwnCooldown;
  if (Alternative()) attackState |= kSlotTaken;  // no battle-conductor slot for the alternative
  SetNpcBoolVariable(npc->instance, kMeleeActionVariable, true);
}

// Reads the choice Precondition stored in the effect instead of classifying the target again, so
// the form stays the same when the target's condition changes during the action. With no effect at
// hand the seize counts as normal.
bool Action_Attack_Seize::Alternative() const {
  const Effect* effect = WantedEffect();
  return effect != nullptr && effect->seizeAlternative != 0;
}

Action_Attack_Seize::~Action_Attack_Seize() {
  NpcComponent* npc = Npc();
  if (npc == nullptr) return;
  SetNpcBoolVariable(npc->instance, kLungeEnabledVariable, false);
  const NpcSeizeBlock& s = npc->npcData->seizeAttack;
  zyn::Instance* target = Target();
  const bool completed = (attackState & kStrikeDone) != 0;
  // The shared cooldown needs a normal seize that started at least one strike and a target that
  // still exists. An unfinished strike counts only with kCooldownEvenUnfinished, and
  // kNoEndCooldown suppresses the cooldown altogether.
  if (!SeizeHas(s.seizeFlags, NpcSeizeBlock::kNoEndCooldown) && !Alternative() && strikeCount > 0 && target != nullptr &&
      (completed || SeizeHas(s.seizeFlags, NpcSeizeBlock::kCooldownEvenUnfinished))) {
    // The second time is the lockout extra when the flag asks for it, otherwise -1.
    const float second = SeizeHas(s.seizeFlags, NpcSeizeBlock::kCooldownUsesLockout) ? s.seizeLockoutExtra : -1.0f;
    BattleConductor::Get().SetCooldownsShared(target, attackType, slotCooldown, second, true);
  }
  // Cleared however the action ended, so an interrupted seize does not leave the NPC marked as
  // attacking.
  npc->attack.attacking = false;
  npc->attack.attackReleased = false;
}

// Refuses step by step, from the angle test through the choice of form to the shared attack
// evaluation. The cost is assigned only on success, so a refusal leaves the caller's value as it
// was; the effect's flags, however, may already have been changed by then.
bool Action_Attack_Seize::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&,
                                       float& cost) {
  AttackPlanning p;
  if (!OpenAttackPlanning(agent, wanted, &p)) return false;
  NpcComponent* npc = p.npc;
  Effect& effect = p.Effect();
  zyn::Instance* subject = p.subject;
  NpcAttackWorld& world = GetNpcAttackWorld();
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  const NpcSeizeBlock& s = npc->npcData->seizeAttack;
  if (!SeizeAngleAllows(*npc, effect, world.AttackPoint(*subject, effect.slot))) return false;

  float planCost = cost, searchRange = s.seizeSearchRange;
  int32_t request = s.seizeRequest;
  MeleeBand band{true, s.seizeBandMin, s.seizeBandMax};
  bool alternative = false;
  const SeizeTargetClass c = ClassifySeizeTarget(*npc, *subject);
  // The alternative form needs both its flag and a fitting target. A target that is both
  // vulnerable and weak is treated as vulnerable, which skips the injury and sight tests of the
  // weak case.
  if (SeizeHas(s.seizeFlags, NpcSeizeBlock::kAlternativeSeize) && (c.vulnerable || c.weak)) {
    if (c.vulnerable) {
      searchRange = s.seizeVulnerableSearchRange;
      band = {true, s.seizeVulnerableBandMin, s.seizeVulnerableBandMax};
    } else {
      if (!SeizeHas(s.seizeFlags, NpcSeizeBlock::kNoInjuryCheck) && !strike.Injured(*subject)) return false;
      if (world.TimeSinceTargetSeen(*npc) >= AttackMs(s.seizeAltMaxUnseen)) return false;
      searchRange = s.seizeWeakSearchRange;
      band = {true, s.seizeWeakBandMin, s.seizeWeakBandMax};
    }
    // Both alternative cases share one cost and one request; only the search range and the band
    // differ between them.
    planCost = s.seizeAltCost;
    request = s.seizeAltRequest;
    alternative = true;
  }
  // When the variable is set the cap becomes 1, which switches off the health test below, because
  // that test runs only for caps under 1.
  const bool ignoresCap = zyn::VariableRef(npc->instance->handle, kIgnoreTargetHealthVariable).GetBool() != 0;
  const float healthCap = ignoresCap ? 1.0f : s.seizeMaxTargetHealth;
  // A close distance of zero disables the near rule. When near, the band loses its inner edge, so
  // an NPC already standing against the target is not refused for being too close.
  const bool near = s.seizeCloseDistance > 0.0f && zyn::Distance(npc->instance->position, subject->position) <= s.seizeCloseDistance;
  if (near) band.nearEnd = 0.0f;
  bool waived = SeizeHas(s.seizeFlags, NpcSeizeBlock::kFallbackAllowed) && near;
  bool slotOverride = alternative || SeizeHas(s.seizeFlags, NpcSeizeBlock::kIgnoreSlotRefusals);
  // A target above the health cap loses the waiver that nearness gave. It can still be seized if
  // the NPC took a recent melee hit, which grants the waiver again, or if it is near, which does
  // not. With a cap of 0.5 and a target at 0.8, a near NPC without a recent hit gets through here
  // but must still respect the retry time and the delay after an attack.
  if (!alternative && healthCap < 1.0f && zyn::FindHealthComponent(subject) != nullptr &&
      TargetHealthFraction(*subject) > healthCap) {
    waived = false;
    if (RecentMeleeHit(*npc, s.seizeRecentHitWindow)) {
      waived = true;
      effect.attackEffectFlags |= Effect::kCloseApproach;
    }
    if (!waived && !near) return false;
    if (!slotOverride && SeizeHas(s.seizeFlags, NpcSeizeBlock::kIgnoreSlotsWhenWaived)) slotOverride = true;
  }
  zyn::Instance* target = subject;
  // When this attack type is not allowed on the subject, the effect's alternative subject takes
  // its place at a multiplied cost. If there is none, or it is the same instance, the plan is
  // refused.
  if (!world.CanAttackType(*npc, *subject, s.seizeAttackType)) {
    target = zyn::GetInstance(effect.alternativeSubject);
    if (target == nullptr || target == subject) return false;
    planCost *= kAlternativeSubjectCost;
  }
  if (request < 1) return false;
  // These limits bind the normal seize only. The waiver lifts the retry time and the delay after
  // an attack, but not the disabled states or the need for recent sight.
  if (!alternative) {
    if (npc->attack.seizeDisabled) return false;
    // The signed difference keeps the comparison right when the millisecond clock wraps: at 1000
    // with a retry time of 1300 it gives -300, so the seize is refused.
    if (!waived && static_cast<int32_t>(NpcNow() - npc->attack.seizeRetryTime) < 0) return false;
    if (SeizeHas(s.seizeFlags, NpcSeizeBlock::kDisabled)) return false;
    if (!waived && s.seizeAfterAttackDelay > 0.0f && npc->attack.hasAttacked &&
        NpcNow() - npc->attack.lastAttackEnd < AttackMs(s.seizeAfterAttackDelay))
      return false;
    if (SeizeHas(s.seizeFlags, NpcSeizeBlock::kNeedsRecentSight) && world.TimeSinceTargetSeen(*npc) > kRecentSightMs)
      return false;
  }
  AttackQuery q(*npc, *target, s.seizeAttackType);
  q.requirementIndex = kApproachRequirement;
  q.bandMin = band.nearEnd;
  q.bandMax = band.farEnd;
  q.pointSearchRange = searchRange;
  q.viewAngle = alternative ? s.seizeAltViewAngle : s.seizeViewAngle;
  q.maxAngle = SeizeElevationLimit(s, c.vulnerable);
  q.minOwnHealth = s.seizeMinHealth;
  q.ignoreSlots = slotOverride;
  q.mayEngageAlone = SeizeHas(s.seizeFlags, NpcSeizeBlock::kFallbackAllowed);
  q.alwaysApplyRangeLimit = SeizeHas(s.seizeFlags, NpcSeizeBlock::kRangeLimitInSquad);
  q.needsApproach = true;
  q.skipSquadCheck = alternative;
  q.useTargetFacing = alternative;
  // The shared evaluation can still refuse here. The effect takes the query's slot afterwards,
  // because Start, UpdateMotion and Update all look up the attack point through the wanted
  // effect's slot.
  if (!EvaluateAttack(agent, *p.wanted, p.step, q)) return false;
  effect.slot = q.slot;

  *reinterpret_cast<int32_t*>(&p.step->childParams[kFlagRequirement]) = 1;
  const float d = npc->GetTargetInfo(*target).distance;
  // The intercept test needs at least one positive limit and is left out for the alternative
  // seize; runsIn then stays false.
  const bool testsIntercept = !alternative && (s.seizeInterceptDistance > 0.0f || s.seizeInterceptAngle > 0.0f);
  const bool runsIn = testsIntercept && RunsIntoNpc(*npc, *target, s.seizePredictTime, s.seizeInterceptDistance, d);
  FillPreAttackRequest(p.step->childParams[kPreSeizeRequirement], *npc, *target, s.seizePreRequest, runsIn,
                       s.seizeInterceptAngle);
  Move& approach = GOAP::MoveRequirementOf(p.step->childParams[kApproachRequirement]);
  approach.speedScale = s.seizeApproachSpeed;
  approach.flags2 |= Move::kRepulsorOff | Move::kStopMidBand | Move::kSightAtEnd;
  approach.flags |= Move::kCheckDirectPath | Move::kStrictDirectPath;
  if (SeizeHas(s.seizeFlags, NpcSeizeBlock::kApproachRuns)) approach.flags2 |= Move::kRun;
  // The give-up distance follows the search range chosen above: a range of 800 gives 1800.
  approach.giveUpDistance = searchRange + kApproachGiveUpExtra;
  effect.seizeAlternative = alternative ? 1 : 0;
  cost = planCost;
  return true;
}

int32_t Action_Attack_Seize::Start() {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  const NpcSeizeBlock& s = npc->npcData->seizeAttack;
  const float viewLimit = Alternative() ? s.seizeAltViewAngle : s.seizeViewAngle;
  // 180 degrees is the widest angle possible, so a limit of that size or more means no view test.
  // The alternative seize must also lie within the limit as measured from the attack point's
  // facing, not only from the cameras.
  if (viewLimit < kNoSeizeViewLimit) {
    if (!PlayerCamerasAllow(*npc, viewLimit)) return kFailed;
    if (Alternative() && DegreesFromPointFacing(*npc, *target, WantedEffect()->slot) > viewLimit) return kFailed;
  }
  if (SeizeHas(s.seizeFlags, NpcSeizeBlock::kNeedsRecentSight) && GetNpcAttackWorld().TimeSinceTargetSeen(*npc) > kRecentSightMs)
    return kFailed;
  npc->AbortCommands(0);
  // The band and the target's class are worked out afresh, as the target may have moved or
  // recovered since planning.
  const MeleeBand band = SeizeBand(*npc, *target);
  const int32_t r = BeginAttack(band.nearEnd, band.farEnd, nullptr,
                                SeizeElevationLimit(s, ClassifySeizeTarget(*npc, *target).vulnerable));
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  strike.ReselectMovementSet(*npc);
  strike.SetLookTarget(*npc, nullptr);
  return r;
}

int32_t Action_Attack_Seize::OnEvent(int32_t requirementIndex) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  // The alternative seize skips these steps and goes straight to the base handler. That leaves its
  // approachStart unstamped, so the turn timeout in Update, which needs a nonzero stamp, is meant
  // for the normal seize.
  if (!Alternative()) {
    const TargetInfoCache info = npc->GetTargetInfo(*target);
    if (requirementIndex == kFlagRequirement) {
      WriteGoalVariables(*npc, info);
    } else if (requirementIndex == kPreSeizeRequirement) {
      // Any result other than running ends the event here, before the base handler sees it.
      if (const int32_t r = RecheckAndTakeStrikeSlot(requirementIndex, *npc, *target, info); r != kRunning) return r;
    } else if (requirementIndex == kApproachRequirement) {
      // Starts the clock for the speed watch in UpdateMotion and for the turn timeout in Update.
      run.approachStart = NpcNow();
    }
  }
  return Action_Attack_Base::OnEvent(requirementIndex);
}

int32_t Action_Attack_Seize::UpdateMotion(float dt, int32_t requirementIndex) {
  if (const int32_t r = Action_Attack_Base::UpdateMotion(dt, requirementIndex); r != kRunning) return r;
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  if (npc == nullptr || target == nullptr) return kFailed;
  // Once the strike controls the body, the distance and speed tests below no longer apply and must
  // not end the action.
  if (StrikeHoldsBody(*npc)) return kRunning;
  NpcAttackWorld& world = GetNpcAttackWorld();
  const NpcSeizeBlock& s = npc->npcData->seizeAttack;
  if (Alternative()) {
    // An alternative seize of a player is dropped once the player's health is back at the end
    // value, unless the player property holds it. With an end value of 0.3, a player at 0.35 ends
    // it and one at 0.25 does not.
    if (zyn::Player::Of(target) != nullptr && !GetNpcStrikeWorld().TargetPropertyTrue(*target, kPlayerAltSeizeHolds) &&
        TargetHealthFraction(*target) >= s.seizeAltEndHealth)
      return kFailed;
    return kRunning;
  }
  if (run.approachStart != 0 && s.seizeApproachSpeed > 0.0f &&
      WatchApproachSpeed(run, *npc, s.seizeApproachSpeed, SeizeHas(s.seizeFlags, NpcSeizeBlock::kGivesUpWhenSlow), NpcNow()) !=
          kRunning)
    return kFailed;
  if (SeizeHas(s.seizeFlags, NpcSeizeBlock::kBandDuringApproach) && requirementIndex == kApproachRequirement) {
    MeleeBand band = SeizeBand(*npc, *target);
    // The far end is widened to the search range, because during the run the NPC is still outside
    // the strike band: with a band up to 150 and a range of 600, distances up to 600 pass, before
    // the tolerance factor.
    band.farEnd = std::max(band.farEnd, s.seizeSearchRange);
    const float d = zyn::Distance(npc->instance->position, world.AttackPoint(*target, WantedEffect()->slot));
    if (d < band.nearEnd * kAttackBandLow || d > band.farEnd * kAttackBandHigh) return kFailed;
  }
  return kRunning;
}

int32_t Action_Attack_Seize::Update(float dt) {
  NpcComponent* npc = Npc();
  zyn::Instance* target = Target();
  // Fails as soon as the NPC's attack target is no longer the one this action was planned against.
  if (npc == nullptr || target == nullptr || npc->GetAttackTarget() != target) return kFailed;
  if (const NpcComponent* other = GetInstanceNpcComponent(target); other != nullptr && other->dead) return kFailed;
  NpcStrikeWorld& strike = GetNpcStrikeWorld();
  const NpcSeizeBlock& s = npc->npcData->seizeAttack;
  // A running strike is handled before all range, angle and sight tests, so the movement of the
  // seize itself cannot fail them. Only the ticket decides the end.
  if ((attackState & kStrikeRunning) != 0) {
    const int32_t status = StrikeTicketStatus(ticket);
    if (status == NpcRequestSlot::kRunning) {
      if (!Alternative()) strike.TrackStrike(*npc, *target);
      return kRunning;
    }
    if (status != NpcRequestSlot::kCompleted) {
      // A strike that ends without completing gets the fail delay and no lockout, and its status
      // is passed on as the action's result.
      strike.AttackFinished(*npc, attackType, NpcStrikeWorld::kSeizeKind, actionIndex_, s.seizeFailDelay, 0.0f);
      return status;
    }
    // The destructor reads this bit to tell a completed seize from a broken one.
    attackState |= kStrikeDone;
    strike.AttackFinished(*npc, attackType, NpcStrikeWorld::kSeizeKind, actionIndex_, s.seizeRetryDelay,
                          s.seizeLockoutExtra);
    return kDone;
  }
  const int32_t slot = WantedEffect()->slot;
  const MeleeBand band = SeizeBand(*npc, *target);
  const zyn::Vector3 point = GetNpcAttackWorld().AttackPoint(*target, slot);
  const float d = zyn::Distance(npc->instance->position, point);
  if (d < band.nearEnd * kAttackBandLow || d > band.farEnd * kAttackBandHigh) return kFailed;
  // Players are refused through a property, chosen by their condition at this moment; other
  // characters are refused while they offer the NPC an interaction.
  if (zyn::Player::Of(target) != nullptr) {
    const SeizeTargetClass c = ClassifySeizeTarget(*npc, *target);
    const bool weakOrVulnerable = SeizeHas(s.seizeFlags, NpcSeizeBlock::kAlternativeSeize) && (c.weak || c.vulnerable);
    if (strike.TargetPropertyTrue(*target, weakOrVulnerable ? kPlayerSeizeBlockedWhenWeak : kPlayerSeizeBlocked))
      return kFailed;
  } else if (strike.OffersAnyInteraction(*npc, *target)) {
    return kFailed;
  }
  // One of the two is enough: the target marked seizable or the NPC's own ready state.
  if (!strike.TargetPropertyTrue(*target, kTargetSeizable) && !npc->StatePropertyTrue(kNpcSeizeReady)) return kFailed;
  if (!SeizeAngleAllows(*npc, *WantedEffect(), point)) return kFailed;
  // An NPC without a ranged weapon in its main slot first plays the weapon request. It uses the
  // same ticket as the strike, so weaponRequestRunning tells the two apart, and the ticket is
  // cleared before the strike can claim it.
  if (SeizeHas(s.seizeFlags, NpcSeizeBlock::kWeaponRequest) &&
      (ReadNpcWord<uint32_t>(*npc->npcData, kRangedOptionOffset) & kRangedWeaponRequestOption) != 0 &&
      strike.HasPrimaryWeaponChoice(*npc)) {
    const zyn::Instance* held = npc->GetItemInstance(NpcComponent::kMainSlot);
    if (weaponRequestRunning) {
      const int32_t status = StrikeTicketStatus(ticket);
      if (status == NpcRequestSlot::kRunning) return kRunning;
      if (status != NpcRequestSlot::kCompleted) return kFailed;
      ticket = NpcRequestSlot{};
      weaponRequestRunning = false;
    } else if (held == nullptr || !GetNpcWeaponItems().IsRangedWeapon(*held)) {
      ticket = strike.PlayRequest(*npc, kWeaponRequest);
      // Refused weapon and strike requests add to the same counter, which goes back to zero here
      // only when a strike starts. Until the limit is reached the next update simply tries again.
      if (StrikeTicketStatus(ticket) != NpcRequestSlot::kRunning)
        return ++commandFailures >= kMostRequestFailures ? kFailed : kRunning;
      weaponRequestRunning = true;
      return kRunning;
    }
  }
  // After the timeout the strike may begin even if the turn is not finished. With 1.5 seconds,
  // this applies from just past 1500 ms after the approach began; zero disables it.
  const bool timedOut = s.seizeTurnTimeout > 0.0f && run.approachStart != 0 &&
                        NpcNow() - run.approachStart > AttackMs(s.seizeTurnTimeout);
  if (!TurnTowardsInstance(*npc, *target, dt, s.seizeTurnTolerance / kNpcDegreesPerRadian) && !timedOut) return kRunning;
  // Sight is tested last, after the turn, right before the request is played.
  if (!GetNpcAttackWorld().Sees(*npc, *target)) return kFailed;
  ticket = strike.PlayRequest(*npc, Alternative() ? s.seizeAltRequest : s.seizeRequest);
  if (StrikeTicketStatus(ticket) != NpcRequestSlot::kRunning)
    return ++commandFailures >= kMostRequestFailures ? kFailed : kRunning;
  attackState |= kStrikeRunning;
  commandFailures = 0;
  if (strikeCount > 0) {
    npc->attack.attacking = true;
    npc->attack.attackReleased = false;
    GetNpcAttackWorld().RegisterAttacker(*npc, *target);
  }
  ++strikeCount;
  ++GetGoapKindCounts().strikes;
  return kRunning;
}
