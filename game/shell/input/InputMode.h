#pragma once
// Whether the player last used keyboard and mouse or a pad. The keyboard and mouse
// switch to keyboard-and-mouse mode on their first activity, the pad to pad mode on
// any non-zero input; the combination device tells the UI and clears the refresh flag.

namespace zyn {

struct InputModeFlags {
  bool keyboardMouse = true;    ///< set at start
  bool pad = false;             ///< rumble reaches the pad only while set
  bool promptRefresh = false;   ///< the mode flipped and the UI has not been told yet
};

/// The one set of mode flags (main thread only).
InputModeFlags& GetInputMode();

/// Keyboard-and-mouse mode on, pad mode off, refresh pending (no change when already on).
void SwitchToKeyboardMouseMode();
/// Pad mode on, keyboard-and-mouse mode off, refresh pending (no change when already on).
void SwitchToPadMode();

}  // namespace zyn
