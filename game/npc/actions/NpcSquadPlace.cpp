// Where a squad member stands in its squad's formation: whether it is in place, whether it has
// turned its back on its target, and the move order to its slot with the choice of a better one.
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/SquadMoveTuning.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadComponent.h"
#include "game/npc/squads/SquadSettings.h"

namespace {

/// Turned away: the facing more than 105 degrees off the target, within this share of the
/// squad's reach, or within 400 without a squad.
constexpr float kTurnedAwayRadians = 1.8325957f;
constexpr float kTurnedAwayReachShare = 0.67f;
constexpr float kTurnedAwaySquaredWithoutSquad = 160000.0f;
/// A post-attack boost younger than this lets the member's own radius tighten the tolerance.
constexpr uint32_t kFreshBoostMs = 2500;
/// The slot's projection onto the navigation counts within this share of the tolerance.
constexpr float kProjectedToleranceShare = 0.5f;
/// Standing better than the slot: the slot more than 120 degrees off the facing while the
/// subject lies within 90 of it, or the slot on another level (150) while the subject is on
/// this one (50).
constexpr float kSlotBehindRadians = 2.0943952f;
constexpr float kSubjectAheadRadians = 1.5707964f;
constexpr float kSlotOtherLevel = 150.0f;
constexpr float kSubjectSameLevel = 50.0f;
/// In place but beyond this from a slot it could fly to, it is not; beyond the second it stops
/// following.
constexpr float kFlyToSlotBeyond = 200.0f;
constexpr float kLetGoBeyond = 750.0f;
/// Slot choice: only farther than this from the slot; a better one is this much nearer (and
/// ahead, within an eighth turn, or not much less ahead), or about as near and this much more
/// ahead.
constexpr float kReselectBeyond = 100.0f;
constexpr float kClearlyNearer = 50.0f;
constexpr float kClearlyAheadRadians = 0.5235988f;
constexpr float kAheadRadians = 0.7853982f;

float Squared(float x) { return x * x; }

/// The radius of the NPC's squad component; 0 without one or without a positive one.
float SlotRadius(const NpcComponent& npc) {
  const SquadComponent* component = GetSquadComponent(npc.instance);
  const float radius = component != nullptr && component->data != nullptr ? component->data->positionTolerance : 0.0f;
  return radius > 0.0f ? radius : 0.0f;
}

/// The tolerance of the in-place test: in a fight the definition's, tightened by the member's
/// own radius for a fresh post-attack boost; else the held hold point's radius or the
/// definition's calm one.
float PlaceTolerance(const NpcComponent& npc, const Squad& squad) {
  const NpcData& data = *npc.npcData;
  if (squad.Target() != nullptr) {
    float tolerance = data.squadSlotToleranceInCombat;
    SquadMoveTuning& tuning = GetSquadMoveTuning();
    const float own = SlotRadius(npc);
    if (own > 0.0f) tuning.lastSlotRadius = own;
    const float radius = own > 0.0f ? own : tuning.lastSlotRadius;
    const bool freshBoost = npc.postAttackBoostStart != 0 && NpcNow() - npc.postAttackBoostStart < kFreshBoostMs;
    if (freshBoost && radius < tolerance) tolerance = radius;
    return tolerance;
  }
  if (squad.holdsMarkerReservation)
    if (const zyn::SquadMarker* point = squad.HoldPointMarker()) return point->gatherRadius;
  return data.squadSlotTolerance;
}

/// Whether the NPC stands where it faces its subject better than from the slot.
bool FacesSubjectBetter(NpcComponent& npc, const zyn::Vector3& slot, const zyn::Instance& subject) {
  const zyn::Vector3& at = npc.instance->position;
  if (std::fabs(npc.GetFacingAngleTo(slot)) > kSlotBehindRadians &&
      std::fabs(npc.GetFacingAngleTo(subject.position)) < kSubjectAheadRadians)
    return true;
  return std::fabs(slot.z - at.z) > kSlotOtherLevel && std::fabs(subject.position.z - at.z) < kSubjectSameLevel;
}

}  // namespace

