#pragma once
// The adaptations a player runs, each with its start time.
// The game's hooks before and after an operation join it with the replicated players.

#include "game/net/generated/NetPlayerInfo_DDL.h"

namespace zyn {

class NetAdaptations : public Corvane::_DS_NetAdaptations {};

}  // namespace zyn
