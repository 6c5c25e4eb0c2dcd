// The squad's hold points: squad markers of the loaded units and the marker registry's dynamic
// points, found by score, claimed, held for their hold time and duration, and left when time is
// up, a better one is wanted or a member is hurt.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/markers/MarkerRegistry.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadScript.h"

namespace {

using namespace squad_settings;

// A point's spacing when the held point no longer exists, squared.
constexpr float kLostPointSpacingSquared = 2250000.0f;
// The dynamic search's spacing (squared) when the squad holds nothing.
constexpr float kFreeSpacingSquared = 10000.0f;
// An alert sends the squad to dynamic points near its source for this long.
constexpr float kAlertSearchSeconds = 10.0f;
// With this search mode, dynamic points are looked for only near a recent alert and not round the
// squad itself.
constexpr int32_t kDynamicNearAlertOnly = 2;
constexpr float kArrivalMargin = 100.0f;
// The least time between two changes of hold point caused by damage.
constexpr uint32_t kHurtSwitchGapMs = 5000;

// The position lies in elements 12 to 14 of the point's frame, the same ones TakeHoldPoint writes
// for a dynamic point.
zyn::Vector3 PointPosition(const zyn::SquadMarker& point) { return {point.frame[12], point.frame[13], point.frame[14], 0.0f}; }

// Registered points are not claimed: IsUsable skips their re-use time and claimer, and
// TakeHoldPoint writes no occupant into them.
bool NeedsClaim(const zyn::SquadMarker& point) { return (point.flags & zyn::SquadMarker::kRegistered) == 0; }

bool IsUsable(const zyn::SquadMarker& point) {
  if ((point.flags & zyn::SquadMarker::kDisabled) != 0) return false;
  if (!NeedsClaim(point)) return true;
  // The signed difference copes with the clock wrapping. A point with nextUse 12000 is 2000 short
  // at time 10000 and opens at 12000.
  return static_cast<int32_t>(point.nextUse - NpcNow()) <= 0 && LiveHoldPointClaimer(point) == nullptr;
}

// With a reference member, the point needs navigable ground within half its radius.
bool IsReachable(const zyn::SquadMarker& point, NpcComponent* reference) {
  if (reference == nullptr) return true;
  const float half = point.gatherRadius * 0.5f;
  zyn::Vector3 ground;
  // Compared as squares: a gather radius of 200 asks for ground less than 100 away, so below
  // 10000.
  return reference->ProjectionDistanceSq(PointPosition(point), &ground, 0.0f) < half * half;
}

}  // namespace

// Lower is better. The score is a squared distance, so the radius and spacing it is compared with
// must be squared too.
float Squad::HoldPointScore(const zyn::SquadMarker& point) const {
  return zyn::DistanceSquared3(PointPosition(point), owner->position);
}

// Measures two distances: nearness to `around` ranks the points, while the spacing is kept from
// the held point, or from the squad when it holds none. Returns 0 when nothing fits.
int32_t Squad::FindDynamicPoint(const zyn::Vector3& around, float spacingSquared, NpcComponent* reference) const {
  const zyn::MarkerRegistry& registry = zyn::GetMarkerRegistry();
  const zyn::SquadMarker* current = holdsMarkerReservation ? HoldPointMarker() : nullptr;
  const zyn::Vector3 from = current != nullptr ? PointPosition(*current) : owner->position;
  const float radius = settings_.Float(kHoldSearchRadius);
  float best = radius * radius;
  int32_t found = 0;
  for (uint32_t i = 0; i < registry.Count(); ++i) {
    const zyn::SquadMarker& point = *registry.PointAt(i);
    if (&point == current || !IsUsable(point)) continue;
    const float near = zyn::DistanceSquared3(PointPosition(point), around);
    // Written as negated tests so that a distance that is not a number is rejected as well.
    if (!(near < best) || !(zyn::DistanceSquared3(PointPosition(point), from) > spacingSquared)) continue;
    if (!IsReachable(point, reference)) continue;
    best = near;
    found = registry.IdAt(i);
  }
  return found;
}

