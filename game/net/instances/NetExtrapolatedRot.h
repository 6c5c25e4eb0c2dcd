#pragma once
// A replicated instance's rotation, packed by the game into three 16-bit integers; no
// rotation until the game sets one.

#include "game/net/generated/NetInstance_DDL.h"

namespace zyn {

class NetExtrapolatedRot : public Corvane::_DS_NetExtrapolatedRot {
 public:
  NetExtrapolatedRot() {
    m_x = 0;
    m_y = 0;
    m_z = 0;
  }
};

}  // namespace zyn
