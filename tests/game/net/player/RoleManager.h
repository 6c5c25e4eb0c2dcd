#pragma once
// A network manager whose session has the role the test gives (host unless told) and the
// game mode and session state it sets, with a debugger of its own for the debug views, in
// force for the test's length.

#include <cstdint>

#include "game/net/objects/NetDebugger.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/objects/builtin/Session.h"

namespace test {

/// A session manager in the state the test sets.
class StateSessions final : public zyn::NetSessionManagerBase {
 public:
  uint16_t GetCurrentStateId() const override { return state; }
  uint16_t state = kStateNone;
};

class RoleManager final : public zyn::NetManagerBase {
 public:
  RoleManager() : previous_(GetInstance()) {
    SetSessionManager(sessions_ = new StateSessions);
    SetInstance(this);
  }
  ~RoleManager() override { SetInstance(previous_); }
  RoleManager(const RoleManager&) = delete;
  RoleManager& operator=(const RoleManager&) = delete;
  void OnConnectionLost(uint32_t /*kind*/) override {}
  zyn::NetDebugger* GetNetDebugger() override { return &debugger; }
  void SetGameMode(uint32_t mode) { GetSessionManager()->GetSessionParams().gameMode = mode; }
  void SetSessionState(uint16_t state) { sessions_->state = state; }
  bool host = true;
  zyn::NetDebugger debugger;

 protected:
  bool IsComLayerActive() const override { return true; }
  uint32_t GetLocalRole() const override {
    return host ? Corvane::Session::kRoleMaster : Corvane::Session::kRoleDuplica;
  }

 private:
  zyn::NetManagerBase* previous_;
  StateSessions* sessions_ = nullptr;
};

}  // namespace test
