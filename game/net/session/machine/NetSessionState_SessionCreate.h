#pragma once
// Session state 4: this station creates a session and hosts it. The network starts, the kit
// session is made under the parameters' name, the session's objects are published, and the
// host asks itself for its player's information; once it has it, the step is reported and
// the lobby follows. Failure or cancelling returns to Idle; an unfinished creation is undone
// when the state is left.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/net/session/SessionEvent.h"

namespace zyn {

class NetSessionManager;

class NetSessionState_SessionCreate : public NetSessionStateBase {
 public:
  /// The creation's steps: network prepared (1 to 4), kit session made (5), own player asked
  /// for (7), done (9).
  static constexpr uint8_t kStepNetworkStarted = 2;
  static constexpr uint8_t kStepObjectsMade = 3;
  static constexpr uint8_t kStepPublished = 4;
  static constexpr uint8_t kStepSessionMade = 5;
  static constexpr uint8_t kStepOwnPlayerAsked = 7;
  static constexpr uint8_t kStepDone = 9;

  explicit NetSessionState_SessionCreate(NetSessionManager& manager, const char* name = "Creating Session");
  ~NetSessionState_SessionCreate() override;

  void Enter(uint16_t previous, uint16_t current) override;
  bool Cancel() override;
  bool Exit(uint16_t current, uint16_t next) override;
  uint8_t GetStep() const { return step_; }
  bool IsCancelled() const { return cancelled_; }

 protected:
  /// The network started, the kit session made and the session's objects published; false
  /// at the first that fails.
  bool PrepareNetwork();
  /// From the kit session on: the host's own player.
  void ContinueFromSession();
  void Fail();
  NetSessionManager& Manager() const { return manager_; }
  bool cancelled_ = false;

 private:
  void RequestOwnPlayer();
  void OnPlayerJoined(dtp::SessionEvent event, void* data);
  void Succeed();

  NetSessionManager& manager_;
  uint8_t step_ = 0;
  /// The kit session was made (and is closed again by an unfinished creation's exit).
  bool kitSession_ = false;
  uint32_t savedGameMode_ = 0;
  Callback2P<NetSessionState_SessionCreate, void, dtp::SessionEvent, void*> joined_;
};

}  // namespace zyn
