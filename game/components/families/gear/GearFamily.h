#pragma once
// Object family 35, gear items: the family's init and teardown (the gear state, the gear
// message dispatcher, the item's first animation and count, the kind's own set-up), its
// per-frame routine and its query routine, each forwarding to the item's row of the gear
// kinds table (GearKinds.h); and the query routines of the kinds that have their own.
//
//   handlers.birth = handlers.removal = &zyn::GearFamily::Init;   // the registration
//   handlers.update = &zyn::GearFamily::Process;
//   handlers.query = &zyn::GearFamily::Query;

#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/events/EventManager.h"
#include "engine/instance/componentcore/UserDataComponent.h"

namespace zyn {

class Instance;

inline constexpr uint32_t kGearFamily = 35;
/// The step message each item gets every frame.
inline constexpr EventId kControlProcessEvent = MakeEventId("evControlProcess");

struct GearFamily {
  /// Birth (object component flag 0x10 clear) builds the gear state; teardown (flag set)
  /// removes the weapon component, runs the kind's own teardown and frees the kind's record.
  static void Init(Instance* instance, void* gameState);
  /// Per frame: wakes a sleeping body, counts the cooldown and the pickup countdown down, runs
  /// the kind's routine, sends "evControlProcess", advances the animation or ends a finished
  /// one-shot item, then the steps every family shares.
  static void Process(Instance* instance, void* gameState);
  /// The kind's own query routine when it has one, else the item query.
  static uintptr_t Query(Instance* instance, uint32_t queryId);
  /// The item query every gear item answers (GearItem::DefaultQuery).
  static uintptr_t ItemQuery(Instance* instance, uint32_t queryId);
  /// A player takes an item born loose: it gets what an item born in a player's hands has (its
  /// kind's record, such as a grapple's rope, and its count for the difficulty) and its kind's
  /// own set-up runs. Nothing for an item that has them already or has no gear record.
  static void PrepareForPlayer(Instance& instance, void* gameState);
};

/// The Torch's and Beartrap's query: the item query.
struct TrapGear {
  static uintptr_t Query(Instance* instance, uint32_t queryId);
};
/// The Food kind's query: the item query.
struct FoodGear {
  static uintptr_t Query(Instance* instance, uint32_t queryId);
  static uintptr_t HandleMessage(Instance* instance, const StateMessage& message);
};

/// Registers family 35 with the routines above (the shared message forwarder and settle
/// routine are added by the game's registration).
void RegisterGearFamily();

/// The pickup countdown: 100 at start; a player carrying an item of the current slot's type
/// counts it down.
int32_t& GearPickupCountdown();
/// The health bag the player carries: one handle for the whole run, empty at start.
InstanceHandle& RememberedHealthBag();

}  // namespace zyn