// Picks the nearest usable marker of the loaded units, then looks for a dynamic point, which wins
// if there is one. `out` is written only when the answer is true.
bool Squad::FindHoldPoint(SquadHoldPoint* out) {
  bool offered = false;
  zyn::StreamUnit* units = zyn::GetStreamUnits();
  for (int32_t u = 0; u < zyn::kStreamUnitSlots && !offered; ++u) {
    // A slot counts only if its unit id leads back to that same slot. The main search below makes
    // the same test.
    const zyn::UnitAiData* ai = zyn::FindStreamUnit(units[u].unitId) == &units[u] ? zyn::GetUnitAiData(units[u]) : nullptr;
    offered = ai != nullptr && ai->squadMarkers.count != 0 && ai->squadMarkers.elements.Get() != nullptr;
  }
  // Without squad markers in some loaded unit the search ends here, and dynamic points are not
  // looked at either.
  if (!offered) return false;
  const float radius = settings_.Float(kHoldSearchRadius);
  float best = radius * radius, floor = 0.0f;
  const zyn::SquadMarker* current = holdsMarkerReservation ? HoldPointMarker() : nullptr;
  // While a point is held, a new one must be farther off than the held point's spacing, so the
  // squad really moves. For unit markers this is measured from the squad, not from the held point
  // as in FindDynamicPoint.
  if (holdsMarkerReservation) floor = current != nullptr ? current->spacing * current->spacing : kLostPointSpacingSquared;
  NpcComponent* reference = NearestMemberNpc(true);
  SquadHoldPoint found;
  bool haveStatic = false;
  for (int32_t u = 0; u < zyn::kStreamUnitSlots; ++u) {
    zyn::StreamUnit& unit = units[u];
    if (zyn::FindStreamUnit(unit.unitId) != &unit) continue;
    const zyn::UnitAiData* ai = zyn::GetUnitAiData(unit);
    if (ai == nullptr) continue;
    int16_t index = 0;
    for (zyn::SquadMarker& point : ai->squadMarkers) {
      // The index must advance for skipped markers too, or the reference would name the wrong one.
      const zyn::UnitMarkerRef ref = {static_cast<int16_t>(unit.unitId), index++};
      if (&point == current || !IsUsable(point)) continue;
      const float score = HoldPointScore(point);
      // A score of exactly 0, a point right where the squad stands, is refused even when nothing
      // is held.
      if (!(score > 0.0f) || !(score < best) || (holdsMarkerReservation && !(score > floor))) continue;
      if (!IsReachable(point, reference)) continue;
      best = score;
      found = {ref, 0};
      haveStatic = true;
    }
  }
  const float spacing = holdsMarkerReservation ? floor : kFreeSpacingSquared;
  int32_t dynamicId = 0;
  const zyn::Instance* source = zyn::GetInstance(alertSource);
  if (source != nullptr && alertTime != 0 && NpcSecondsSince(alertTime) < kAlertSearchSeconds)
    dynamicId = FindDynamicPoint(source->position, spacing, reference);
  // Reached when there is no recent alert, or when no point near its source fits.
  if (dynamicId == 0 && settings_.Int(kHoldSearchMode) != kDynamicNearAlertOnly)
    dynamicId = FindDynamicPoint(owner->position, spacing, reference);
  if (dynamicId != 0) {
    *out = {{}, dynamicId};
    return true;
  }
  if (haveStatic) *out = found;
  return haveStatic;
}

