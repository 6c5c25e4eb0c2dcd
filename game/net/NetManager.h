#pragma once
// The network manager and its session manager as the game flow drives them. The network
// layers are not built yet: this least manager is offline, its session state is 0 (no
// session) and its steps do nothing.
//
//   zyn::NetManager::Create();                     // game initialisation
//   zyn::NetManager* net = zyn::NetManager::GetInstance();
//   per frame: net->PreUpdate(); ... net->PostUpdate(); net->Update();
//   if (net->SessionState() > 1) net->RequestLeave();

#include <cstdint>

#include "engine/core/callbacks/Callback.h"

namespace zyn {

/// Session events the session manager reports to its listeners: (event, user data).
using SessionListener = CallbackBase2P<void, uint32_t, void*>;
/// The event of a session that has been left.
constexpr uint32_t kSessionEventLeft = 0x40000;

/// The session parameters the game hands to the session manager.
struct SessionParameters {
  int32_t kind = 0;        ///< 2: a game of the shell's start
  int32_t gameMode = 0;    ///< 3 with the content mask
  int32_t settings[2] = {};
  int32_t mapId = 0;
  int32_t searchKind = 0;  ///< 2 when a host or session was named
  const char* host = "";
  const char* session = "";
};

class NetManager {
 public:
  virtual ~NetManager() = default;
  /// Creates the default (offline) manager unless one is installed.
  static void Create();
  /// The network manager, or null before Create.
  static NetManager* GetInstance();
  /// Installs a manager (tests; null removes it). The caller keeps it alive.
  static void SetInstance(NetManager* manager);

  /// True while no multiplayer network layer is active.
  virtual bool IsOffline() const { return true; }
  virtual bool IsHost() const { return false; }
  virtual bool IsClient() const { return false; }
  /// The session manager's state word: 0 and 1 mean no session in progress.
  virtual uint16_t SessionState() const { return 0; }
  /// The session's game mode (0 without a session).
  virtual int32_t SessionGameMode() const { return 0; }
  /// Asks the session manager to leave the session.
  virtual void RequestLeave() {}
  /// Asks the session manager to create a session; false when it refuses.
  virtual bool CreateSession(const SessionParameters& /*parameters*/) { return false; }
  /// Asks the session manager to join a session; false when it refuses or cannot start.
  virtual bool RequestJoin(const SessionParameters& /*parameters*/) { return false; }
  /// True while the session manager is busy with an earlier request.
  virtual bool IsBusy() const { return false; }
  /// Resets the session search.
  virtual void ResetSearch() {}
  /// Registers a listener of the session events in `events`; RemoveSessionListener drops it.
  virtual void AddSessionListener(uint32_t /*events*/, SessionListener* /*listener*/) {}
  virtual void RemoveSessionListener(SessionListener* /*listener*/) {}
  /// Carries out a lobby join requested from outside the frame.
  virtual void RunPendingLobbyJoin() {}
  /// The session's map selection (-1 without a session).
  virtual int32_t SessionMapSelection() const { return -1; }
  /// Lets the session finish its load state once a level has loaded.
  virtual void FinishLoadState() {}
  /// True when the session manager confirms the session after a level load.
  virtual bool ConfirmsSession() { return true; }
  /// The steps of the top-level frame.
  virtual void PreUpdate() {}
  virtual void PostUpdate() {}
  virtual void Update() {}

  /// Clears the table of replicated objects (a level change).
  virtual void ClearReplicatedObjects() {}
  /// The session's time in milliseconds (the network game timer; 0 offline).
  virtual uint64_t SessionTimeMs() const { return 0; }
  /// True when the manager is host or client.
  bool IsHostOrClient() const { return IsHost() || IsClient(); }
};

/// True when a network manager exists and is host or client.
bool IsNetSessionActive();

}  // namespace zyn
