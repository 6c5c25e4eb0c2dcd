#pragma once
// A player's chosen loadout: weapons, their upgrades, traits and whether to refresh it.
// The game's hook that applies a received loadout joins it with the replicated players.

#include "game/net/generated/NetPlayerPreferences_DDL.h"

namespace zyn {

class NetPlayerLoadout : public Corvane::_DS_NetPlayerLoadout {};

}  // namespace zyn
