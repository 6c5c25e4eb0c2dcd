#pragma once
// Session state 15: the station leaves the session. A host first hands the session over or
// waits for the others to go; a client leaves at once. Once the network has stopped, the
// reason's message is shown (a failed join), and the station returns to Idle when the player
// closes it, or at once without one.
//
// Only None and Idle may follow it.

#include <array>
#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/net/session/SessionEvent.h"

namespace zyn {

class NetSessionManager;

class NetSessionStateLeaving : public NetSessionStateBase {
 public:
  /// The join-failure reasons that have a prepared message (0 to 22).
  static constexpr uint32_t kReasonCount = 23;
  static constexpr int32_t kNoMessage = -1;
  static constexpr uint32_t kDefaultLeaveMode = 3;
  /// The error queue's priority of the failure messages, and the shown state.
  static constexpr int8_t kMessagePriority = 1;
  static constexpr int32_t kErrorShownAsMessage = 2;
  /// The message shown when the session closes under the station.
  static constexpr const char* kSessionLostText = "Warning_Session_Lost";
  /// The online services' session id of no session.
  static constexpr const char* kNoSessionId = "00000000-0000-0000-0000-000000000000";

  explicit NetSessionStateLeaving(NetSessionManager& manager, const char* name = "Leaving Session");
  ~NetSessionStateLeaving() override;

  bool CanLeave(uint16_t next) override;
  void Enter(uint16_t previous, uint16_t current) override;
  void Update() override;
  bool Exit(uint16_t current, uint16_t next) override;
  uint32_t GetFailureReason() const override { return reason_; }

  /// The network's part of the leave: the session's objects go and the layer stops.
  void Finish();
  /// The leave is over: the message or Idle.
  void Done();
  void SetLeaveMode(uint32_t mode) { leaveMode_ = mode; }
  bool IsFinished() const { return finished_; }
  bool IsRetrying() const { return retry_; }
  /// The prepared message of the reason (kNoMessage when none).
  int32_t MessageOf(uint32_t reason) const { return reason < kReasonCount ? messages_[reason] : kNoMessage; }

 protected:
  NetSessionManager& Manager() const { return manager_; }
  /// The network layer has stopped.
  bool IsComLayerStopped() const;
  /// Once the network has stopped after the leave: Done (the store's form leaves its lobby
  /// first).
  virtual void OnNetworkStopped() { Done(); }
  bool IsDone() const { return done_; }

 private:
  void StartLeave();
  void OnMigrationFinished(dtp::SessionEvent event, void* data);
  void OnErrorClosed(int answer, int user);
  void PrepareMessages();

  NetSessionManager& manager_;
  bool finished_ = false;
  bool retry_ = false;
  bool done_ = false;
  bool stopHandled_ = false;
  Callback2P<NetSessionStateLeaving, void, int, int> errorResult_;
  uint32_t reason_ = 0;
  uint32_t leaveMode_ = kDefaultLeaveMode;
  Callback2P<NetSessionStateLeaving, void, dtp::SessionEvent, void*> migrationDone_;
  std::array<int32_t, kReasonCount> messages_;
};

}  // namespace zyn
