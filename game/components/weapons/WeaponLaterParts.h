#pragma once
// The weapon's default message handler, which the firing and message code completes: every
// message the holder-side handlers do not consume ends here; and the projectile's relaunch,
// which the projectile code completes. Until then the message handler does nothing.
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

}  // namespace zyn
