#pragma once
// The projectile's relaunch, which the projectile code completes, and the sticky-bomb gadget's
// reset, which the gadget code completes. Until then the reset does nothing.
//
//   zyn::Relaunch(*arrow);

#include <cstdint>

namespace zyn {

class Instance;

/// Launches a replicated projectile again from where it was placed.
void Relaunch(Instance& projectile);
/// The sticky-bomb gadget's reset, which the gadget code completes: clears the gadget's shared
/// state unless the instance's object component keeps it.
void ResetStickyBombState(Instance& instance);

}  // namespace zyn
