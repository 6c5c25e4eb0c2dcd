#pragma once
// The queue of on-screen notifications (messages and prompts). A waiting notification
// takes over input action type 17; the user's answer is stored on it, and after a
// 0.25-second lockout it is handed to the notification's callback. The game's display
// manager (Flash UI) derives from this base and draws the notifications.
//
//   zyn::NotificationDisplayManagerBase notifications;          // the single instance
//   notifications.BindInput();                                  // input arrives at OnInput
//   int id = notifications.AddPrompt(0, &onAnswer, 1, "Quit?", 0);
//   ... notifications.OnInput(answer, user);                    // accepted, lockout starts
//   ... notifications.Update();                                 // per frame: delivers, clears
//
// The first queued notification becomes current when there is none. Main thread only.

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "engine/core/containers/Array.h"

namespace zyn {

/// The input action type a waiting notification takes over.
constexpr int32_t kNotificationActionType = 17;
/// Seconds after an accepted notification during which input is ignored.
constexpr float kNotificationLockoutSeconds = 0.25f;
/// Characters a notification or error text holds, with its terminator.
constexpr uint32_t kNotificationTextSize = 512;
/// The sound a message plays as it is queued.
constexpr int32_t kNotificationSound = 17;
constexpr int32_t kNoNotificationSound = -1;

/// The callback of a notification: (answer, user).
using NotificationCallback = CallbackBase2P<void, int, int>;

struct NotificationRecord {
  enum Kind : int32_t { kMessage = 1, kPrompt = 2, kPromptWithValue = 3 };

  int32_t user = 0;  // the pad it is for, or who answered it
  int32_t kind = kMessage;
  int32_t id = 0;
  int32_t style = 1;
  int32_t answer = -1;
  NotificationCallback* callback = nullptr;
  uint8_t accepted = 0;
  char text[kNotificationTextSize] = {};
  int32_t words[3] = {-1, -1, -1};
  int32_t inputActionType = kNotificationActionType;
  int32_t savedInputState = 0;
  int32_t extraValue = 0;
  /// The sound it plays while it waits and shows; kNoNotificationSound for none.
  int32_t soundId = kNoNotificationSound;
};

class NotificationDisplayManagerBase {
 public:
  /// Becomes the single instance when there is none.
  NotificationDisplayManagerBase();
  /// Clear(true), then frees the queue.
  virtual ~NotificationDisplayManagerBase();
  NotificationDisplayManagerBase(const NotificationDisplayManagerBase&) = delete;
  NotificationDisplayManagerBase& operator=(const NotificationDisplayManagerBase&) = delete;

  /// Per frame: runs the lockout down; delivers and clears an accepted notification.
  virtual void Update();
  /// Accepts the current notification: gives input action type 17 back and starts the
  /// lockout; false when there is nothing to accept.
  virtual bool Accept();
  /// Deletes the current notification; with all, every queued one too.
  virtual void Clear(bool all);
  /// Deletes the current and queued notifications with that id (and user, when user is
  /// 0 or more); true when the current one was among them.
  virtual bool Remove(int32_t id, int32_t user);
  /// Sends input to OnInput.
  virtual void BindInput();
  /// Stores the answer on the current notification and accepts it; ignored in the lockout.
  virtual void OnInput(int answer, int user);
  /// Hands the current notification's answer to its callback; ignored in the lockout.
  virtual void Deliver();
  /// Called by Update before delivery.
  virtual void OnDismiss() {}

  /// Advances the id counter and appends a copy of the record (with the record's id).
  int32_t AddNotification(const NotificationRecord& record);
  /// Queues a message and plays the notification sound; returns its id (the first is 1).
  int32_t AddMessage(int32_t user, NotificationCallback* callback, int32_t style, const char* text);
  /// Queues a copy of a shown notification again under its own id and starts its sound
  /// again; returns the id.
  int32_t Requeue(const NotificationRecord& record);
  /// Queues a prompt (kind 3 with a non-zero extra value); returns its id.
  int32_t AddPrompt(int32_t user, NotificationCallback* callback, int32_t style, const char* text,
                    int32_t extraValue);

  /// Replaces the text of the notification with the id, shown or waiting; false when there
  /// is none.
  bool ReplaceText(int32_t id, const char* text);

  /// The notification being shown, or null.
  const NotificationRecord* Current() const { return current_; }
  /// Notifications waiting behind the current one.
  uint32_t QueuedCount() const { return queue_.Count(); }
  /// Seconds left of the lockout.
  float Lockout() const { return lockout_; }
  /// The callback input arrives through once bound.
  Callback2P<NotificationDisplayManagerBase, void, int, int>& InputCallback() { return inputCallback_; }

 protected:
  Callback2P<NotificationDisplayManagerBase, void, int, int> inputCallback_;
  Array<NotificationRecord*> queue_;
  NotificationRecord* current_ = nullptr;
  float lockout_ = 0.0f;
  uint8_t drawBytes_[2] = {255, 255};
  uint8_t enabled_ = 1;
  int32_t idCounter_ = 0;

  /// Makes the first queued notification current when there is none; a display that
  /// chooses by game state itself overrides it to leave the queue alone.
  virtual void PromoteNext();

 private:
  int32_t Append(const NotificationRecord& record);
};

/// The single notification manager, or null.
NotificationDisplayManagerBase* GetNotificationDisplayManager();

}  // namespace zyn
