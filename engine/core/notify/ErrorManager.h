#pragma once
// The queue of user-facing errors by priority. Every frame each error's owner may change
// its state; the most important error with a positive state is shown as a message
// (state 2) or a prompt (state 3) through the notification display manager, and the
// user's answer goes back to the owner.
//
//   zyn::ErrorManager::Create();
//   int id = zyn::GetErrorManager()->AddError(5, nullptr, &onAnswer, "Storage full");
//   zyn::GetErrorManager()->SetErrorState(id, 3, 1);   // show as a prompt
//   per frame: zyn::GetErrorManager()->Update();
//
// States: 0 idle, 2 message, 3 prompt, -1 answered (back to 0 at the next Update); other
// positive values make the error current without showing anything. Records are never
// freed: an answered error can be shown again. Main thread only.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/containers/Array.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"

namespace zyn {

struct ErrorRecord {
  int32_t id;
  int32_t notificationId;
  int8_t priority;
  int32_t state;
  uint8_t active;
  char text[kNotificationTextSize];
  int32_t displayValue;
  CallbackBase1P<int, int>* stateSource;      // given the state each frame, returns the new one
  CallbackBase2P<void, int, int>* answerSink; // told (1, user) when the user answers
};

class ErrorManager {
 public:
  enum State : int32_t { kIdle = 0, kShowMessage = 2, kShowPrompt = 3, kAnswered = -1 };

  /// Creates the manager unless it exists; returns it, or null when it existed.
  static ErrorManager* Create();
  /// Destroys the manager (tests and exit).
  static void Destroy();

  /// Queues an error in front of the first one of lower priority; returns its id.
  int32_t AddError(int8_t priority, CallbackBase1P<int, int>* stateSource, CallbackBase2P<void, int, int>* answerSink,
                   const char* text);
  /// Sets state and display value of the active error with that id; others are ignored.
  void SetErrorState(int32_t id, int32_t state, int32_t displayValue);
  /// Once per frame: asks the owners, picks the current error and shows it.
  void Update();
  /// The answer handler bound in the input callback.
  void OnAnswer(int answer, int user);

  /// The errors, highest priority first.
  const Array<ErrorRecord*>& Errors() const { return errors_; }
  /// The error being shown, or null.
  const ErrorRecord* Current() const { return current_; }

 private:
  ErrorManager();
  ~ErrorManager();

  Array<ErrorRecord*> errors_;
  int32_t nextId_ = 0;
  ErrorRecord* current_ = nullptr;
  Callback2P<ErrorManager, void, int, int> inputCallback_;
};

/// The error manager, or null before Create.
ErrorManager* GetErrorManager();

}  // namespace zyn