SquadMoveTuning& GetSquadMoveTuning() {
  static SquadMoveTuning tuning;
  return tuning;
}

bool NpcComponent::IsTurnedAwayFromTarget(float distSq) {
  zyn::Instance* foe = GetTarget();
  if (foe == nullptr) return false;
  const Squad* squad = GetSquadOfInstance(GetSquadInstance());
  const float limit = squad != nullptr
                          ? Squared(kTurnedAwayReachShare * squad->Settings().Float(squad_settings::kPlaceReach))
                          : kTurnedAwaySquaredWithoutSquad;
  return distSq < limit && std::fabs(GetFacingAngleTo(foe->position)) > kTurnedAwayRadians;
}

bool NpcComponent::IsInSquadPlace() {
  const Squad* squad = GetSquadOfInstance(GetSquadInstance());
  if (squad == nullptr) return true;
  const float tolerance = PlaceTolerance(*this, *squad);
  const zyn::Vector3& at = instance->position;
  const float h = zyn::Distance(at, goalPoint);
  bool inPlace = h < tolerance;
  if (!inPlace) {
    zyn::Vector3 onMesh = goalPoint;
    const float reach = kProjectedToleranceShare * tolerance;
    inPlace = DistanceSqToProjection(goalPoint, &onMesh) < reach * reach;
  }
  zyn::Instance* subject = squad->Target();
  if (subject == nullptr) subject = GetAttackTarget();
  if (subject == nullptr) subject = GetTarget();
  if (subject != nullptr && h < squad->Settings().Float(squad_settings::kPlaceReach) &&
      FacesSubjectBetter(*this, goalPoint, *subject))
    return true;
  if (!inPlace) return false;
  if (h > kFlyToSlotBeyond && CanFlyBetween(at, goalPoint)) return false;
  if (h > kLetGoBeyond) FollowSquad(false);
  return true;
}

void NpcComponent::MoveToSquadSlot(bool reselect) {
  Squad* squad = GetSquadOfInstance(GetSquadInstance());
  if (squad == nullptr) return;
  const zyn::Vector3& at = instance->position;
  if (reselect && squad->engagementMode == Squad::kModeClose && zyn::Distance(at, goalPoint) > kReselectBeyond) {
    float bestDistance = zyn::Distance(at, goalPoint);
    float bestAngle = std::fabs(GetFacingAngleTo(goalPoint));
    int32_t best = -1;
    for (int32_t i = 0; i < squad->slotCount && i < static_cast<int32_t>(Squad::kMaxSlots); ++i) {
      const SurroundSlot& slot = squad->slots[i];
      if (slot.holder >= 0 || slot.blocked || i == goalSlot) continue;
      const float f = zyn::Distance(at, slot.position);
      const float e = std::fabs(GetFacingAngleTo(slot.position));
      const bool nearer = f <= bestDistance - kClearlyNearer && (e < kAheadRadians || e - bestAngle < kClearlyAheadRadians);
      const bool moreAhead = std::fabs(f - bestDistance) < kClearlyNearer && e - bestAngle < -kClearlyAheadRadians;
      if (!nearer && !moreAhead) continue;
      best = i;
      bestDistance = f;
      bestAngle = e;
    }
    const int32_t member = squad->MemberIndex(instance);
    if (best >= 0 && member >= 0) {
      if (goalSlot >= 0 && goalSlot < squad->slotCount && goalSlot < static_cast<int32_t>(Squad::kMaxSlots) &&
          squad->slots[goalSlot].holder == member)
        squad->slots[goalSlot].holder = -1;
      squad->slots[best].holder = member;
      squad->members[member].slot = best;
      goalSlot = best;
      goalPoint = squad->slots[best].position;
    }
  }
  goalChanged = false;
  const float radius = SlotRadius(*this);
  const zyn::Vector3 to = zyn::Distance(at, goalPoint) > radius ? goalPoint : at;
  Goto(to, squad->movingIn, false, -1.0f, -1.0f, nullptr);
}
