// When a ranged attacker may fire: the pause between bursts and the aim time, the aim error a
// burst is handed, the test that lets a burst start, the grenade test, and the turns the
// phases make before and while they act.
#include <algorithm>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/NpcRangedWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/goap/GoapKindCounts.h"

namespace {

constexpr float kSlowTargetSquared = 11.111113f;  // a target slower than 3.3333 per second
constexpr int32_t kLineFailuresForSlowTarget = 3;
constexpr float kMovingTargetSquared = 625.0f;     // faster than 25 per second
constexpr float kGrenadePitchLimit = 1.3089969f;   // 75 degrees
constexpr float kGrenadeAimRaise = 100.0f;
constexpr float kWeakTargetHealth = 0.1f;
constexpr float kGrenadeFriendRadius = 0.33f;
constexpr float kGrenadeFriendHeight = 60.0f;
constexpr float kGrenadeFriendLength = 250.0f;
constexpr int32_t kEasy = 0, kHard = 2;
constexpr const char* kVulnerableVariable = "increased_vulnerability_to_ranged_attacks";

// Only the easy and hard settings shift a value. Any other difficulty number, 1 included, gives 0,
// so callers can add the result without testing the difficulty first.
float Bonus(int32_t difficulty, float easy, float hard) {
  return difficulty == kEasy ? easy : difficulty == kHard ? hard : 0.0f;
}

// Height is left out, so a target moving straight up or down does not count as a moving target in
// ComputeAimError.
float HorizontalSpeedSquared(zyn::Instance& target) {
  zyn::Vector3 v = {};
  target.GetVelocity(v);
  return v.x * v.x + v.y * v.y;
}

// Unlike the horizontal version this counts vertical speed, so a climbing or falling target is not
// taken for one that stands still in BurstInterval.
float SpeedSquared(zyn::Instance& target) {
  zyn::Vector3 v = {};
  target.GetVelocity(v);
  return v.x * v.x + v.y * v.y + v.z * v.z;
}

}  // namespace

// Returns seconds: the aim time when aimSet is true, otherwise the pause between bursts. The base
// value grows linearly with distance, from lo at the near end to hi at the far end. With lo 1, hi
// 3, ends at 200 and 1000 and a target at 600, t is 1 + 2 * 400 / 800 = 2. Random spread, clamp
// and the two scales follow in that order.
float Action_Attack_Toss::BurstInterval(NpcComponent& npc, zyn::Instance* target, bool aimSet) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  // Assault mode removes the pause between bursts but not the aim time, which still goes through
  // the full calculation.
  if (!aimSet && npc.assaultMode) return 0.0f;
  float lo = aimSet ? data.aimTimeMin : data.burstIntervalMin;
  float hi = aimSet ? data.aimTimeMax : data.burstIntervalMax;
  const float spread = aimSet ? data.aimTimeSpread : data.burstIntervalSpread;
  const float bonus = Bonus(world.Difficulty(), data.easyIntervalBonus, data.hardIntervalBonus);
  lo += bonus;
  hi += bonus;
  // Without a target the distance is 0. As long as the far end is above 0, this leads to the
  // near-end case and so to the short interval.
  const float d = target != nullptr ? npc.GetTargetInfo(*target).distance : 0.0f;
  const bool fromCover = (stateFlags & kFromCover) != 0;
  const float nearEnd = !RangedFireMode(data)                                          ? data.tossMinRange
                        : fromCover && (data.flagWord & kRangedMinRangeInCover) != 0 ? data.minRangeInCover
                                                                                       : data.minRange;
  const float farEnd = MaxRange(npc);
  float t;
  // The order of these cases matters. An unreachable target gets the shortest wait even beyond
  // maximum range, and a nearly motionless target behind repeated line failures gets the longest
  // wait even at close range. The equality and range tests before the last case keep its divisor
  // above zero.
  if (target != nullptr && world.TargetUnreachable(npc, *target)) t = lo;
  else if (d >= farEnd) t = hi;
  else if (target != nullptr && losFailures >= kLineFailuresForSlowTarget && SpeedSquared(*target) < kSlowTargetSquared) t = hi;
  else if (d <= nearEnd) t = lo;
  else if (hi <= 0.0f) return 0.0f;
  else if (hi == lo || farEnd <= nearEnd) t = lo;
  else t = lo + (hi - lo) * (d - nearEnd) / (farEnd - nearEnd);
  if (t > 0.0f && spread != 0.0f) {
    // The sign of the spread makes no difference. A spread of -0.2 draws r from -0.2 to 0 and one
    // of 0.2 draws from 0 to 0.2; the random bit below then flips half of the draws, so both cover
    // -0.2 to 0.2.
    const float low = std::min(spread, 0.0f), high = std::max(spread, 0.0f);
    float r = zyn::RandomFloatInRange(0.0f, high - low) + low;
    if ((zyn::GlobalRandom().Next() & 1u) != 0) r = -r;
    // The spread is a share of t: with t = 2 and r = 0.25 the result is 2.5 before clamping.
    // std::clamp requires lo not to exceed hi; the difficulty bonus was added to both, so it keeps
    // whatever order the data has.
    t = std::clamp(t + t * r, lo, hi);
  }
  // Both scales come after the clamp, so the result may leave the range from lo to hi. With lo at
  // 1.5, an interval of 2 halved by the player test ends at 1.
  if (!AtUnmarkedCover(npc)) t *= data.coverIntervalScale;
  if (target != nullptr && zyn::IsPlayerObject(target) && world.PlayerShowsNoFlaggedItem(*target)) t *= 0.5f;
  return t;
}

