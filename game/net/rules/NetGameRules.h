#pragma once
// The replicated state of a match's rules, over the generated NetGameRules: the host's rules
// write its eleven datasets and every other station reads them. No remote call.
//
//   zyn::NetGameRules* rules = Corvane::_DO_NetGameRules::Create(0xFFFFFFFF);
//   rules->ds_General.m_iCurrentRound = 2;
//   rules->ds_PendingRespawn.RequestUpdate();       // goes out at the next update step

#include "game/net/generated/NetGameRules_DO.h"

namespace zyn {

class NetGameRules : public Corvane::_DO_NetGameRules {
 public:
  /// The match starts not ended: a bool the wire carries is never a byte left undefined.
  NetGameRules() { ds_General.m_bHasMatchEnded = false; }
};

}  // namespace zyn