// Checks the new point before giving up the old one, so an unusable handle leaves the current hold
// untouched.
int32_t Squad::TakeHoldPoint(const SquadHoldPoint& handle) {
  if (holdsMarkerReservation && handle == SquadHoldPoint{useReservation, useReservationDynamicId}) return kHoldPointCurrent;
  zyn::SquadMarker* point = zyn::ResolveSquadMarker(handle.ref, handle.dynamicId);
  if (point == nullptr || !IsUsable(*point)) return kHoldPointUnusable;
  if (holdsMarkerReservation) ReleaseReservation(holdTime <= 0.0f ? kSquadReleaseTimeUp : kSquadReleaseForced);
  if (NeedsClaim(*point)) {
    // Id and pointer are written together because LiveHoldPointClaimer compares them to notice a
    // slot reused by another instance.
    point->inUse = owner->uniqueId;
    point->occupant = owner;
  }
  // Only one of the two names is kept, so the comparison with a later handle is clear.
  useReservation = handle.dynamicId != 0 ? zyn::UnitMarkerRef{} : handle.ref;
  useReservationDynamicId = handle.dynamicId;
  holdsMarkerReservation = true;
  // Not reached yet. The hold time starts to run on arrival, while the hold duration runs from now
  // on and so also limits the journey.
  reservationActive = false;
  const float least = settings_.Float(kMinHoldTime);
  // A point's own 3 seconds against a minimum of 5 gives 5; a point with 8 keeps 8.
  holdTime = point->holdTime > least ? point->holdTime : least;
  holdDuration = point->holdDuration;
  // A dynamic point stands where the instance it was made for stands now.
  if (handle.dynamicId > 0)
    if (const zyn::Instance* born = zyn::FindInstanceByIntroID(static_cast<uint32_t>(handle.dynamicId))) {
      // Written into the point before MoveTo below reads its position.
      point->frame[12] = born->position.x;
      point->frame[13] = born->position.y;
      point->frame[14] = born->position.z;
    }
  MoveTo(PointPosition(*point));
  Bark(kSquadBarkHoldPointTaken);
  return kHoldPointTaken;
}

void Squad::SeekHoldPoint() {
  // A hold with time left on both counters is kept; otherwise a new point is looked for.
  if (holdsMarkerReservation && holdTime > 0.0f && holdDuration > 0.0f) return;
  SquadHoldPoint found;
  if (FindHoldPoint(&found)) TakeHoldPoint(found);
}

void Squad::UpdateHoldPoint(float dt) {
  if (holdsMarkerReservation) {
    holdDuration -= dt;
    const zyn::SquadMarker* point = HoldPointMarker();
    // A point that has vanished or been disabled ends the hold just as a spent duration does. Both
    // counters are zeroed so that nothing of the old hold remains.
    if (point == nullptr || (point->flags & zyn::SquadMarker::kDisabled) != 0 || holdDuration <= 0.0f) {
      ReleaseReservation(kSquadReleaseForced);
      holdTime = 0.0f;
      holdDuration = 0.0f;
    } else if (reservationActive) {
      holdReachedTimer -= dt;
    }
  }
  // Asked again, because the step above may have given the point up.
  if (holdsMarkerReservation && reservationActive) {
    holdTime -= dt;
    if (holdTime <= 0.0f) ReleaseReservation(kSquadReleaseTimeUp);
  }
  holdCheckTimer -= dt;
  if (holdCheckTimer >= 0.0f) return;
  // Adding the period instead of setting it keeps the overshoot: a timer at -0.01 becomes 1.99, so
  // the checks do not drift.
  holdCheckTimer += kHoldCheckPeriod;
  if (holdsMarkerReservation && !reservationActive)
    if (const zyn::SquadMarker* point = HoldPointMarker()) {
      // A gather radius of 200 counts as reached within 300. Until then each check sends the squad
      // to the point again.
      const float reach = point->gatherRadius + kArrivalMargin;
      if (zyn::DistanceSquared3(owner->position, PointPosition(*point)) <= reach * reach)
        ActivateReservation();
      else
        MoveTo(PointPosition(*point));
    }
  SeekHoldPoint();
}

void Squad::OnMemberDamaged(NpcComponent& npc, float damageShare) {
  const uint32_t now = NpcNow();
  lastHitTime = now;
  // A hit moves the squad only if it holds a point, the share of damage is large enough and the
  // last such move is over five seconds ago.
  if (holdsMarkerReservation && damageShare >= settings_.Float(kHoldSwitchDamage) && now - lastHoldSwitchAt > kHurtSwitchGapMs) {
    SquadHoldPoint found;
    if (FindHoldPoint(&found) && !(found == SquadHoldPoint{useReservation, useReservationDynamicId})) {
      lastHoldSwitchAt = now;
      // Released here so that the reason given is a better point; TakeHoldPoint on its own would
      // report time up or forced.
      ReleaseReservation(kSquadReleaseBetterPoint);
      TakeHoldPoint(found);
    }
  }
  // The script hears of every hit, whether or not the squad changed its point.
  GetSquadScript().MemberDamaged(*owner, *npc.instance);
}
