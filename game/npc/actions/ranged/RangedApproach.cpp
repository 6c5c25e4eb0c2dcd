// Fire mode's choice of where to shoot from: the cover point the NPC holds or was sent to,
// one the cover search finds, where it stands (or a step aside), backed off from a target too
// near, or a band around one too far.
#include "game/npc/actions/ranged/RangedApproach.h"

#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/FiringPositions.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/cover/CoverQuery.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/senses/NpcSightQuery.h"

namespace {

constexpr float kHeldRadius = 75.0f;
constexpr float kNearCoverExtra = 50.0f;
constexpr uint32_t kCoverReturnMs = 5000;
constexpr float kAssaultGain = 200.0f;
constexpr float kReachRadius = 50.0f;
constexpr float kApproachCoverMeshSquared = 5625.0f;  // 75
constexpr float kSearchFromCover = 400.0f;
constexpr float kSearchNearExtra = 25.0f;
constexpr float kPitchSideExtra = 500.0f;
constexpr float kPitchRearExtra = 1000.0f;
constexpr float kAssaultPause = 10.0f;
constexpr float kBackOffMargin = 10.0f;
constexpr float kPitchBackOffExtra = 500.0f;
constexpr float kCloseForward = 50.0f;
constexpr float kHeightShare = 0.25f;
constexpr float kBackOffReachRadius = 150.0f;
constexpr float kBackOffToleranceSquared = 2500.0f;
constexpr float kApproachLow = 0.67f;
constexpr float kApproachHigh = 0.9f;
constexpr float kNearestHalfDistance = 150.0f;
constexpr float kSideStep = 200.0f;
constexpr float kRecentShotSideStep = 300.0f;
constexpr float kAttackPositionExtra = 300.0f;
/// Cover descriptor types B and C (flag bits 2 and 3).
constexpr uint32_t kCoverTypeB = 1u << 2;
constexpr uint32_t kCoverTypeC = 1u << 3;

/// The cover point the NPC attacks from now and its reference.
struct HeldCover {
  zyn::CoverPoint* point = nullptr;
  NpcCoverRef ref = {};
};

// True when at least one bit of `type` is set, so a mask of B and C together asks for either type,
// not both.
bool HasCoverType(const zyn::CoverPoint& point, uint32_t type) { return (CoverPointFlags(point) & type) != 0; }

/// The point the NPC attacks from: the checked point while the NPC guards one, else the point it holds unless it left
/// cover less than 5 s ago. False refuses (the checked point does not cover the target).
bool FindHeldCover(NpcComponent& npc, zyn::Instance& target, float nearCover, HeldCover* out) {
  // A guarded point replaces the held one altogether. A reference that resolves to nothing is not
  // refused here: the caller goes on with a null point, and AtRange decides whether that refuses
  // the attack.
  if (npc.coverCheckActive && npc.coverCheckArmed) {
    out->ref = npc.coverRefs[NpcComponent::kCheckedCover];
    out->point = ResolveNpcCover(out->ref);
    return out->point == nullptr || npc.CoverProtects(*out->point, &target, nearCover);
  }
  // A `leftCoverTime` of 0 counts as not having left. With cover left at 12000 ms, the reserved
  // point is passed over at 15000 (3000 < 5000) and used again from 17000, so a point just left is
  // not treated as held.
  if (npc.commands.coverReserved && !(npc.leftCoverTime != 0 && NpcNow() - npc.leftCoverTime < kCoverReturnMs)) {
    out->ref = npc.coverRefs[NpcComponent::kReservedCover];
    out->point = npc.GetCurrentCoverPoint();
  }
  return true;
}

/// The line of fire from where the NPC attacks now (its cover's muzzle marker).
bool TestLineOfFire(NpcComponent& npc, zyn::Instance& target, const RangedView& view, const HeldCover& held) {
  if (view.dist > npc.npcData->maxRange || view.pitchHigh) return false;
  MuzzleMarker marker;
  const bool fromCover = held.point != nullptr && HeldCoverMarker(npc, &marker);
  if ((npc.npcData->flagWord & kRangedHolsterForSetTwo) != 0)
    return npc.TestArcFireLine(nullptr, &target, target.position, nullptr, fromCover ? &marker : nullptr, false);
  NpcSightQuery query;
  query.Init(npc, &target);
  query.flags |= NpcSightQuery::kBodyShape | NpcSightQuery::kCheckFriendliesInLine;
  if (fromCover) query.muzzleMarker = &marker;
  return query.Test(nullptr);
}

/// Whether the NPC may attack from where it holds cover now. `refuse` is set
/// when the attack must be refused outright.
bool AtRange(NpcComponent& npc, zyn::Instance& target, const RangedView& view, const HeldCover& held,
             float nearCover, bool* refuse) {
  const NpcData& data = *npc.npcData;
  // Holding cover swaps the far limit for CoverProtects, so a point can pass here with the target
  // beyond `farEnd`. ChooseFireApproach therefore compares `farEnd` again before it settles on the
  // held point.
  const bool inRange = view.dist >= view.nearEnd && (held.point != nullptr
                                                         ? npc.CoverProtects(*held.point, &target, nearCover)
                                                         : view.dist <= view.farEnd);
  // During a cover check, being out of the band refuses the whole attack; otherwise false merely
  // sends ChooseFireApproach on to another place.
  if (!inRange) {
    *refuse = npc.coverCheckActive;
    return false;
  }
  if ((data.flagWord & kRangedNoCoverSearch) != 0 && (held.point == nullptr || !IsMarkedCover(*held.point))) return false;
  if (held.point == nullptr && !npc.coverCheckActive) return false;
  if (!view.los) {
    *refuse = npc.coverCheckActive && (data.flagWord & kRangedNoLineNeededInCoverCheck) == 0;
    return false;
  }
  // From here on a true result guarantees a non-null `held.point`, which ChooseFireApproach
  // dereferences without a test of its own.
  if (held.point == nullptr) return false;
  // Directional cover also limits how far the target may stand off the facing. The tolerance is
  // kept in degrees and the angle in radians, so a tolerance of 45 allows about 0.785 either way.
  if ((CoverPointFlags(*held.point) & zyn::CoverDescriptor::kDirectional) != 0 &&
      std::fabs(npc.GetTargetInfo(target).facingAngle) > data.facingTolerance / kNpcDegreesPerRadian) {
    *refuse = npc.coverCheckActive;
    return false;
  }
  if (!npc.coverCheckActive && npc.assaultMode && !npc.CheckTakingFire(&target)) return false;
  return true;
}

/// The approach cover the NPC was sent to, when it still serves; its reference is
/// dropped when another holds the point.
zyn::CoverPoint* TakeApproachCover(NpcComponent& npc, zyn::Instance& target, float nearCover, bool assaultKept) {
  NpcCoverRef& ref = npc.coverRefs[NpcComponent::kApproachedCover];
  zyn::CoverPoint* point = ResolveNpcCover(ref);
  if (point == nullptr) return nullptr;
  // This is the one case that clears the stored reference. The other tests leave it in place, so
  // the point may serve on a later call.
  if (point->occupantCount > 0 && !HoldsCoverPoint(*point, *npc.instance)) {
    ref = NpcCoverRef{};
    return nullptr;
  }
  if (!HasCoverType(*point, kCoverTypeB) || (!IsMarkedCover(*point) && assaultKept) ||
      !npc.CoverProtects(*point, &target, nearCover))
    return nullptr;
  // An NPC already in cover at this point skips the nav mesh test; otherwise the point has to lie
  // within 75 of the mesh.
  const bool heldNow = point == npc.GetCurrentCoverPoint() && npc.inCover;
  if (!heldNow && npc.DistanceToNavMeshSquared(CoverPointPosition(*point)) > kApproachCoverMeshSquared) return nullptr;
  return point;
}

/// A cover point found by the search, or null; `flanking` receives whether it flanks.
zyn::CoverPoint* SearchCover(NpcComponent& npc, zyn::Instance& target, const RangedView& view, bool holdsCover,
                             float nearCover, NpcCoverRef* ref, bool* flanking) {
  const NpcData& data = *npc.npcData;
  // With a line of fire, the search runs under this flag for a rating of exactly 1.
  // RateTargetThreat also gives 0, and 2 or 3 when the flank bonus is added, and these skip the
  // search.
  if ((data.flagWord & kRangedCoverOnlyAtThreat) != 0 && view.los && npc.RateTargetThreat(&target, true, nullptr) != 1)
    return nullptr;
  // The lower bound starts at 400 for an NPC that holds cover, is capped at `nearEnd` + 25 and
  // falls to 0 when it would reach the upper bound `view.dist`. With `nearEnd` 300 it is 325 for a
  // target at 600 and 0 for one at 310.
  float minD = holdsCover ? kSearchFromCover : 0.0f;
  if (view.nearEnd + kSearchNearExtra < minD) minD = view.nearEnd + kSearchNearExtra;
  if (view.dist <= minD) minD = 0.0f;
  CoverQuery query;
  query.Setup(npc.instance, &target, minD, view.dist, 0, nearCover, RangedMaxRange(npc, true));
  query.spawnGroup = npc.spawnGroupId;
  query.sideRadius = data.coverSearchSideRadius + (view.pitchHigh ? kPitchSideExtra : 0.0f);
  query.rearRadius = data.coverSearchRearRadius + (view.pitchHigh ? kPitchRearExtra : 0.0f);
  query.sideFactor = data.coverSearchSideFactor;
  query.rearFactor = data.coverSearchRearFactor;
  query.checkSight = npc.suppressed ? 0 : 1;
  query.requireTypeB = 1;
  query.kind = CoverQuery::kPlain;
  query.excludeMarked = npc.suppressed ? 1 : 0;
  zyn::CoverPoint* found = query.Find();
  if (found == nullptr && npc.suppressed) {
    query.checkSight = 0;
    if (view.dist > 2.0f * view.nearEnd) query.angleMode = 1;
    query.rearRadius = 0.0f;
    found = query.Find();
  }
  if (found == nullptr) return nullptr;
  *ref = NpcCoverRef{query.resultRef[0], query.resultRef[1]};
  *flanking = query.resultFlanking != 0;
  return found;
}

/// The point `distance` back from the target along the line from the NPC (its forward axis
/// when the two stand within 50), at the NPC's height.
zyn::Vector3 BackOffLine(const NpcComponent& npc, const zyn::Instance& target, float dist) {
  // The result is a direction towards the target; BackOff scales it by its own distance. The
  // height difference counts a quarter: an offset of (300, 0, 400) becomes (300, 0, 100), length
  // about 316, so the direction is about (0.95, 0, 0.32).
  const zyn::Vector3& own = npc.instance->position;
  zyn::Vector3 u = GetInstanceForward(*npc.instance);
  if (!(dist < kCloseForward)) {
    u = {target.position.x - own.x, target.position.y - own.y, (target.position.z - own.z) * kHeightShare, 0.0f};
    const float length = u.Length();
    if (length > 0.0f) u = {u.x / length, u.y / length, u.z / length, 0.0f};
  }
  return u;
}

/// The retreat point, or false to refuse.
bool BackOff(NpcComponent& npc, zyn::Instance& target, const RangedView& view, RangedApproach* a) {
  const float limit = npc.npcData->maxBackOff + (view.pitchHigh ? kPitchBackOffExtra : 0.0f);
  const float shortfall = view.nearEnd - view.dist;
  if (limit >= 0.0f && shortfall > limit) return false;
  // The retreat covers the shortfall plus twice the speed of a moving target: shortfall 150 and
  // speed 100 give 350, and with the target at 250 the distance `r` from it becomes 600.
  float back = shortfall + (view.moving ? 2.0f * view.speed : 0.0f);
  // The retreat has to exceed the approach radius, or the NPC could already count as arrived where
  // it stands: at the default radius of 200 it is at least 210.
  if (back < a->radius + kBackOffMargin) back = a->radius + kBackOffMargin;
  const float r = view.dist + back;
  const zyn::Vector3 u = BackOffLine(npc, target, view.dist);
  const zyn::Vector3& own = npc.instance->position;
  const zyn::Vector3& t = target.position;
  zyn::Vector3 side = {t.y - own.y, -(t.x - own.x), 0.0f, 0.0f};
  const float across = side.Length();
  if (across > 0.0f) side = {side.x / across, side.y / across, 0.0f, 0.0f};
  // Straight back comes first, then the two sides at right angles to it. All three keep the NPC's
  // own height, so the height part of `u` merely shortens the straight step.
  const zyn::Vector3 candidates[3] = {{t.x - r * u.x, t.y - r * u.y, own.z, 0.0f},
                                      {t.x - r * side.x, t.y - r * side.y, own.z, 0.0f},
                                      {t.x + r * side.x, t.y + r * side.y, own.z, 0.0f}};
  // The last side is the fallback and is taken without a reach test; the loop replaces it when one
  // of the first two has a reachable point within 50.
  a->destination = candidates[2];
  for (int32_t i = 0; i < 2; ++i) {
    const zyn::Vector3 reached = npc.FindNearestReachablePoint(candidates[i], kBackOffReachRadius);
    if (zyn::DistanceSquared3(reached, candidates[i]) <= kBackOffToleranceSquared) {
      a->destination = candidates[i];
      break;
    }
  }
  a->hasDestination = true;
  a->retreat = true;
  a->fixed = true;
  return true;
}

/// Within the band: stay (or step aside after a recent shot) where the NPC sees the target
/// from no cover or could lob a grenade, else move for a line of fire. False refuses.
bool WithinBand(NpcComponent& npc, zyn::Instance& target, const RangedView& view, bool holdsCover, RangedApproach* a) {
  const NpcData& data = *npc.npcData;
  const bool faceAllowed = (data.hitFlags & NpcData::kNeverFacesWhileMoving) == 0;
  zyn::Vector3 spot = {};
  // Staying is for an NPC without cover. One that holds cover and gets here has failed AtRange at
  // its point, so a clear line alone does not keep it there.
  const bool canStay = !holdsCover && view.los;
  const bool grenade = !canStay && !npc.assaultMode &&
                       Action_Attack_Toss::CanThrowGrenade(npc, target, nullptr, nullptr, true, false, true);
  if ((canStay || grenade) && !npc.inFire) {
    a->destination = npc.instance->position;
    a->hasDestination = true;
    a->radius = kHeldRadius;
    a->sight = false;
    a->fixed = true;
    if (!npc.coverCheckActive && data.recentFireWindow > 0.0f && npc.lastShotTime != 0 &&
        NpcSecondsSince(npc.lastShotTime) < data.recentFireWindow &&
        FindSideStepPosition(npc, target, kRecentShotSideStep, view.nearEnd, view.farEnd, false, &spot)) {
      a->destination = spot;
      a->face = faceAllowed;
    }
    return true;
  }
  if (npc.coverCheckActive) return false;
  if (grenade) {
    // A grenade would do but the NPC stands in fire: it moves off the spot, facing the target.
    a->destination = npc.instance->position;
    a->hasDestination = true;
    a->radius = kHeldRadius;
    a->fixed = true;
    a->face = faceAllowed;
    return true;
  }
  if (FindSideStepPosition(npc, target, kSideStep, view.nearEnd, view.farEnd, false, &spot)) {
    a->destination = spot;
    a->hasDestination = true;
    a->radius = kHeldRadius;
    a->fixed = true;
    a->face = faceAllowed;
    return true;
  }
  // Last resort: close in to half the distance, so a target at 600 gives a radius of 300 around
  // its attack point. At 150 or nearer the attack is refused.
  if (view.dist <= kNearestHalfDistance) return false;
  a->destination = GetNpcAttackWorld().AttackPoint(target, NpcAttackWorld::kNoPoint);
  a->hasDestination = true;
  a->radius = view.dist * 0.5f;
  return true;
}

// The effect and the approach are written together: the approach leads the NPC to the point, while
// AttackPlaceHolds resolves the same point from the effect during the walk to check that it still
// serves.
void TakeCover(const zyn::CoverPoint& point, const NpcCoverRef& ref, GOAP::AttackEffect& effect, RangedApproach* a) {
  effect.attackCoverUnit = ref.unitId;
  effect.attackCoverIndex = ref.index;
  effect.attackEffectFlags |= GOAP::AttackEffect::kUseCover;
  a->useCover = true;
  a->destination = CoverPointPosition(point);
  a->hasDestination = true;
  a->radius = kHeldRadius;
  a->fixed = true;
}

}  // namespace

