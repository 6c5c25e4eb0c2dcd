#pragma once
// The place along its markup a replicated player moves at, sent as samples that every
// receiver extrapolates; at 0 until the game sets it.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetPlayerMarkupT : public Corvane::_DS_NetPlayerMarkupT {
 public:
  NetPlayerMarkupT() {
    m_Value = 0.0f;
  }
};

}  // namespace zyn
