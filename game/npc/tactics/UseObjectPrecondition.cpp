// The object-use and turret preconditions, and the two tests they share with the running use:
// a hostile near the object, and a turret's reach of its target.
#include <algorithm>
#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapCandidate.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/tactics/ActionUseObject.h"
#include "game/npc/tactics/TacticsSteps.h"

namespace {

using Move = GOAP::MoveRequirement;
using UseRecord = zyn::InteractUseEntry;

/// Points are searched within this of the NPC; a point with no entry points lies 1000 ahead.
constexpr float kPointSearchRange = 100000.0f;
// A point this far off fixes a direction to look in rather than a spot: an object at x 200 facing
// along +x gives a look-at point at x 1200.
constexpr float kNoPointLookAhead = 1000.0f;
/// A use in place: a band that holds anywhere, facing no way.
constexpr float kInPlaceBand = 1000000.0f;
// About two pi, a full turn in radians, so no heading can fall outside the tolerance.
constexpr float kAnyFacing = 6.28319f;
constexpr float kUseGiveUpFactor = 1.5f;
/// The most interaction points looked through for the nearest free one.
constexpr uint32_t kMostPoints = 16;
/// The turret weapon's item link to its secondary weapon.
constexpr uint32_t kSecondaryWeaponLink = 3;

bool InPlace(const UseRecord& e) { return (e.placeFlags & UseRecord::kUseInPlace) != 0; }

const UseRecord* UseEntry(NpcComponent& npc, zyn::Instance* object, uint32_t kind) {
  return zyn::UseEntryOf(npc.FindInteraction(object, static_cast<int32_t>(kind)));
}

/// The interaction point and where it puts the NPC; false when the entry's points give none.
bool ChoosePoint(NpcComponent& npc, zyn::Instance& object, const UseRecord& entry, GOAP::ObjectUseArguments& e) {
  // Only the first used object has its slot read back below; for another object the held slot
  // stays -1 and the nearest point decides.
  const bool primary = npc.FirstUsedObject() == &object;
  // Without points the NPC goes to the object's own position. kNoPoint tells later readers that
  // there is no index to look up.
  if (entry.pointCount == 0 || entry.points.Get() == nullptr) {
    e.pointIndex = GOAP::ObjectUseArguments::kNoPoint;
    e.approachPoint = object.position;
    const zyn::Vector3 ahead = FacingOf(object);
    e.lookAt = {object.position.x + ahead.x * kNoPointLookAhead, object.position.y + ahead.y * kNoPointLookAhead,
                object.position.z + ahead.z * kNoPointLookAhead, 0.0f};
    return true;
  }
  // The array has 16 places, so the count is capped before the copy. Points beyond the sixteenth
  // are left out of the search.
  int32_t keys[kMostPoints] = {};
  const uint32_t count = std::min(entry.pointCount, kMostPoints);
  for (uint32_t i = 0; i < count; ++i) keys[i] = entry.points.Get()[i].bone;
  NpcComponent::InteractionSlotPlace place;
  const int32_t held = primary ? npc.usedObjects.entries[0].slot : -1;
  const int32_t found = npc.NearestInteractionSlot(&object, static_cast<int32_t>(entry.kind), kPointSearchRange, count, keys,
                                                   &place);
  // A slot already held wins over the nearest one, so planning again during a use doesn't move the
  // NPC to another point.
  const int32_t point = held >= 0 ? held : found;
  if (point < 0 || static_cast<uint32_t>(point) >= entry.pointCount) return false;
  // The first search described the nearest point. When the held point is a different one, a second
  // search with just its key replaces the place, so that index and position belong together.
  if (point != found) {
    const int32_t own[1] = {keys[std::min(static_cast<uint32_t>(point), count - 1)]};
    if (npc.NearestInteractionSlot(&object, static_cast<int32_t>(entry.kind), kPointSearchRange, 1, own, &place) < 0)
      return false;
  }
  e.pointIndex = point;
  e.approachPoint = place.position;
  e.lookAt = place.ahead;
  return true;
}

/// The walk to the use: a band around the approach point (anywhere for a use in place).
void FillWalk(NpcComponent& npc, const UseRecord& entry, const GOAP::ObjectUseArguments& e, Move& r) {
  // The record may be a reused slot of the scratch step, so it is reset before the fields below
  // are set.
  r.Reset();
  if (InPlace(entry)) {
    // With the NPC's own position as the goal and a band from 0 to 1000000, the walk is met where
    // the NPC stands.
    r.position = npc.instance->position;
    r.minDistance = 0.0f;
    r.maxDistance = kInPlaceBand;
    r.facingTolerance = kAnyFacing;
  } else {
    r.position = e.approachPoint;
    r.minDistance = entry.bandMinimum;
    r.maxDistance = entry.useRadius;
    r.facingTolerance = entry.facingDegrees * kTacticsRadiansPerDegree;
  }
  // Needs the position and band set above. At 400 away with a use radius of 100 the limit is
  // max(600, 150) = 600; at 20 away it is max(30, 150) = 150, so a short walk still has some
  // slack.
  r.giveUpDistance = std::max(kUseGiveUpFactor * npc.DistanceTo(r.position), kUseGiveUpFactor * r.maxDistance);
  r.flags = static_cast<uint8_t>((r.flags | Move::kFixedPosition) & ~Move::kCheckDirectPath);
  const bool run = (entry.useFlags & UseRecord::kRunToObject) != 0;
  // Both run bits are cleared first and exactly one is set again, so the entry alone decides
  // between running and kNoDistanceRun.
  r.flags2 = static_cast<uint8_t>((r.flags2 & ~(Move::kSightAtEnd | Move::kRun | Move::kNoDistanceRun)) |
                                  Move::kStopMidBand | Move::kNoTargetFacing | (run ? Move::kRun : Move::kNoDistanceRun));
}

}  // namespace

