#pragma once
// A replicated player's yaw offset from its first aim, sent as samples that every
// receiver extrapolates; 0 until the game sets it.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetCameraRotatedAim : public Corvane::_DS_NetCameraRotatedAim {
 public:
  NetCameraRotatedAim() {
    m_yawOffset_FromFirstAim = 0;
  }
};

}  // namespace zyn
