#pragma once
// Network roles for player tests, with nothing replicated and no markup left remotely: one the
// test sets (offline by default), and a session (online, this machine hosting).
//
//   test::SessionNetwork session;
//   zyn::ScopedService<zyn::PlayerNetwork> inSession(zyn::PlayerNetworkSlot(), session);

#include "game/player/services/network/PlayerNetwork.h"

namespace test {

class NetworkRole : public zyn::LeastPlayerNetwork {
 public:
  bool IsOffline() override { return offline; }
  bool IsHost() override { return host; }
  bool offline = true;
  bool host = false;
};

class SessionNetwork final : public NetworkRole {
 public:
  SessionNetwork() {
    offline = false;
    host = true;
  }
};

}  // namespace test
