#pragma once
// The weapon's default message handler, which the firing and message code completes: every
// message the holder-side handlers do not consume ends here; and the projectile's relaunch,
// which the projectile code completes; and the sticky-bomb gadget's reset, which the gadget
// code completes. Until then the message handler and the reset do nothing.
//
//   zyn::HandleWeaponMessage(*weapon, id, data);
//   zyn::Relaunch(*arrow);

#include <cstdint>

namespace zyn {

class Instance;

/// Handles a weapon message the holder-side handlers left.
void HandleWeaponMessage(Instance& weapon, uint32_t messageId, const void* data);
/// Launches a replicated projectile again from where it was placed.
void Relaunch(Instance& projectile);
/// The sticky-bomb gadget's reset, which the gadget code completes: clears the gadget's shared
/// state unless the instance's object component keeps it.
void ResetStickyBombState(Instance& instance);

}  // namespace zyn
