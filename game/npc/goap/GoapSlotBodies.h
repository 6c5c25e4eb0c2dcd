#pragma once
// The bodies of the few action operations the planner core keeps for the native action
// classes: the travel cost of going on foot or flying, the defensive stance's start, the
// turret's next use command, the used object's target check, the guard step of guarding an
// ally, the pickup's reservation and the parameter fill of a go-to-instance entry. Each works
// on a small record the action class holds, so the class only gathers its inputs and calls it.
//
//   const float cost = TravelActionCost(baseCost, factor, npcPosition, destination, radius);
//   const int32_t status = GuardAllyMotion(npc, arguments, started, registered);

#include <cstdint>
#include <span>

#include "engine/core/math/Vector.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapRecords.h"

/// What going somewhere costs: 0.95 of the base, plus factor x 0.01 per metre beyond the
/// arrival radius while the per-distance factor is positive and there is a destination.
float TravelActionCost(float baseCost, float perDistanceFactor, const zyn::Vector3& npcPosition,
                       const zyn::Vector3* destination, float arrivalRadius);

/// The defensive stance's start: succeeded at once without a focus object, else running.
int32_t DefensiveStanceStart(bool hasFocusObject);

/// One list of turret use commands.
struct TurretCommandList {
  int32_t count = 0;
  const uint32_t* ids = nullptr;
};

/// How an NPC uses a turret: a primary list on its interval, a secondary one on its own.
struct TurretUseData {
  /// Mode in which only the primary list is used.
  static constexpr int32_t kPrimaryOnly = 3;

  TurretCommandList primary;
  float primaryIntervalSeconds = 0.0f;
  TurretCommandList secondary;
  float secondaryIntervalSeconds = 0.0f;
  int32_t mode = 0;
};

/// What the turret action keeps between commands.
struct TurretCommandState {
  uint32_t pendingCommand = 0;
  uint32_t primaryReadyMs = 0;
  uint32_t secondaryReadyMs = 0;
};

/// The next use command (0: none). A set one-shot skip flag is cleared and sends the choice
/// to the secondary list.
uint32_t NextTurretCommand(TurretCommandState& state, bool& skipPrimaryOnce, const TurretUseData* useData, uint32_t now);

/// What the toss attack keeps of the object it throws at.
struct TossTargetLatch {
  /// Bits of `flags`: the action never latches; it has latched.
  static constexpr uint8_t kNeverLatch = 1u << 7;
  static constexpr uint8_t kLatched = 1u << 0;

  uint8_t flags = 0;
  zyn::InstanceHandle stored{0, 0};
};

/// The toss attack's latch: it latches onto the NPC's focus object once the NPC has one;
/// once latched, each call gives the NPC back a focus object, its current one when it still
/// has it (remembered), else the stored one (none when gone).
void UpdateTossTargetLatch(TossTargetLatch& latch, NpcComponent& npc);

/// True when the action may change to another target: it is enabled, the NPC's list holds at
/// least two entries, the first without flag bit 0 and a later one with it.
bool UseObjectMayRetarget(bool enabled, std::span<const NpcTargetListEntry> targets);

/// The guard step: 2 without the threat or an ally with an NPC component, and (with
/// `checkRange`) when the ally is farther than twice the NPC's guard distance; 0 once
/// `registered`; 2 when another NPC guards the ally; otherwise the ally is guarded, the threat
/// becomes the NPC's attack target (SetAttackTarget) and `registered` is set, 0.
int32_t GuardAllyStep(NpcComponent& npc, const GOAP::GuardArguments& arguments, bool checkRange, bool& registered);
/// The guard's UpdateMotion: 0 while the NPC is disabled or its state takes no requests, else
/// the guard step (the range checked once the action has `started`).
int32_t GuardAllyMotion(NpcComponent& npc, const GOAP::GuardArguments& arguments, bool started, bool& registered);

/// The interaction kind of an object's pickup.
inline constexpr int32_t kPickupInteraction = 22;
/// The pickup's OnEvent: 0 once the point is reserved; else reserves the object's pickup
/// interaction for the NPC with the slot key, `pointReserved` saying whether it was granted:
/// 0 when it was, 2 when refused (or without an object).
int32_t PickupObjectEvent(NpcComponent& npc, zyn::Instance* object, int32_t slotKey, bool& pointReserved);

/// The arrival radius a go-to-instance entry gives its move.
inline constexpr float kGoToInstanceArrivalRadius = 50.0f;
/// The parameters of a go-to-instance entry of the action table, from the fact it answers:
/// when the fact's instance resolves, `params` starts anew with the fact's instance, key and
/// value, arrival radius 50, following the instance (not a point) and heading for the
/// action's own stored target with no direct-path test; true. False leaves `params` as it was.
bool GoToInstanceParamFill(const GoapActionParams& fact, GoapActionParams& params);
