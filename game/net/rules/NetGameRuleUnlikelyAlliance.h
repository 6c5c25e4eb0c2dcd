#pragma once
// The experience bonus of a match's unlikely alliance.

#include "game/net/generated/NetGameRules_DDL.h"

namespace zyn {

class NetGameRuleUnlikelyAlliance : public Corvane::_DS_NetGameRuleUnlikelyAlliance {};

}  // namespace zyn
