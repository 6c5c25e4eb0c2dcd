/*
 * Keeps one shared record of the input mode. Each switch returns early when its mode is already
 * on, so calling it repeatedly raises promptRefresh just once.
 */
#include "game/shell/input/InputMode.h"

namespace zyn {

InputModeFlags& GetInputMode() {
  static InputModeFlags flags;
  return flags;
}

void SwitchToKeyboardMouseMode() {
  InputModeFlags& mode = GetInputMode();
  if (mode.keyboardMouse) return;
  mode.keyboardMouse = true;
  mode.pad = false;
  mode.promptRefresh = true;
}

void SwitchToPadMode() {
  InputModeFlags& mode = GetInputMode();
  if (mode.pad) return;
  mode.pad = true;
  mode.keyboardMouse = false;
  mode.promptRefresh = true;
}

}  // namespace zyn
