#pragma once
// The shell's requests of network games: create a session, join one, reset the search, carry
// out a lobby join asked for from outside the frame, and the session's part of a level load.
// Network games over store lobbies answer them; until then the least refuses every request,
// has no lobby join and confirms every session (there is none).
//
//   zyn::SessionParameters parameters;
//   parameters.kind = 2;
//   if (!zyn::GetNetSessionRequests().CreateSession(parameters)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// The session parameters the game hands to the session requests.
struct SessionParameters {
  int32_t kind = 0;        ///< 2: a game of the shell's start
  int32_t gameMode = 0;    ///< 3 with the content mask
  int32_t settings[2] = {};
  int32_t mapId = 0xFFFF;  ///< the game mode's map id (pack << 8 | index), 0xFFFF none
  int32_t searchKind = 0;  ///< 2 when a host or session was named
  const char* host = "";
  const char* session = "";
};

class NetSessionRequests {
 public:
  virtual ~NetSessionRequests() = default;
  /// Asks for a session to be created; false when refused.
  virtual bool CreateSession(const SessionParameters& parameters) = 0;
  /// Asks to join a session; false when refused or it cannot start.
  virtual bool RequestJoin(const SessionParameters& parameters) = 0;
  virtual void ResetSearch() = 0;
  /// Carries out a lobby join requested from outside the frame.
  virtual void RunPendingLobbyJoin() = 0;
  /// Lets the session finish its load state once a level has loaded.
  virtual void FinishLoadState() = 0;
  /// True when the session is confirmed after a level load.
  virtual bool ConfirmsSession() = 0;
};

class LeastNetSessionRequests : public NetSessionRequests {
 public:
  bool CreateSession(const SessionParameters& /*parameters*/) override { return false; }
  bool RequestJoin(const SessionParameters& /*parameters*/) override { return false; }
  void ResetSearch() override {}
  void RunPendingLobbyJoin() override {}
  void FinishLoadState() override {}
  bool ConfirmsSession() override { return true; }
};

ServiceSlot<NetSessionRequests>& NetSessionRequestsSlot();
inline NetSessionRequests& GetNetSessionRequests() { return NetSessionRequestsSlot().Get(); }

}  // namespace zyn
