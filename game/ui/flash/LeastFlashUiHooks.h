/*
 * Holds no state: the overrides return a constant, hand an argument back or do nothing, so they
 * can be called in any order and no call changes what a later one answers. CursorPosition and
 * ButtonDisplayText are the two that write through the caller's pointers. A derived class that
 * overrides one half of a pair, such as AddPauseHold and IsPauseHeld, has to override the other
 * too, because nothing is remembered here.
 */
#pragma once
// The Flash UI's answers while nothing above it answers: no menus, no pause, a 720-line
// 16:9 screen, keys shown as "[?]". The shell's hooks derive from it and answer what the
// shell already knows.

#include <cstdint>
#include <cstdio>

#include "game/ui/flash/FlashUiHooks.h"

namespace zyn {

class LeastFlashUiHooks : public FlashUiHooks {
 public:
  static constexpr int32_t kNoMenuState = -1;
  static constexpr int32_t kScreenHeight = 720;
  static constexpr float kAspect = 16.0f / 9.0f;

  const ScaleformMovieDesc* FindMovieDefinitionByName(const char*) override { return nullptr; }
  void ForgetMovie(IScaleformMovieInstance*) override {}
  bool HasStringTable() override { return false; }
  // The caller's own pointer comes back, so the result lives no longer than the key, and a null
  // key gives null.
  const char* LocalizeString(const char* key) override { return key; }
  int32_t CurrentMenuStateId() override { return kNoMenuState; }
  // Gives the same -1 as CurrentMenuStateId for any name, so comparing the two answers proves
  // nothing until kNoMenuState has been ruled out.
  int32_t FindMenuStateId(const char*) override { return kNoMenuState; }
  bool InMainMenuState() override { return false; }
  void SetSkillSelection(int32_t, int32_t) override {}
  bool FullScreenUiActive() override { return false; }
  const ScaleformMovieDesc* RequestFontMovie(uint16_t) override { return nullptr; }
  const ScaleformFontConfiguration* FontConfiguration() override { return nullptr; }
  const ScaleformMovieDesc* FontMovieRecord() override { return nullptr; }
  void SetLevelLoadBlocked(bool) override {}
  void RequestStateTransition() override {}
  bool IsPauseActive() override { return false; }
  bool IsPauseHeld() override { return false; }
  void AddPauseHold() override {}
  void RemovePauseHold() override {}
  bool IsGamePaused() override { return false; }
  float GameFrameUnits() override { return 1.0f; }
  bool IsOnline() override { return false; }
  bool MouseKeyboardActive() override { return true; }
  bool TextPromptsEnabled() override { return true; }
  bool InputSuspended() override { return true; }
  void CursorPosition(float* u, float* v) override { *u = *v = 0.5f; }
  float InputValue(int32_t, int32_t) override { return 0.0f; }
  bool InputDevicePresent(int32_t) override { return false; }
  void SetSeizePromptFlag(bool) override {}
  // The text is 32 characters, so 33 bytes hold it whole; a smaller capacity cuts it inside the
  // markup but still terminates it, unless the capacity is 0.
  void ButtonDisplayText(int32_t, char* out, uint32_t capacity) override {
    std::snprintf(out, capacity, "<font color=\"#65202D\">[?]</font>");
  }
  int32_t BackBufferHeight() override { return kScreenHeight; }
  float DisplayAspectRatio() override { return kAspect; }
  FlashDisplayArea DisplayArea() override { return FlashDisplayArea{}; }
  void SetUiBand(const FlashUiBand&) override {}
  void SetColorCorrection(const char*, float, int32_t, int32_t) override {}
  void ReleaseColorCorrection(float, int32_t, int32_t) override {}
  void SetBlurVignette(float, float, float, float, int32_t, int32_t) override {}
  void ReleaseBlurVignette(float, int32_t, int32_t) override {}
  void ApplyGraphicsOverride(const char*, float, int32_t) override {}
};

}  // namespace zyn
