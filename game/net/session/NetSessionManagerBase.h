#pragma once
// The session manager that the network manager owns: the session's parameters, its state
// machine and the kit's session-operation hooks. What is here so far is what the network
// manager and the communication layer rely on: the per-frame update, the session's link type,
// the current state index, and the three hooks the layer installs into the kit. The state
// table, the events and the rest of the parameters come with the session states.
//
//   zyn::NetSessionManagerBase* sessions = manager.GetSessionManager();
//   sessions->Initialize();           // once, by the network manager's initialisation
//   per frame: sessions->Update();

#include <cstdint>

namespace Corvane {
class JoinSessionOperation;
class SessionOperation;
}  // namespace Corvane

namespace zyn {

class NetSessionManagerBase {
 public:
  /// Session link types: a LAN game over the kit's own transport, a game over the store.
  static constexpr uint32_t kLinkTypeLan = 1;
  static constexpr uint32_t kLinkTypeStore = 2;

  NetSessionManagerBase() = default;
  virtual ~NetSessionManagerBase() = default;
  NetSessionManagerBase(const NetSessionManagerBase&) = delete;
  NetSessionManagerBase& operator=(const NetSessionManagerBase&) = delete;

  /// Once, after the network manager made its machinery.
  virtual void Initialize() { ++initializeCount_; }
  /// The per-frame step of the session machine.
  virtual void Update() { ++updateCount_; }

  /// The link type of the session being made or joined (kLinkTypeLan or kLinkTypeStore).
  uint32_t GetLinkType() const { return linkType_; }
  void SetLinkType(uint32_t linkType) { linkType_ = linkType; }
  /// The index of the current session state (0: no session).
  virtual uint32_t GetStateIndex() const { return 0; }

  /// The kit's hook before a session operation of the local station.
  virtual void OnStationOperation(Corvane::SessionOperation& operation);
  /// The kit's hook after it.
  virtual void OnStationOperationDone(Corvane::SessionOperation& operation);
  /// The kit's join-step hook: with no game rules yet, every join is admitted.
  virtual void ApproveJoin(Corvane::JoinSessionOperation& join);

  uint32_t GetInitializeCount() const { return initializeCount_; }
  uint32_t GetUpdateCount() const { return updateCount_; }

 private:
  uint32_t linkType_ = kLinkTypeStore;
  uint32_t initializeCount_ = 0;
  uint32_t updateCount_ = 0;
};

}  // namespace zyn
