#pragma once
// The navigator module: what agents share while they move. One system-wide instance keeps
// the serial counters of repulsors and link reservations, the count of live repulsors and
// the switch of the repulsion pass; each space gets a `bfx::NavigatorSpaceComponent` with
// its repulsors and their broad phase.
//
//   bfx::RegisterNavigator();   // before bfx::Start
//   bfx::Start();               // the default space gets its navigator component
//   bfx::NavigatorSpaceComponent* navigator = bfx::GetNavigatorComponent(bfx::GetDefaultSpace());

#include <cstdint>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/system/ModuleRegistry.h"

namespace bfx {

class NavigatorSpaceComponent;
class Space;

/// The navigator's debug switches; nothing sets them yet.
struct NavigatorDebugOptions : public MemoryObject {
  uint8_t flags[3] = {};
};

class NavigatorInstance final : public InstanceComponent {
 public:
  NavigatorInstance();
  ~NavigatorInstance() override;
  NavigatorInstance(const NavigatorInstance&) = delete;
  NavigatorInstance& operator=(const NavigatorInstance&) = delete;

  /// Clears the counters and the repulsion switch.
  void Start() override;
  /// Makes the space's navigator component and stores it in the space's navigator slot.
  void CreateSpaceComponent(Space& space) override;

  /// The serial for a new repulsor; the counter moves on.
  int32_t TakeRepulsorSerial() { return repulsorSerial++; }
  /// The serial for a new link reservation; the counter moves on.
  int32_t TakeReservationSerial() { return reservationSerial++; }

  /// Every space's navigator component, in creation order.
  Array<NavigatorSpaceComponent*> spaceComponents;
  /// The next repulsor serial; a creation refused for a space that is gone uses one too.
  int32_t repulsorSerial = 0;
  int32_t reservationSerial = 0;
  /// Repulsors that exist.
  int32_t liveRepulsors = 0;
  /// Set: each space's step runs the repulsion pass. The game never sets it.
  uint8_t repulsionSwitch = 0;
  NavigatorDebugOptions* debugOptions;

 private:
  void ClearCounters();
};

/// Registers the navigator module in its slot under the lock (a taken slot keeps its module).
void RegisterNavigator();
/// The registered navigator instance, or null before registration.
NavigatorInstance* GetNavigatorInstance();
/// The space's navigator component, or null (no space, or no navigator registered when the
/// space was made).
NavigatorSpaceComponent* GetNavigatorComponent(Space* space);

}  // namespace bfx