// PhaseBurst stores the result in npc.aimError once per burst. A base error is picked first, from
// the opening ramp or from a random range; movement and view angle then add to it, and pressure
// and a settled target scale the whole sum. The off-screen part is converted from degrees to
// radians before it is added.
float Action_Attack_Toss::ComputeAimError(NpcComponent& npc, zyn::Instance* target) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  RangedAttackPoint point;
  if (target != nullptr &&
      (zyn::VariableRef(target->handle, kVulnerableVariable).GetBool() ||
       (TargetPoint(npc, target, &point) && (point.flags & RangedAttackPoint::kNoAimError) != 0) ||
       (zyn::IsPlayerObject(target) && world.PlayerTakesPerfectAim(*target))))
    return 0.0f;
  // The test for a chance above zero is needed because the draw includes 0 and the comparison is
  // <=, so a chance of 0 could otherwise still succeed.
  const bool wild = data.wildBurstChance > 0.0f && zyn::RandomFloatInRange(0.0f, 1.0f) <= data.wildBurstChance;
  const float low = wild ? data.wildAimErrorMin : data.aimErrorMin;
  const int32_t difficulty = world.Difficulty();
  const float high = (wild ? data.wildAimErrorMax : data.aimErrorMax) +
                     Bonus(difficulty, data.easyAimErrorBonus, data.hardAimErrorBonus);
  const float first = data.firstBurstAimError + Bonus(difficulty, data.easyFirstBurstBonus, data.hardFirstBurstBonus);
  float error;
  // The ramp needs an attack with no limit or with at least as many bursts as the ramp, no recent
  // firing, and an opening error above the normal top. With first 0.3, high 0.1 and 4 ramp bursts,
  // the first burst gets 0.3 and the second 0.3 - 0.2 * 1 / 4 = 0.25. The comparison with
  // shotsFired also keeps the divisor from being zero.
  if ((requestFlags & kFiredRecently) == 0 && shotsFired < data.aimRampBursts &&
      (maxShots < 0 || maxShots >= data.aimRampBursts) && first > high) {
    // The ramp falls linearly from the first burst's error to the range's top.
    error = first + (high - first) * static_cast<float>(shotsFired) / static_cast<float>(data.aimRampBursts);
  } else {
    // A difficulty bonus can push the top to or below the bottom; the bottom is then used without
    // a random draw.
    error = low >= high ? low : low + zyn::RandomFloatInRange(0.0f, 1.0f) * (high - low);
  }
  if (target != nullptr && data.movingTargetErrorMax > 0.0f && HorizontalSpeedSquared(*target) > kMovingTargetSquared)
    error += RandomSecondsAbove(data.movingTargetErrorMin, data.movingTargetErrorMax);
  if (target != nullptr && zyn::IsPlayerObject(target) && data.offscreenAimError > 0.0f && data.offscreenAngle > 0.0f) {
    const float limit = data.offscreenAngle / kNpcDegreesPerRadian;
    // The addition grows with the view angle and stops growing at the limit. With a limit of 60
    // degrees, an angle of 30 adds half of offscreenAimError and an angle of 90 adds all of it.
    error += data.offscreenAimError / kNpcDegreesPerRadian * std::min(world.LeastPlayerViewAngle(npc), limit) / limit;
  }
  if (npc.suppressed || npc.assaultMode) error *= data.pressureAimScale;
  if (data.settleTimeMin > 0.0f && settleDuration > 0) {
    // The error is unchanged until the target has been still for settleDuration, falls linearly
    // over the next such span and stays at the settled scale after that. With a duration of 1000
    // ms, a scale of 0.5 and 1500 ms of stillness, share is 0.5 and the factor is 0.75.
    const uint32_t still = NpcNow() - targetMovedTime;
    if (still >= 2 * settleDuration) {
      error *= data.settledAimScale;
    } else if (still >= settleDuration) {
      const float share = static_cast<float>(still - settleDuration) / static_cast<float>(settleDuration);
      error *= 1.0f - (1.0f - data.settledAimScale) * share;
    }
  }
  return error;
}

