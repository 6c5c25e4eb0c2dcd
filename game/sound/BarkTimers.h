#pragma once
// Expiry timers of barks over the game clock (advanced only while the world plays) or the
// running clock (every frame), both in wrapping milliseconds from the sound layer's seam.
//
//   zyn::GameTimer timer = zyn::GameTimer::After(2.5f);   // game clock
//   if (!timer.Expired()) seconds = timer.RemainingMs() * 0.001f;

#include <cstdint>

#include "engine/sound/SoundGameServices.h"

namespace zyn {

class GameTimer {
 public:
  static constexpr uint32_t kNever = 0xFFFFFFFFu;

  GameTimer() = default;
  GameTimer(uint32_t expiry, bool gameClock) : expiry_(expiry), gameClock_(gameClock) {}
  /// A game-clock timer that expires `seconds` from now (truncated to milliseconds).
  static GameTimer After(float seconds) { return GameTimer(GetSoundGameServices().GameClockMs() + ToMs(seconds), true); }
  /// Seconds from data as milliseconds: negative or not a number 0, huge ones capped.
  static uint32_t ToMs(float seconds) {
    constexpr float kLongestMs = 4.0e9f;
    const float ms = seconds * 1000.0f;
    return ms > 0.0f ? static_cast<uint32_t>(ms < kLongestMs ? ms : kLongestMs) : 0;
  }

  /// The clock this timer reads.
  uint32_t GetTime() const {
    SoundGameServices& game = GetSoundGameServices();
    return gameClock_ ? game.GameClockMs() : game.RunningClockMs();
  }
  /// Expiry minus now, 0 once now has reached the expiry.
  uint32_t RemainingMs() const {
    const uint32_t now = GetTime();
    return now >= expiry_ ? 0 : expiry_ - now;
  }
  bool Expired() const { return RemainingMs() == 0; }
  uint32_t Expiry() const { return expiry_; }

 private:
  uint32_t expiry_ = kNever;
  bool gameClock_ = true;
};

/// The repeat timer that counts across every speaker.
class BarkTimer : public GameTimer {
 public:
  using GameTimer::GameTimer;
  BarkTimer(const GameTimer& timer) : GameTimer(timer) {}  // NOLINT: a bark timer is a game timer
};

}  // namespace zyn
