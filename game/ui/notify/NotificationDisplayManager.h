#pragma once
// The notification display: shows the queued messages and prompts of the notification base
// as a modal Flash dialog, one at a time, choosing the first queued notification that may
// appear in the current top-level game state. An urgent notification (flag 0x10) replaces a
// shown one that is not urgent, which goes back to the end of the queue. The user's answer
// fades the dialog out for 0.25 s and then reaches the notification's callback; while a
// dialog that holds input is up only input actions 1, 5 and 17 reach the game.
//
//   CreateNotificationDisplayManager(host);          // game initialisation, once
//   GetNotificationDisplayManager()->AddPrompt(0, &onAnswer, kNotifyAnyState, text, 0);
//   per frame: GetNotificationDisplayManager()->Update();
//   dialog movie: AnswerNotificationDialog(answer, user)   // through the published target
//
// Main thread only.

#include <cstdint>
#include <string>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "game/ui/notify/NotificationDialogHost.h"

namespace zyn {

class IScaleformMovieInstance;

/// Notification flags: where a notification may show, and how it treats input and others.
constexpr int32_t kNotifyAnyState = 0x1;
constexpr int32_t kNotifyMainMenu = 0x2;
constexpr int32_t kNotifyPlayGame = 0x4;
constexpr int32_t kNotifyKeepsInput = 0x8;
constexpr int32_t kNotifyUrgent = 0x10;

/// The movie id of the notification dialog.
constexpr int32_t kNotificationDialogMovie = 9;
/// No modal dialog is up.
constexpr int32_t kNoModalDialog = -1;

class NotificationDisplayManager final : public NotificationDisplayManagerBase {
 public:
  /// Input actions a dialog that holds input still lets through.
  static constexpr int32_t kPassingActions[] = {1, 5, 17};
  /// The dialog's fade-out, in seconds, as the movie is told it.
  static constexpr double kFadeOutSeconds = 0.25;

  explicit NotificationDisplayManager(NotificationDialogHost& host);
  ~NotificationDisplayManager() override;

  void Update() override;
  /// Starts the fade-out of the current notification and tells the dialog.
  bool Accept() override;
  /// The base's removals; the dialog closes when the current notification went.
  void Clear(bool all) override;
  bool Remove(int32_t id, int32_t user) override;
  /// Tells the dialog's listeners, gives the mouse back after a prompt, then the callback.
  void Deliver() override;
  /// Closes the dialog before delivery.
  void OnDismiss() override { CloseDialog(); }

  /// Releases the dialog movie; no modal dialog is up.
  void CloseDialog();
  /// Replaces the text of the notification (id, user; user -1 any); a shown one is redrawn.
  void SetText(const char* text, int32_t id, int32_t user);
  /// The input veto: true lets the input action through.
  bool AllowsInputAction(int32_t action) const;
  bool IsVetoRegistered() const { return vetoRegistered_; }

 protected:
  /// Update chooses what shows; queueing never does.
  void PromoteNext() override {}

 private:
  static bool MayShow(const NotificationRecord& record, NotificationScreen screen);
  void Show(NotificationRecord* record);
  struct DialogTexts {
    std::string title, first, second;
  };
  /// (buttons, title, text, first button, second button, extra), their texts kept in
  /// `texts`: how many are used.
  uint32_t DialogArguments(const NotificationRecord& record, DialogTexts& texts, flashkit::Value (&args)[6]) const;

  NotificationDialogHost& host_;
  bool vetoRegistered_ = false;
  bool dialogOpen_ = false;
  int32_t savedMouseMode_ = 0;
};

/// Creates the display manager when none exists and makes it the one in force; false when
/// another notification manager already is.
bool CreateNotificationDisplayManager(NotificationDialogHost& host);
bool HasNotificationDisplayManager();
/// Notifications the dialog has shown since the program started.
uint64_t NotificationsShown();
/// The modal dialog id the dialog movie gave (-1 when none is up); the text chat reads it.
int32_t ModalDialogId();
/// The dialog movie's answer: reaches the published answer target (the display manager's
/// answer), nothing when none is published.
void AnswerNotificationDialog(int32_t answer, int32_t user);
/// Publishes the target of the dialog's answers (null: none).
void PublishDialogAnswerTarget(NotificationCallback* target);

/// The dialog movie's call name for its answer: (number answer, number user; user 0 when
/// left out).
constexpr const char* kDialogAnswerCall = "DialogAnswer";
/// The dialog movie's call handler: takes kDialogAnswerCall (0), leaves every other call to
/// the built-in calls (-1). An answer without a number is not taken.
int32_t HandleNotificationDialogCall(IScaleformMovieInstance* instance, const char* method,
                                     const flashkit::Value* args, uint32_t count, uint32_t value);

}  // namespace zyn
