#pragma once
// What the input devices tell the UI and ask of it: mouse-button events for the Flash UI,
// the keyboard-or-pad prompt switch, and the localized names of mouse buttons. The UI
// installs the hooks; without them nothing is sent and mouse buttons have no names.

namespace zyn {

struct InputUiHooks {
  /// A mouse-button change for the Flash UI (button 0 left, 1 right).
  void (*mouseButton)(int button, bool down) = nullptr;
  /// The prompt mode changed: "_global.isPCMouseKeyboard" and "InputPromptRouter.UpdatePrompts".
  void (*updatePrompts)(bool keyboardMouse) = nullptr;
  /// Localized text of a string-table index (null when absent).
  const char* (*localizedText)(int index) = nullptr;
};

/// The installed hooks (all empty at start).
InputUiHooks& GetInputUiHooks();

}  // namespace zyn
