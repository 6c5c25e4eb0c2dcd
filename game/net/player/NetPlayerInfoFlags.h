#pragma once
// A player's flags and the id of their last change.
// The game's hooks before and after an operation join it with the replicated players.

#include "game/net/generated/NetPlayerInfo_DDL.h"

namespace zyn {

class NetPlayerInfoFlags : public Corvane::_DS_NetPlayerInfoFlags {};

}  // namespace zyn
