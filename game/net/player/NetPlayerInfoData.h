#pragma once
// A player's information: character, team, connection quality, trust, vote and NAT type.
// The game's hooks before and after an operation join it with the replicated players.

#include "game/net/generated/NetPlayerInfo_DDL.h"

namespace zyn {

class NetPlayerInfoData : public Corvane::_DS_NetPlayerInfoData {};

}  // namespace zyn
