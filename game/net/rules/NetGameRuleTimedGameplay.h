#pragma once
// The clock of timed play: start, end, end of timed play, end when too few players remain.
// The game's reaction to a received update joins it with the multiplayer rules.

#include "game/net/generated/NetGameRules_DDL.h"

namespace zyn {

class NetGameRuleTimedGameplay : public Corvane::_DS_NetGameRuleTimedGameplay {};

}  // namespace zyn
