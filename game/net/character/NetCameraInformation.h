#pragma once
// A replicated player's camera aim as three 8-bit angles (the aim's pitch, the world
// pitch, the yaw offset), sent as samples that every receiver extrapolates; level until the
// game sets them.

#include "game/net/generated/NetPlayer_DDL.h"

namespace zyn {

class NetCameraInformation : public Corvane::_DS_NetCameraInformation {
 public:
  NetCameraInformation() {
    m_playerAimPitch = 0;
    m_worldPitch = 0;
    m_yawOffset = 0;
  }
};

}  // namespace zyn
