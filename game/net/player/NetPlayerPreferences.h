#pragma once
// What a player chose before a match, over the generated NetPlayerPreferences: the loadout,
// the preferred characters and team, and the handle of the player's information object.
// No remote call.
//
//   zyn::NetPlayerPreferences* preferences = Corvane::_DO_NetPlayerPreferences::Create(0xFFFFFFFF);
//   preferences->m_dsTeam.m_iTeam = 1;

#include "game/net/generated/NetPlayerPreferences_DO.h"

namespace zyn {

class NetPlayerPreferences : public Corvane::_DO_NetPlayerPreferences {
 public:
  NetPlayerPreferences() {
    m_netPlayerInfoHandle.m_Handle = Corvane::DOHandle();
    m_dsLoadout.m_bRefreshLoadout = false;
  }
};

}  // namespace zyn
