#include "engine/cinematic/MovieSkip.h"

namespace zyn {

void MovieSkip::SetSkipPrompt(bool shown, MovieSkipPrompts& prompts) {
  if (skipPromptShown_ == shown) return;
  skipPromptShown_ = shown;
  prompts.ShowSkipPrompt(shown);
}

void MovieSkip::SetLoadingPrompt(bool shown, MovieSkipPrompts& prompts) {
  if (loadingPromptShown_ == shown) return;
  loadingPromptShown_ = shown;
  prompts.ShowLoadingPrompt(shown);
}

void MovieSkip::Update(const MovieSkipInput& input, float frameMs, bool skippable, bool streamingIdle,
                       MovieSkipPrompts& prompts) {
  if (timerRunning_) timer_ += frameMs / 1000.0f;
  if (lockout_) {
    if (timer_ > kLockoutSeconds) {
      timer_ = 0.0f;
      lockout_ = false;
      timerRunning_ = false;
    }
    return;
  }
  if (skipConfirmed_) {
    if (timer_ > kStopSeconds) stopRequested_ = true;
    return;
  }
  if (input.any) {
    if (!skippable || !streamingIdle) {
      Restart();
      SetSkipPrompt(false, prompts);
      SetLoadingPrompt(true, prompts);
    } else if (!skipPromptShown_) {
      Restart();
      SetSkipPrompt(true, prompts);
      SetLoadingPrompt(false, prompts);
    } else if (input.skip && timer_ > kConfirmSeconds) {
      prompts.StartSkipFade();
      skipConfirmed_ = true;
      Restart();
      SetSkipPrompt(false, prompts);
      SetLoadingPrompt(false, prompts);
    }
    return;
  }
  if (timer_ > kPromptSeconds) {
    timerRunning_ = false;
    timer_ = 0.0f;
    SetSkipPrompt(false, prompts);
    SetLoadingPrompt(false, prompts);
  }
}

}  // namespace zyn
