#pragma once
// How instances follow the stream units each frame: instances that follow the main unit
// are moved into it, instances that are not fixed to their unit move between units when
// their movement crosses a portal. A player crossing into a unit that is not loaded waits
// for it (a bounded wait); other instances that walk into an unloaded unit are saved into
// their unit's checkpoint data and removed, with what hangs on them.
//
//   per in-game frame:  zyn::UpdateStreamComponents();

#include <cstdint>

namespace zyn {

class Instance;
struct UnitData;
struct UnitPortal;

/// Steps of 5 ms a player's crossing waits for a forced unit before it gives up.
inline constexpr uint32_t kCrossingWaitSteps = 2000;

/// The per-frame walk over the stream components.
void UpdateStreamComponents();
/// The portal crossings of the instance's movement since the last frame.
void UpdatePortalCrossing(Instance& instance);
/// Moves the instance through the portal of its current unit; returns 1.
int32_t CrossPortal(Instance& instance, const UnitPortal& portal);
/// CrossPortal when the portal (of `unit`) leads somewhere, then tells the notifier.
void CrossPortalOnTeleport(Instance& instance, const UnitData& unit, const UnitPortal& portal);

}  // namespace zyn
