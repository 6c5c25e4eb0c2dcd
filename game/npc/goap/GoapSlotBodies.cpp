/*
 * Holds small, mostly stateless steps that action classes call with their own records. The caller
 * owns whatever must survive between calls, such as the turret ready times, the toss latch and the
 * `registered` and `pointReserved` flags, and passes it by reference. The guard and pickup steps
 * answer 0 to go on and 2 for failure. GuardAllyMotion gates GuardAllyStep, which claims the ally
 * through a flag on the ally's own component.
 */
#include "game/npc/goap/GoapSlotBodies.h"

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/goap/GoapRecords.h"

namespace {

constexpr float kTravelCostShare = 0.95f;
constexpr float kTravelCostPerMetre = 0.01f;
constexpr uint8_t kPreferredTargetFlag = 1u << 0;
constexpr int32_t kSlotGoesOn = 0;
constexpr int32_t kSlotFailed = 2;
/// How far a guard may stray from its ally, in guard distances.
constexpr float kGuardLeashFactor = 2.0f;

/// A random entry of a list (the first of a one-entry list); 0 for an empty one.
uint32_t PickCommand(const TurretCommandList& list) {
  // A zero first id makes the whole list count as empty, whatever its count says.
  if (list.count <= 0 || list.ids == nullptr || list.ids[0] == 0) return 0;
  const uint32_t count = static_cast<uint32_t>(list.count);
  return list.ids[count >= 2 ? zyn::RandomBelow(count) : 0];
}

}  // namespace

float TravelActionCost(float baseCost, float perDistanceFactor, const zyn::Vector3& npcPosition,
                       const zyn::Vector3* destination, float arrivalRadius) {
  // With base 10, factor 2, distance 600 and radius 100 the cost is 9.5 + 2 x 0.01 x 500 = 19.5.
  // Inside the radius it stays 9.5, since the excess is not positive.
  float cost = kTravelCostShare * baseCost;
  if (!(perDistanceFactor > 0.0f) || destination == nullptr) return cost;
  const float beyond = zyn::Distance(*destination, npcPosition) - arrivalRadius;
  if (beyond > 0.0f) cost += perDistanceFactor * kTravelCostPerMetre * beyond;
  return cost;
}

int32_t DefensiveStanceStart(bool hasFocusObject) { return hasFocusObject ? kGoapRunning : kGoapSucceeded; }

uint32_t NextTurretCommand(TurretCommandState& state, bool& skipPrimaryOnce, const TurretUseData* useData, uint32_t now) {
  state.pendingCommand = 0;
  if (useData == nullptr) return 0;
  // The flag is consumed only once use data is present; a call without data leaves it set for a
  // later one.
  const bool skip = skipPrimaryOnce;
  skipPrimaryOnce = false;
  if (!skip) {
    // Ready once the clock has reached the ready time, read across the clock's wrap.
    const bool primaryReady = static_cast<int32_t>(now - state.primaryReadyMs) >= 0;
    const uint32_t primary = primaryReady ? PickCommand(useData->primary) : 0;
    if (primary != 0) {
      // The sum may wrap: 0xFFFFFF00 plus 1000 ms gives 744. At 0xFFFFFFF0 the signed difference
      // is then -760, so the list still waits.
      state.primaryReadyMs = now + NpcMsOf(useData->primaryIntervalSeconds);
      return primary;
    }
    // Reached when the primary list is waiting or gave no command; other modes fall through to the
    // secondary list.
    if (useData->mode == TurretUseData::kPrimaryOnly) return 0;
  }
  const uint32_t secondary = PickCommand(useData->secondary);
  if (secondary != 0) state.secondaryReadyMs = now + NpcMsOf(useData->secondaryIntervalSeconds);
  return secondary;
}

