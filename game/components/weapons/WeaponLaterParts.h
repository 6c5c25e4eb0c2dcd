#pragma once
// The weapon's default message handler, which the firing and message code completes: every
// message the holder-side handlers do not consume ends here. Until then it consumes nothing.
//
//   zyn::HandleWeaponMessage(*weapon, id, data);

#include <cstdint>

namespace zyn {

class Instance;

/// Handles a weapon message the holder-side handlers left.
void HandleWeaponMessage(Instance& weapon, uint32_t messageId, const void* data);

}  // namespace zyn