// More than a query: it updates the line of fire, may claim a blast point and may set
// kTargetRefused, which PhaseHold reads right after the call to end the attack. A plain false
// means wait and try again.
bool Action_Attack_Toss::CanFire(NpcComponent& npc, zyn::Instance* target, bool whileMoving) {
  const NpcData& data = *npc.npcData;
  const uint32_t now = NpcNow();
  if (target == nullptr || now < npc.rangedReengageTime || npc.levelOrders.holdFire || now < nextShotTime) return false;
  if (whileMoving) {
    if (!npc.hasMover || npc.IsBusyOrBlocked()) return false;
    if (std::fabs(npc.GetFacingAngleTo(target->position)) > data.mobileFireAngle / kNpcDegreesPerRadian) return false;
  }
  // A failed update is not enough to refuse. The line must also be marked blocked, so one that is
  // neither clear nor blocked still lets the burst start.
  if (!UpdateLineOfFire(npc, *target, false) && (stateFlags & kLineBlocked) != 0) {
    ++GetGoapKindCounts().lineRefusals;
    return false;
  }
  if (!GetNpcAttackWorld().CanAttackType(npc, *target, data.attackKind)) {
    // An NPC in cover facing a player does not record the refusal, so PhaseHold keeps waiting
    // instead of failing.
    if (!(zyn::IsPlayerObject(target) && npc.inCover)) phaseFlags |= kTargetRefused;
    return false;
  }
  // The claim follows the line and attack-kind tests, so a burst that those refuse claims nothing.
  if ((data.rangedFlags2 & kRanged2BurstClaimsBlast) != 0 &&
      !BattleConductor::Get().ClaimBlastPoint(npc.instance, target->position, true))
    return false;
  if (whileMoving || npc.unrestrictedAttacks) return true;
  if (GetNpcRangedWorld().AllowsAttack(npc, *target, data.attackKind)) return true;
  // Last resort: with this flag, a target closer than the minimum range may be shot at although
  // the attack permission was denied.
  return (data.flagWord & kRangedIgnoreNearest) != 0 && npc.GetTargetInfo(*target).distance < MinRange(npc, false);
}

// Besides following a burst, this is the way out when PhaseAim or PhaseBurst finds the line
// blocked. Clearing the stay variable lets PhaseHold peek again, and setting nextRepositionCheck
// to now leaves no wait before that check.
void Action_Attack_Toss::RestAfterBurst(NpcComponent& npc) {
  const uint32_t now = NpcNow();
  nextShotTime = now + NpcMsOf(npc.npcData->burstPause);
  if (!npc.assaultMode) SetNpcBoolVariable(npc.instance, kStayInPositionVariable, false);
  nextRepositionCheck = now;
  SetPhase(npc, kPhaseHold);
}

bool Action_Attack_Toss::GrenadesAllowed(NpcComponent& npc, zyn::Instance& target) {
  const NpcData& data = *npc.npcData;
  // A negative override leaves the decision to the data flag; 0 forbids grenades and a positive
  // value permits them.
  const bool permitted = npc.grenadeOverride >= 0 ? npc.grenadeOverride != 0 : (data.flagWord & kRangedGrenades) != 0;
  if (!permitted) return false;
  return (data.flags & kGrenadesAtProtectedPlayer) != 0 || !zyn::IsPlayerObject(&target) ||
         !GetNpcRangedWorld().PlayerProtected(target);
}

