#pragma once
// The two-press skip of a full-screen movie: for the first 2 s nothing skips; then any button
// shows the skip prompt, and the skip action at least 0.25 s later starts the fade and stops
// the movie 0.75 s after that. While the movie may not be skipped (or the world is still
// streaming in) a button only shows the loading prompt. Prompts hide after 2 s without input.
//
//   zyn::MovieSkip skip;                        // StartMovie resets it
//   skip.Update(input, frameMs, paused, skippable, streamingIdle, prompts);
//   if (skip.StopRequested()) close the movie;

#include <cstdint>

namespace zyn {

/// This update's buttons.
struct MovieSkipInput {
  bool skip = false;  ///< the skip action newly pressed
  bool any = false;   ///< any button newly pressed
  bool menu = false;  ///< the menu action newly pressed (the host tests when it counts)
};

/// Where the skip shows itself: the menu movie's two prompts and the screen fade.
class MovieSkipPrompts {
 public:
  virtual ~MovieSkipPrompts() = default;
  virtual void ShowSkipPrompt(bool shown) = 0;
  virtual void ShowLoadingPrompt(bool shown) = 0;
  /// Fades the screen out for the skip.
  virtual void StartSkipFade() = 0;
};

class MovieSkip {
 public:
  static constexpr float kLockoutSeconds = 2.0f;
  static constexpr float kPromptSeconds = 2.0f;
  static constexpr float kConfirmSeconds = 0.25f;
  static constexpr float kStopSeconds = 0.75f;

  /// One update (not while paused).
  void Update(const MovieSkipInput& input, float frameMs, bool skippable, bool streamingIdle,
              MovieSkipPrompts& prompts);
  bool StopRequested() const { return stopRequested_; }
  bool SkipConfirmed() const { return skipConfirmed_; }
  bool InLockout() const { return lockout_; }

 private:
  void SetSkipPrompt(bool shown, MovieSkipPrompts& prompts);
  void SetLoadingPrompt(bool shown, MovieSkipPrompts& prompts);
  void Restart() {
    timer_ = 0.0f;
    timerRunning_ = true;
  }

  float timer_ = 0.0f;
  bool timerRunning_ = true;
  bool lockout_ = true;
  bool skipConfirmed_ = false;
  bool skipPromptShown_ = false;
  bool loadingPromptShown_ = false;
  bool stopRequested_ = false;
};

}  // namespace zyn
