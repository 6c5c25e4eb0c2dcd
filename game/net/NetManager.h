#pragma once
// The network manager and its session manager as the game flow drives them. The network
// layers are not built yet: the least manager in force until they are is offline, its
// session state is 0 (no session) and its steps do nothing.
//
//   zyn::NetManager& net = zyn::NetManager::GetInstance();
//   per frame: net.PreUpdate(); ... net.PostUpdate(); net.Update();
//   if (net.SessionState() > 1) net.RequestLeave();

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/statics/Service.h"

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
  /// The network manager in force (NetManagerSlot().Get()).
  static NetManager& GetInstance();

  /// True while no multiplayer network layer is active.
  virtual bool IsOffline() const = 0;
  virtual bool IsHost() const = 0;
  virtual bool IsClient() const = 0;
  /// The session manager's state word: 0 and 1 mean no session in progress.
  virtual uint16_t SessionState() const = 0;
  /// The session's game mode (0 without a session).
  virtual int32_t SessionGameMode() const = 0;
  /// Asks the session manager to leave the session.
  virtual void RequestLeave() = 0;
  /// Asks the session manager to create a session; false when it refuses.
  virtual bool CreateSession(const SessionParameters& parameters) = 0;
  /// Asks the session manager to join a session; false when it refuses or cannot start.
  virtual bool RequestJoin(const SessionParameters& parameters) = 0;
  /// True while the session manager is busy with an earlier request.
  virtual bool IsBusy() const = 0;
  /// Resets the session search.
  virtual void ResetSearch() = 0;
  /// Registers a listener of the session events in `events`; RemoveSessionListener drops it.
  virtual void AddSessionListener(uint32_t events, SessionListener* listener) = 0;
  virtual void RemoveSessionListener(SessionListener* listener) = 0;
  /// Carries out a lobby join requested from outside the frame.
  virtual void RunPendingLobbyJoin() = 0;
  /// The session's map selection (-1 without a session).
  virtual int32_t SessionMapSelection() const = 0;
  /// Lets the session finish its load state once a level has loaded.
  virtual void FinishLoadState() = 0;
  /// True when the session manager confirms the session after a level load.
  virtual bool ConfirmsSession() = 0;
  /// The steps of the top-level frame.
  virtual void PreUpdate() = 0;
  virtual void PostUpdate() = 0;
  virtual void Update() = 0;

  /// Clears the table of replicated objects (a level change).
  virtual void ClearReplicatedObjects() = 0;
  /// The session's time in milliseconds (the network game timer; 0 offline).
  virtual uint64_t SessionTimeMs() const = 0;
  /// Sends a persistent graph node's new value to the other stations through the replicated
  /// object of the handle, with the graph owner's intro id; each station activates its node
  /// of the same persistent key with the value (a net-sync activation).
  virtual void SetPersistentNodeValue(uint32_t netHandle, uint64_t nodeKey, uint32_t ownerId, uint32_t value) = 0;
};

/// The network manager in force.
ServiceSlot<NetManager>& NetManagerSlot();
/// True when the network manager is host or client.
bool IsNetSessionActive();

}  // namespace zyn
