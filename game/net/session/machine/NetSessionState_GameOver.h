#pragma once
// Session state 11: the match is over; the screen fades out and the station leaves for the
// wait-for-game screen, then reports the step.

#include <cstdint>
#include <memory>

#include "game/net/objects/MPGameOverSequence.h"
#include "game/net/session/NetSessionStateBase.h"

namespace zyn {

class NetSessionManager;

/// The game-over sequence's actions over the screen fade and the session.
class ConcreteController final : public MPGameActionController {
 public:
  /// The screen-fade channel of the game over, its target and its length in frames.
  static constexpr int kFadeChannel = 10;
  static constexpr float kFadeTarget = 100.0f;
  static constexpr int32_t kFadeFrames = 90;

  ConcreteController(NetSessionManager& manager, MPGameOverSequence*& sequence)
      : manager_(manager), sequence_(sequence) {}
  /// Starts the fade unless the channel is still moving.
  void StartFadeOut() override;
  /// Once the channel rests, the sequence proceeds.
  void UpdateFadeOut() override;
  /// The top-level state machine waits for the next game; the step is reported.
  void Quit() override;

 private:
  NetSessionManager& manager_;
  MPGameOverSequence*& sequence_;
};

class NetSessionState_GameOver final : public NetSessionStateBase {
 public:
  explicit NetSessionState_GameOver(NetSessionManager& manager) : NetSessionStateBase("Game Over"), manager_(manager) {}
  void Enter(uint16_t previous, uint16_t current) override;
  void Update() override;
  bool Exit(uint16_t current, uint16_t next) override;
  const MPGameOverSequence* Sequence() const { return sequence_.get(); }

 private:
  NetSessionManager& manager_;
  std::unique_ptr<MPGameOverSequence> sequence_;
  MPGameOverSequence* current_ = nullptr;
};

}  // namespace zyn
