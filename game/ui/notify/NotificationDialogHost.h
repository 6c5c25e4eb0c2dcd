#pragma once
// What the notification dialog needs of the game around it: the top-level game state, the
// dialog movie (opened, called, read and released), the mouse-capture mode with its hold,
// the texts of the dialog, and the input layer that takes the dialog's input veto. The game
// shell installs the real one; tests install fakes.

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class NotificationDisplayManager;

/// The top-level game states the dialog tells apart.
enum class NotificationScreen : int32_t { kOther, kMainMenu, kPlayGame };

class NotificationDialogHost {
 public:
  virtual ~NotificationDialogHost() = default;

  virtual NotificationScreen TopLevelState() = 0;

  /// Opens the dialog movie (the menu manager's movie 9); false when it cannot be made.
  virtual bool OpenDialogMovie() = 0;
  /// Releases the dialog movie when one is open.
  virtual void ReleaseDialogMovie() = 0;
  /// Calls a function of the open dialog movie; nothing without one.
  virtual void InvokeDialog(const char* path, const flashkit::Value* args, uint32_t count) = 0;
  /// Reads a variable of the open dialog movie; false without one or without the variable.
  virtual bool ReadDialogVariable(const char* path, flashkit::Value* out) = 0;
  /// Tells the dialog movie's script listeners that a notification closed.
  virtual void TellDialogListeners(int32_t id, int32_t answer, int32_t user) = 0;

  /// The localized text of a text id; never null.
  virtual const char* LocalizeText(int32_t textId) = 0;
  /// The generic button texts when a notification names none: the single button of a
  /// message, and the two of a prompt.
  virtual const char* MessageButtonText() = 0;
  virtual const char* PromptButtonText(int32_t button) = 0;

  virtual int32_t MouseCaptureMode() = 0;
  /// Sets the mode; with hold, later requests are only recorded until the hold ends.
  virtual void SetMouseCaptureMode(int32_t mode, bool hold) = 0;
  /// Ends the hold; true when another mode was requested during it (and is now in force).
  virtual bool EndMouseCaptureHold() = 0;
  virtual void CentreCursor() = 0;

  /// Has the input layer ask the manager's veto before every input action, or stop asking.
  virtual void RegisterInputVeto(NotificationDisplayManager& manager) = 0;
  virtual void UnregisterInputVeto(NotificationDisplayManager& manager) = 0;
};

}  // namespace zyn
