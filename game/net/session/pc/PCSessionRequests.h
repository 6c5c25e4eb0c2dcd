#pragma once
// The shell's session requests answered by the store-lobby session manager: the lobby join
// asked for from outside the frame ("+connect_lobby", the store's join request) is carried
// out once a frame, and a loaded level lets the session leave its load state. Creating and
// joining through the shell's parameters are still refused, as the least does.
//
//   static zyn::PCSessionRequests requests(sessions);
//   zyn::NetSessionRequestsSlot().Install(requests);

#include "game/net/services/NetSessionRequests.h"

namespace zyn {

class NetPCSessionManager;

class PCSessionRequests final : public LeastNetSessionRequests {
 public:
  /// The manager outlives the requests.
  explicit PCSessionRequests(NetPCSessionManager& sessions) : sessions_(sessions) {}
  void RunPendingLobbyJoin() override;
  void FinishLoadState() override;

 private:
  NetPCSessionManager& sessions_;
};

}  // namespace zyn