// Walks the NPC's sense memory, so a hostile the NPC has not sensed does not count. With aroundNpc
// set, a hostile close to the NPC counts as well as one close to the object.
bool ThreatNearObject(zyn::Instance& object, const UseRecord& entry, NpcComponent& npc, bool aroundNpc) {
  // A radius of zero or less turns the test off; written this way, a NaN does too.
  if (!(entry.threatRadius > 0.0f)) return false;
  npc.RefreshSenseMemory();
  // Distances are compared squared: a radius of 500 gives 250000, and a hostile 400 away (160000)
  // counts. One exactly at the radius does not.
  const float r2 = entry.threatRadius * entry.threatRadius;
  for (uint32_t i = 0; i < npc.senses.EntryCount(); ++i) {
    zyn::Instance* other = zyn::GetInstance(npc.senses.EntryAt(i).instance);
    // A remembered handle may no longer resolve to an instance.
    if (other == nullptr || !npc.IsHostileTo(other)) continue;
    if ((aroundNpc && npc.DistanceSquaredTo(other->position) < r2) ||
        zyn::DistanceSquared3(object.position, other->position) < r2)
      return true;
  }
  return false;
}

// Tests distance and pitch only; yaw plays no part. Both ends of the range are included, while the
// pitch must stay below its limit.
bool TurretCanAim(const zyn::Instance& turret, const zyn::Instance& target, const UseRecord& entry) {
  const float d = zyn::Distance(turret.position, target.position);
  if (d < entry.minRange || d > entry.maxRange) return false;
  // Avoids dividing by zero below. It is reached only when the minimum range is zero or less.
  if (d <= 0.0f) return true;
  // The height difference over the distance is the sine of the pitch, the same upwards and
  // downwards: 300 higher at distance 600 gives 30 degrees. The cap at 1 keeps rounding from
  // taking asin out of its domain.
  const float pitch = std::asin(std::min(std::fabs(target.position.z - turret.position.z) / d, 1.0f));
  return pitch < entry.pitchLimitDegrees * kTacticsRadiansPerDegree;
}

