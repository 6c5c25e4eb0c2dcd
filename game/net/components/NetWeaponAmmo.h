#pragma once
// The selected loadout and ammunition type of a replicated weapon. The game's hook that
// applies them to the weapon joins it with the replicated objects.

#include <cstdint>

#include "game/net/generated/NetComponent_DDL.h"

namespace zyn {

class NetWeaponAmmo : public Corvane::_DS_NetWeaponAmmo {
 public:
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
};

}  // namespace zyn