bool UseObjectMayRetarget(bool enabled, std::span<const NpcTargetListEntry> targets) {
  // The size test must come before the read of the first entry. Flags 0, 0, 1 answer true; 1, 1
  // answer false.
  if (!enabled || targets.size() < 2 || (targets[0].flags & kPreferredTargetFlag) != 0) return false;
  for (size_t i = 1; i < targets.size(); ++i) {
    if ((targets[i].flags & kPreferredTargetFlag) != 0) return true;
  }
  return false;
}

void UpdateTossTargetLatch(TossTargetLatch& latch, NpcComponent& npc) {
  if ((latch.flags & TossTargetLatch::kLatched) == 0) {
    // The never-latch bit counts only before latching. The latching call itself stores the handle
    // and leaves the NPC's focus alone.
    if ((latch.flags & TossTargetLatch::kNeverLatch) != 0 || !npc.focus) return;
    latch.flags |= TossTargetLatch::kLatched;
    latch.stored = zyn::HandleOf(npc.GetFocusObject());
    return;
  }
  zyn::Instance* current = npc.focus ? npc.GetFocusObject() : nullptr;
  if (current != nullptr) {
    latch.stored = current->handle;
    npc.SetFocusObject(current);
    return;
  }
  npc.SetFocusObject(zyn::GetInstance(latch.stored));
}

int32_t GuardAllyStep(NpcComponent& npc, const GOAP::GuardArguments& arguments, bool checkRange, bool& registered) {
  // Both handles are resolved anew on every call, so a guard already registered also fails once
  // either object is gone.
  zyn::Instance* threat = zyn::GetInstance(arguments.threat);
  zyn::Instance* ally = zyn::GetInstance(arguments.ally);
  NpcComponent* allyNpc = GetInstanceNpcComponent(ally);
  if (threat == nullptr || allyNpc == nullptr) return kSlotFailed;
  if (checkRange) {
    // A guard distance of 300 gives a leash of 600, compared as squares (360000) to spare the
    // root.
    const float leash = kGuardLeashFactor * npc.npcData->guardAllyDistance;
    if (zyn::DistanceSquared3(ally->position, npc.instance->position) > leash * leash) return kSlotFailed;
  }
  // Must precede the test of `guarded`: this guard's own registration set that flag, and the next
  // call would otherwise take it for another guard's and fail.
  if (registered) return kSlotGoesOn;
  if (allyNpc->guarded) return kSlotFailed;
  allyNpc->guarded = true;
  npc.SetAttackTarget(threat);  // the guard faces the threat; shared with its replicated object
  registered = true;
  return kSlotGoesOn;
}

int32_t GuardAllyMotion(NpcComponent& npc, const GOAP::GuardArguments& arguments, bool started, bool& registered) {
  if (!npc.active || npc.IsStateBusy()) return kSlotGoesOn;
  // `started` serves as the range check, so a guard may set out from beyond the leash.
  return GuardAllyStep(npc, arguments, started, registered);
}

int32_t PickupObjectEvent(NpcComponent& npc, zyn::Instance* object, int32_t slotKey, bool& pointReserved) {
  // Returning here keeps repeated events from requesting the reservation again.
  if (pointReserved) return kSlotGoesOn;
  pointReserved = npc.ReserveInteraction(true, object, kPickupInteraction, slotKey);
  return pointReserved ? kSlotGoesOn : kSlotFailed;
}

bool GoToInstanceParamFill(const GoapActionParams& fact, GoapActionParams& params) {
  if (zyn::GetInstance(fact.target) == nullptr) return false;
  // The reset comes before the copies, so `fact` and `params` must be different objects, or the
  // fact's fields would be lost.
  params = GoapActionParams{};
  params.target = fact.target;
  params.key = fact.key;
  params.value = fact.value;
  params.arrivalRadius = kGoToInstanceArrivalRadius;
  params.moveFlags = static_cast<uint8_t>((params.moveFlags & ~GoapActionParams::kUsePosition) |
                                          GoapActionParams::kFollowInstance);
  params.flags = static_cast<uint8_t>((params.flags & ~GoapActionParams::kCheckDirectPath) |
                                      GoapActionParams::kGotoOwnTarget);
  return true;
}
