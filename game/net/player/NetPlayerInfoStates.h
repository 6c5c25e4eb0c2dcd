#pragma once
// A player's session state.
// The game's hooks before and after an operation join it with the replicated players.

#include "game/net/generated/NetPlayerInfo_DDL.h"

namespace zyn {

class NetPlayerInfoStates : public Corvane::_DS_NetPlayerInfoStates {};

}  // namespace zyn
