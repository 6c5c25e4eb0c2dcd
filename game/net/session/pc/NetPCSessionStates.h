#pragma once
// The store-lobby forms of the session states: creating a session makes its store lobby
// first, joining enters the lobby and runs the store's join check before the network join,
// and leaving leaves the lobby once the network has stopped.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/machine/LevelStates.h"
#include "game/net/session/machine/NetSessionStateLeaving.h"
#include "game/net/session/machine/NetSessionState_SessionCreate.h"
#include "game/net/session/machine/NetSessionState_SessionJoin.h"

namespace zyn {

class NetPCSessionManager;
class NetTask;

class NetPCSessionState_SessionCreate final : public NetSessionState_SessionCreate {
 public:
  explicit NetPCSessionState_SessionCreate(NetPCSessionManager& manager);
  /// Starts the store lobby's creation.
  void Enter(uint16_t previous, uint16_t current) override;
  /// Only marks the creation cancelled; its task's completion undoes it.
  bool Cancel() override;

 private:
  void OnLobbyCreated(NetTask* task);

  NetPCSessionManager& pc_;
  Callback1P<NetPCSessionState_SessionCreate, void, NetTask*> created_;
};

class NetPCSessionStateJoin final : public NetSessionState_SessionJoin {
 public:
  explicit NetPCSessionStateJoin(NetPCSessionManager& manager);
  /// Enters the store lobby of the parameters.
  void Enter(uint16_t previous, uint16_t current) override;
  bool Cancel() override;

 private:
  void OnLobbyEntered(NetTask* task);

  NetPCSessionManager& pc_;
  Callback1P<NetPCSessionStateJoin, void, NetTask*> entered_;
};

class NetPCSessionState_LoadLevel final : public NetSessionState_LoadLevel {
 public:
  /// Session flags of the level load: started by the host (10), its lobby handled (13).
  static constexpr uint32_t kFlagLoadStarted = 10;
  static constexpr uint32_t kFlagLoadHandled = 13;

  explicit NetPCSessionState_LoadLevel(NetPCSessionManager& manager);
  void Enter(uint16_t previous, uint16_t current) override;
  /// Until the load is handled: the host marks it started and opens the lobby to late
  /// joiners when the session allows them; a client waits for the host's mark.
  void Update() override;
  bool IsHandled() const { return handled_; }

 private:
  /// The first call of a visit may hand a public match's load to a better connected
  /// station; later calls only mark it.
  void MarkLevelLoadStarted(bool mayHandOver);

  NetPCSessionManager& pc_;
  bool handled_ = false;
};

class NetPCSessionStateLeaving final : public NetSessionStateLeaving {
 public:
  explicit NetPCSessionStateLeaving(NetPCSessionManager& manager);

 protected:
  /// Leaves the store lobby, then Done.
  void OnNetworkStopped() override;

 private:
  void OnLobbyLeft(NetTask* task);

  NetPCSessionManager& pc_;
  Callback1P<NetPCSessionStateLeaving, void, NetTask*> left_;
};

}  // namespace zyn
