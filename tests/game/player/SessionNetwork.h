#pragma once
// Network roles for player tests, with nothing replicated and no markup left remotely: one the
// test sets (offline by default, no player with a network player), and a session (online,
// this machine hosting).
//
//   test::SessionNetwork session;
//   zyn::ScopedService<zyn::PlayerNetwork> inSession(zyn::PlayerNetworkSlot(), session);

#include "game/player/services/network/PlayerNetwork.h"

namespace test {

class NetworkRole : public zyn::LeastPlayerNetwork {
 public:
  bool IsOffline() override { return offline; }
  bool IsHost() override { return host; }
  bool HasNetPlayer(zyn::Instance&) override { return netPlayers; }
  bool offline = true;
  bool host = false;
  bool netPlayers = false;  ///< every player has a network player
};

class SessionNetwork final : public NetworkRole {
 public:
  SessionNetwork() {
    offline = false;
    host = true;
  }
};

}  // namespace test
