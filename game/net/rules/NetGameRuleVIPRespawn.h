#pragma once
// The VIP respawn rule: the eliminated players with their killers, the players to
// respawn and the rule's status. Requested from the start, so the first update carries it.

#include "game/net/generated/NetGameRules_DDL.h"

namespace zyn {

class NetGameRuleVIPRespawn : public Corvane::_DS_NetGameRuleVIPRespawn {
 public:
  NetGameRuleVIPRespawn() {
    m_status = 0;
    RequestUpdate();
  }
};

}  // namespace zyn