bool IsAttackPosition(const NpcComponent& npc, const zyn::Vector3& goal, const zyn::Instance& target, bool markup) {
  const NpcData& data = *npc.npcData;
  const float d = zyn::Distance(goal, target.position);
  if (d < data.minRange || d > data.maxRange + kAttackPositionExtra) return false;
  return markup || zyn::Distance(npc.instance->position, target.position) >= data.flankOffsetMax;
}

// Tries places in a fixed order: the approach cover or a found one, closing in on a target too
// far, the held cover, backing off, and last the band. The first that applies settles the result.
bool ChooseFireApproach(NpcComponent& npc, zyn::Instance& target, RangedView* view, GOAP::AttackEffect& effect,
                        RangedApproach* a) {
  const NpcData& data = *npc.npcData;
  if ((data.flagWord & kRangedOnlyUnreachable) != 0 && !npc.IsTargetUnreachable(&target, 200.0f, false)) return false;
  if (view->dist > data.approachRange && view->dist > data.maxRange) return false;
  const float nearCover = RangedMinRange(npc, true, false) + kNearCoverExtra;
  HeldCover held;
  if (!FindHeldCover(npc, target, nearCover, &held)) return false;
  // This has to come before the choices below, since AtRange, the cover search and WithinBand read
  // `view->los`.
  view->los = TestLineOfFire(npc, target, *view, held);
  bool refuse = false;
  const bool atRange = AtRange(npc, target, *view, held, nearCover, &refuse);
  if (refuse) return false;
  bool assaultKept = npc.assaultMode;
  // An assault without a line of fire is kept while the walk gains at least 200. A target at 1000
  // whose nearest reachable point lies 850 from it gains 150, so cover may be searched instead.
  // `npc.assaultMode` itself stays set until a cover point is found.
  if (assaultKept && !view->los && view->dist > kAssaultGain) {
    const zyn::Vector3 nearest = npc.FindNearestReachablePoint(target.position, kReachRadius);
    if (view->dist - zyn::Distance(nearest, target.position) < kAssaultGain) assaultKept = false;
  }
  const bool searchAllowed = (data.flagWord & kRangedNoCoverSearch) == 0 &&
                             !(npc.coverCheckActive && (data.flagWord & kRangedRepositionInCoverCheck) == 0) &&
                             !(npc.assaultMode && view->los);
  if (searchAllowed) {
    NpcCoverRef ref = npc.coverRefs[NpcComponent::kApproachedCover];
    bool flanking = npc.flankMove;
    zyn::CoverPoint* point = TakeApproachCover(npc, target, nearCover, assaultKept);
    if (point == nullptr && !(atRange && view->dist <= view->farEnd) && !npc.coverCheckActive && !assaultKept)
      point = SearchCover(npc, target, *view, held.point != nullptr, nearCover, &ref, &flanking);
    if (point != nullptr) {
      if (npc.assaultMode && !assaultKept) npc.EndAssault(kAssaultPause);
      TakeCover(*point, ref, effect, a);
      a->flank = flanking;
      return true;
    }
  }
  if (view->dist > view->farEnd) {
    if ((effect.attackEffectFlags & GOAP::AttackEffect::kUseCover) != 0) return true;  // follows the target
    const float r = zyn::RandomFloatInRange(kApproachLow, kApproachHigh);
    // Aiming for 67 to 90 percent of the band leaves room for the target to move a little without
    // being out of range again. A band of 300 to 1300 and a draw of 0.8 give 1100, and the caller
    // sees the changed `farEnd`.
    view->farEnd = view->nearEnd + r * (view->farEnd - view->nearEnd);
    a->destination = target.position;
    a->hasDestination = true;
    a->radius = view->farEnd;
    return true;
  }
  if (atRange) {
    // Cover of neither type B nor C is accepted without being written to the effect or the
    // approach, so no destination is set for it.
    if (!npc.coverCheckActive && !HasCoverType(*held.point, kCoverTypeB | kCoverTypeC)) return true;
    TakeCover(*held.point, held.ref, effect, a);
    return true;
  }
  if (view->dist < view->nearEnd || view->pitchHigh) return BackOff(npc, target, *view, a);
  return WithinBand(npc, target, *view, held.point != nullptr, a);
}
