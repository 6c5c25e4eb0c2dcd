#pragma once
// A replicated projectile's thrower, weapon and fired state. The game's hook that applies
// them to the projectile joins it with the replicated objects.

#include <cstdint>

#include "game/net/generated/NetComponent_DDL.h"

namespace zyn {

class NetProjectileData : public Corvane::_DS_NetProjectileData {
 public:
  /// The handle of the dataset's component, set by the game and never sent.
  uint32_t m_componentHandle = 0;
};

}  // namespace zyn