// knownPosition works both ways. With useSensed the senses supply the position and it is written
// back through the pointer, even if a later test refuses the throw; without it the caller's
// position is used unchanged. A null pointer also selects the senses.
bool Action_Attack_Toss::CanThrowGrenade(NpcComponent& npc, zyn::Instance& target, const zyn::CoverPoint* cover,
                                         zyn::Vector3* knownPosition, bool useSensed, bool claim, bool needClearArc) {
  const NpcData& data = *npc.npcData;
  NpcRangedWorld& world = GetNpcRangedWorld();
  if (!GrenadesAllowed(npc, target)) return false;
  if ((data.flagWord & kRangedNoGrenadeAtWeakTarget) != 0 && world.HealthFraction(target) < kWeakTargetHealth) return false;
  const float d = npc.GetTargetInfo(target).distance;
  // A negative grenade range means unset, and the weapon's own range applies instead. 0 is a real
  // value.
  const float farthest = data.grenadeMaxRange >= 0.0f ? data.grenadeMaxRange : data.maxRange;
  const float nearest = data.grenadeMinRange >= 0.0f ? data.grenadeMinRange : data.minRange;
  if (d > farthest || d < nearest) return false;
  RangedAttackPoint point;
  // A forcing attack point skips only the attack-kind test. Range, position, pitch, claim and
  // friend tests still apply.
  const bool forced = TargetPoint(npc, &target, &point) && (point.flags & RangedAttackPoint::kForcesGrenade) != 0;
  if (data.grenadeAttackKind >= 0 && !forced && !world.TargetUnreachable(npc, target) &&
      !GetNpcAttackWorld().CanAttackType(npc, target, data.grenadeAttackKind))
    return false;
  zyn::Vector3 at = {};
  if (knownPosition == nullptr || useSensed) {
    const SenSys::SenseMemoryEntry* entry = npc.senses.FindEntry(&target, SenSys::kSenseAnyKind, 0);
    if (entry == nullptr) return false;
    // If the sensed instance still exists, the target's present position is used. Otherwise the
    // remembered one serves, provided it has a time and is no older than grenadeMaxUnseen.
    if (zyn::GetInstance(entry->instance) != nullptr) {
      at = target.position;
    } else {
      if (entry->lastTime == 0 || NpcSecondsSince(entry->lastTime) > data.grenadeMaxUnseen) return false;
      at = entry->position;
    }
    if (knownPosition != nullptr) *knownPosition = at;
  } else {
    at = *knownPosition;
  }
  // Only the pitch test uses the raised point. The blast claim and the arc test work on the
  // unraised position.
  zyn::Vector3 raised = at;
  raised.z += kGrenadeAimRaise;
  if (std::fabs(npc.GetAimAngleTo(raised, true)) > kGrenadePitchLimit) return false;
  if ((data.rangedFlags2 & kRanged2GrenadeClaimsBlast) != 0 && !BattleConductor::Get().ClaimBlastPoint(npc.instance, at, claim))
    return false;
  zyn::Vector3 from = npc.instance->position;
  if (cover != nullptr) from = {cover->position[0], cover->position[1], cover->position[2], 0.0f};
  from.z += kGrenadeFriendHeight;
  if (npc.FindFriendlyInLineOfFire(&target, nullptr, 0.0f, nullptr, false, kGrenadeFriendRadius, kGrenadeFriendLength, &from))
    return false;
  // The arc test stands first, so it runs even when needClearArc is false and its answer cannot
  // prevent the throw.
  return npc.TestArcFireLine(nullptr, &target, at, nullptr, nullptr, false) || !needClearArc;
}

void Action_Attack_Toss::TurnToFace(float dt, NpcComponent& npc, zyn::Instance* target) {
  if ((phaseFlags & kFiresWithoutPeeking) != 0 || (npc.npcData->flagWord & kRangedTurnWhileRequest) == 0 ||
      target == nullptr)
    return;
  // Halving the tolerance while turning prevents jitter at its edge. With 10 degrees, turning
  // starts at 12, goes on at 7 and ends at 5 or less; it does not start again until the angle
  // exceeds 10.
  float tolerance = npc.npcData->facingTolerance / kNpcDegreesPerRadian;
  if ((phaseFlags & kTurning) != 0) tolerance *= 0.5f;
  if (std::fabs(npc.GetFacingAngleTo(target->position)) > tolerance) {
    TurnNpcTowards(npc, target->position, dt, tolerance);
    phaseFlags |= kTurning;
  } else {
    phaseFlags &= static_cast<uint8_t>(~kTurning);
  }
}

// Callers wait while this returns false. kNoTurnNeeded, which PhaseBurst can set after a burst,
// accepts the present facing while the target stays within tolerance. Once it does not, the flag
// is dropped and the NPC turns with zero tolerance towards targetLastKnown, which may differ from
// where the target is now.
bool Action_Attack_Toss::FaceBeforeActing(float dt, NpcComponent& npc, zyn::Instance* target) {
  if ((phaseFlags & kNoTurnNeeded) != 0) {
    if (target != nullptr &&
        std::fabs(npc.GetFacingAngleTo(target->position)) <= npc.npcData->facingTolerance / kNpcDegreesPerRadian)
      return true;
    phaseFlags &= static_cast<uint8_t>(~kNoTurnNeeded);
  }
  return TurnNpcTowards(npc, targetLastKnown, dt, 0.0f);
}
