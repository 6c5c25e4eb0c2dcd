#pragma once
// The shell's session requests answered by the store-lobby session manager. The shell's
// parameters become the manager's: a create makes a session of the mode (and map) as its
// host; a join searches for sessions of the mode, and the first search result that matches
// the shell's named host or session is joined, at the frame its search ends or at the
// shell's next ask. A lobby join asked for from outside the frame ("+connect_lobby", the
// store's join request) is carried out once a frame, a loaded level lets the session leave
// its load state, and a load is confirmed while the session is past its lobby.
//
//   static zyn::PCSessionRequests requests(sessions);
//   zyn::NetSessionRequestsSlot().Install(requests);

#include <string>

#include "game/net/services/NetSessionRequests.h"
#include "game/net/session/NetSessionParams.h"

namespace zyn {

class NetPCSessionManager;

/// The manager's parameters of the shell's: Init (creator), LAN for kind 1 and the store
/// otherwise, the mode with its content, map 0 when the shell names one, the session's name
/// when it fits.
NetSessionParams SessionParamsOfShell(const SessionParameters& shell);

class PCSessionRequests final : public NetSessionRequests {
 public:
  /// The manager outlives the requests.
  explicit PCSessionRequests(NetPCSessionManager& sessions) : sessions_(sessions) {}
  bool CreateSession(const SessionParameters& parameters) override;
  /// True while a search, join or session of the ask is under way.
  bool RequestJoin(const SessionParameters& parameters) override;
  /// Forgets the found sessions and the ask to join; a running search is cancelled.
  void ResetSearch() override;
  void RunPendingLobbyJoin() override;
  void FinishLoadState() override;
  bool ConfirmsSession() override;

 private:
  /// The shell's ask, kept while its search runs (the shell's texts are not ours to hold).
  struct JoinAsk {
    bool pending = false;
    NetSessionParams criteria;
    std::string host;
    std::string session;
  };
  bool Matches(const NetSessionParams& found) const;
  /// Joins the first found session that matches the ask; false when none does.
  bool JoinMatchingFound();

  NetPCSessionManager& sessions_;
  JoinAsk ask_;
};

}  // namespace zyn
