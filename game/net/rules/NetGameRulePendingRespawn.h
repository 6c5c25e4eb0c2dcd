#pragma once
// The respawns the rules have scheduled; sent when the rules ask.

#include "game/net/generated/NetGameRules_DDL.h"

namespace zyn {

class NetGameRulePendingRespawn : public Corvane::_DS_NetGameRulePendingRespawn {};

}  // namespace zyn
