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

namespace zyn {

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
  /// Asks the session manager to leave the session.
  virtual void RequestLeave() {}
  /// Carries out a lobby join requested from outside the frame.
  virtual void RunPendingLobbyJoin() {}
  /// The steps of the top-level frame.
  virtual void PreUpdate() {}
  virtual void PostUpdate() {}
  virtual void Update() {}

  /// True when the manager is host or client.
  bool IsHostOrClient() const { return IsHost() || IsClient(); }
};

/// True when a network manager exists and is host or client.
bool IsNetSessionActive();

}  // namespace zyn
