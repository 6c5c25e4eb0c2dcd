#pragma once
// The game-mode values a match overrides.
// The game's reaction to a received update joins it with the multiplayer rules.

#include "game/net/generated/NetGameRules_DDL.h"

namespace zyn {

class NetGameRulesOverrides : public Corvane::_DS_NetGameRulesOverrides {};

}  // namespace zyn
