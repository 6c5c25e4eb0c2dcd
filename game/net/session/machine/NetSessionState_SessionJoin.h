#pragma once
// Session state 5: this station joins the session of the parameters' host. The network
// starts, the kit joins the host's session (25 s allowed), the host is asked for this
// station's player information, and once it exists the step is reported and the lobby
// follows. Any failure or a cancel leads to Leaving with the reason.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/NetSessionStateBase.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/session/machine/NetMatchServices.h"

namespace Corvane {
class CallContext;
}  // namespace Corvane

namespace zyn {

class BaseNetRMCContext;
class NetSessionManager;

class NetSessionState_SessionJoin : public NetSessionStateBase {
 public:
  /// The join's steps: the kit's join call out (1), player information asked for (2), done
  /// (4).
  static constexpr uint8_t kStepJoinCall = 1;
  static constexpr uint8_t kStepPlayerAsked = 2;
  static constexpr uint8_t kStepDone = 4;
  /// The events the join hears: player joined, host migration finished.
  static constexpr uint32_t kEventMask = 0x80001;
  /// The kit's join time-out while the join call runs: the host may be far, or busy loading.
  static constexpr uint32_t kJoinCallTimeoutMs = 25000;

  explicit NetSessionState_SessionJoin(NetSessionManager& manager, const char* name = "Joining Session");
  ~NetSessionState_SessionJoin() override;

  void Enter(uint16_t previous, uint16_t current) override;
  void Update() override;
  bool Cancel() override;
  bool Exit(uint16_t current, uint16_t next) override;
  uint32_t GetFailureReason() const override { return reason_; }

  /// The kit's join of the host's station URL; false when it could not start.
  virtual bool StartNetworkJoin();
  /// Reason 1 continues as the own player's arrival; any other ends the join with it.
  void FailJoin(uint32_t reason);
  /// The session plays with other content (reason 17 or 18): the player is asked whether to
  /// switch to it; yes (on the manager's own parameters) switches and joins, no leaves with
  /// reason 4. A quiet join, or one with nobody to ask, fails with the reason.
  void PromptForContent(uint32_t reason);
  uint8_t GetStep() const { return step_; }
  /// The shown content question's id, or NetMatchServices::kNotShown.
  int32_t GetPromptId() const { return prompt_; }

 protected:
  NetSessionManager& Manager() const { return manager_; }
  /// Starts the network layer when it is not running; false when it cannot.
  bool EnsureComLayer();
  void ResetVisit();
  bool cancelled_ = false;
  uint32_t reason_ = 0;
  uint8_t step_ = 0;

 private:
  void OnJoinCallDone();
  void OnOwnPlayerCreated();
  void OnEvent(dtp::SessionEvent event, void* data);
  void OnPlayerInfoReply(BaseNetRMCContext* call, uint16_t code);
  void ReleaseCall();
  void OnContentAnswer(bool yes);

  /// Hears the content question's answer for the state.
  class ContentAnswer final : public MatchQuestionListener {
   public:
    explicit ContentAnswer(NetSessionState_SessionJoin& join) : join_(join) {}
    void OnAnswered(bool yes) override { join_.OnContentAnswer(yes); }

   private:
    NetSessionState_SessionJoin& join_;
  };

  NetSessionManager& manager_;
  ContentAnswer contentAnswer_{*this};
  int32_t prompt_ = NetMatchServices::kNotShown;
  Corvane::CallContext* call_ = nullptr;
  Callback2P<NetSessionState_SessionJoin, void, dtp::SessionEvent, void*> events_;
  Callback2P<NetSessionState_SessionJoin, void, BaseNetRMCContext*, uint16_t> reply_;
};

}  // namespace zyn