// Runs every test before it writes to stepParams or the scratch step, so a refused use leaves both
// untouched. Keep new tests above those writes.
bool Action_UseObject::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams,
                                    float&) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->instance == nullptr || npc->npcData == nullptr) return false;
  // The wanted effect is const, so the chosen point is worked out in a copy.
  GoapActionParams effect = wanted;
  GOAP::ObjectUseArguments& e = GOAP::ObjectUseArgumentsOf(effect);
  zyn::Instance* object = zyn::GetInstance(e.object);
  if (object == nullptr) return false;
  // The turret entry is tried only when the object has no kUsePlace entry.
  const UseRecord* entry = UseEntry(*npc, object, UseRecord::kUsePlace);
  if (entry == nullptr) entry = UseEntry(*npc, object, UseRecord::kTurret);
  if (entry == nullptr || ThreatNearObject(*object, *entry, *npc, false)) return false;
  if (!ChoosePoint(*npc, *object, *entry, e)) return false;
  // Must follow ChoosePoint, which sets the point index asked about here.
  if (!npc->CanUseInteraction(object, static_cast<int32_t>(entry->kind), e.pointIndex)) return false;
  // An NPC already within the use radius skips this test. Otherwise the approach point may lie at
  // most that radius from its projection, compared squared: a radius of 150 allows 22500.
  if (!InPlace(*entry) && npc->DistanceTo(e.approachPoint) > entry->useRadius) {
    zyn::Vector3 onNavigation = {};
    if (npc->ProjectionDistanceSq(e.approachPoint, &onNavigation, 0.0f) > entry->useRadius * entry->useRadius) return false;
  }
  GoapPlanStep* step = agent.Candidates().scratchStep;
  // The providers of the conditions the NPC does not meet come first, each a use of its own.
  zyn::Instance* providers[kGoapParamSlots] = {};
  uint32_t providerCount = 0;
  for (uint32_t i = 0; i < entry->conditionCount && entry->conditions.Get() != nullptr; ++i) {
    const zyn::StoredUseCondition& c = entry->conditions.Get()[i];
    // A condition the NPC already meets needs no provider and takes no slot.
    if (zyn::EvaluateVariableCondition(c.AsCondition(), npc->instance)) continue;
    zyn::Instance* provider = npc->FindUsableObject(e.user != 0 ? e.user : static_cast<int32_t>(UseRecord::kUsePlace),
                                                    c.value.integer, c.name.Get());
    // A step holds four records: the final walk and at most three providers.
    if (provider == nullptr || providerCount + 1 >= kGoapParamSlots) return false;
    // With four slots a fourth unmet condition fails the test above (3 + 1 >= 4), which keeps one
    // slot free for the walk.
    providers[providerCount++] = provider;
  }
  // The step's parameters are the wanted effect handed over in place: the running use reads
  // where the precondition put it.
  GOAP::ObjectUseArgumentsOf(stepParams).approachPoint = e.approachPoint;
  GOAP::ObjectUseArgumentsOf(stepParams).lookAt = e.lookAt;
  GOAP::ObjectUseArgumentsOf(stepParams).pointIndex = e.pointIndex;
  // Without a scratch step the answer is still yes, but no child records are filled.
  if (step == nullptr) return true;
  for (uint32_t i = 0; i < providerCount; ++i) {
    GoapActionParams& record = step->childParams[i];
    // Clears what an earlier candidate left in the slot. The record then asks for the same key and
    // value as this use, with the provider as its object.
    record = GoapActionParams{};
    GOAP::ObjectUseArgumentsOf(record).object = providers[i]->handle;
    record.key = wanted.key;
    record.value = wanted.value;
  }
  // The walk takes the slot after the last provider: with two providers in 0 and 1 it goes in 2.
  FillWalk(*npc, *entry, e, GOAP::MoveRequirementOf(step->childParams[providerCount]));
  return true;
}

// Adds the turret's own tests in front of the shared object use, which then picks the point and
// fills the step.
bool Action_UseTurret::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams& stepParams,
                                    float& cost) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->instance == nullptr) return false;
  const GOAP::ObjectUseArguments& e = *reinterpret_cast<const GOAP::ObjectUseArguments*>(&wanted);
  zyn::Instance* turret = zyn::GetInstance(e.object);
  // Each look-up passes null on to the next, so the single weapon test below also covers a missing
  // turret or entry.
  const UseRecord* entry = turret != nullptr ? UseEntry(*npc, turret, UseRecord::kTurret) : nullptr;
  const zyn::WeaponComponent* weapon = entry != nullptr ? zyn::FindWeaponComponentInTree(turret) : nullptr;
  if (weapon == nullptr) return false;
  // An entry with secondary animations needs the secondary weapon attached.
  if (entry->secondaryAnimations.count > 0 && weapon->AttachedWeapon(kSecondaryWeaponLink) == nullptr) return false;
  // With no target there is nothing to aim at, so the turret is allowed only while the NPC's first
  // used object is marked primary.
  if (zyn::Instance* target = zyn::GetInstance(e.target)) {
    if (!TurretCanAim(*turret, *target, *entry)) return false;
  } else if (npc->usedObjects.count == 0 || (npc->usedObjects.entries[0].flags & NpcUsedObject::kPrimary) == 0) {
    return false;
  }
  if (!Action_UseObject::Precondition(agent, wanted, stepParams, cost)) return false;
  // Set last, so a refused turret keeps the yaw speed it had.
  zyn::VariableRef::MakeInstanceVariable(*turret, "turret_aiming_yaw_maxspeed").SetFloat(entry->aimingYawMaxSpeed);
  return true;
}
