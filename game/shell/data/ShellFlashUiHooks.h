#pragma once
// What the shell answers the Flash UI: the pause manager's pause and holds, the game flow's
// pause and frame step, full-screen movies and cinematics, the input layer's mode, suspend
// flag, cursor, sticks and devices. Menus, menu states, their string table and block flags,
// key names and the screen stay the least answers until their layers answer them.
//
//   zyn::FlashUiHooksSlot().Install(hooks);   // a ShellFlashUiHooks, or one derived from it

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/flash/LeastFlashUiHooks.h"

namespace zyn {

class ShellFlashUiHooks : public LeastFlashUiHooks {
 public:
  /// Input codes of the sticks the movies read, and the player axes they are.
  static constexpr int32_t kFirstStickCode = 269;
  static constexpr int32_t kStickCodeCount = 4;

  ShellFlashUiHooks();

  bool IsPauseActive() override;
  bool IsPauseHeld() override;
  void AddPauseHold() override;
  void RemovePauseHold() override;
  bool IsGamePaused() override;
  float GameFrameUnits() override;
  bool FullScreenUiActive() override;
  bool InMainMenuState() override;
  int32_t CurrentMenuStateId() override;
  int32_t FindMenuStateId(const char* name) override;
  /// The tutorial skills screen shows the skill at the pair the panel chose.
  void SetSkillSelection(int32_t first, int32_t second) override;
  /// The menu states let go of a movie being destroyed.
  void ForgetMovie(IScaleformMovieInstance* instance) override;
  bool MouseKeyboardActive() override;
  bool InputSuspended() override;
  void CursorPosition(float* u, float* v) override;
  float InputValue(int32_t slot, int32_t input) override;
  bool InputDevicePresent(int32_t slot) override;

 private:
  // The Flash UI's own reason for its pause hold.
  CallbackStatic1P<void, unsigned int> holdReason_;
};

}  // namespace zyn
