/*
 * Moves notification records from the base's queue into one modal dialog movie and carries the
 * answer back. Update picks a record and Show opens the movie, takes the mouse and registers the
 * input veto. The movie's answer comes in through HandleNotificationDialogCall and the published
 * target, Accept starts the fade, and Deliver waits for lockout_ to run out before it tells the
 * listeners and hands over to the base. The record in current_, the open movie and the modal
 * dialog id belong together, so the paths that drop the record also close the dialog.
 */
#include "game/ui/notify/NotificationDisplayManager.h"

#include <algorithm>
#include <cstring>

namespace zyn {
namespace {

NotificationDisplayManager* gDisplayManager = nullptr;
// Not owned. The destructor clears it when it points at the manager's own callback, so a late
// answer from the movie finds no target instead of a dead one.
NotificationCallback* gAnswerTarget = nullptr;
int32_t gModalDialogId = kNoModalDialog;
uint64_t gNotificationsShown = 0;

constexpr int32_t kNoText = -1;
constexpr uint32_t kDialogArgumentsWithoutExtra = 5;

int32_t ButtonCount(int32_t kind) {
  switch (kind) {
    case NotificationRecord::kMessage: return 1;
    case NotificationRecord::kPrompt:
    case NotificationRecord::kPromptWithValue: return 2;
    default: return 0;
  }
}

}  // namespace

NotificationDisplayManager::NotificationDisplayManager(NotificationDialogHost& host) : host_(host) {
  BindInput();
}

NotificationDisplayManager::~NotificationDisplayManager() {
  // The host was handed a reference to this object and must stop asking it before it goes.
  if (vetoRegistered_) host_.UnregisterInputVeto(*this);
  if (gAnswerTarget == &inputCallback_) gAnswerTarget = nullptr;
  if (gDisplayManager == this) gDisplayManager = nullptr;
  // The base's destructor clears the records without calling back into this class.
  CloseDialog();
}

// One matching flag is enough, and a record with none of the three place flags never shows. Style
// 0x12, urgent plus main menu, shows in the main menu only: urgency does not widen where it may
// appear.
bool NotificationDisplayManager::MayShow(const NotificationRecord& record, NotificationScreen screen) {
  return (record.style & kNotifyAnyState) != 0 ||
         ((record.style & kNotifyMainMenu) != 0 && screen == NotificationScreen::kMainMenu) ||
         ((record.style & kNotifyPlayGame) != 0 && screen == NotificationScreen::kPlayGame);
}

void NotificationDisplayManager::Update() {
  NotificationDisplayManagerBase::Update();
  if (enabled_ == 0) return;
  const NotificationScreen screen = host_.TopLevelState();
  // An urgent notification is never replaced, not even by another urgent one.
  const bool currentHolds = current_ != nullptr && (current_->style & kNotifyUrgent) != 0;
  if (!currentHolds && !queue_.IsEmpty() && lockout_ == 0.0f) {
    for (uint32_t index = 0; index < queue_.Count(); ++index) {
      NotificationRecord* record = queue_[index];
      // While something is shown only urgent records count. With a normal one queued ahead of an
      // urgent one, the urgent one is taken and the normal one keeps its place.
      if (current_ != nullptr && (record->style & kNotifyUrgent) == 0) continue;
      if (!MayShow(*record, screen)) continue;
      // The record leaves the queue before Show makes it current_, so it has one owner. The loop
      // must stop after this, as the indices have shifted.
      queue_.EraseAt(index);
      Show(record);
      break;
    }
  }
  // The veto is dropped here and not at delivery, so it stays registered when the next
  // notification follows in the same update.
  if (current_ == nullptr && vetoRegistered_) {
    host_.UnregisterInputVeto(*this);
    vetoRegistered_ = false;
  }
}

// The caller supplies texts, so the strings set in args last until the movie has been called.
uint32_t NotificationDisplayManager::DialogArguments(const NotificationRecord& record, DialogTexts& texts,
                                                     flashkit::Value (&args)[6]) const {
  // Localized texts may share one buffer: each is copied before the next is asked for.
  const int32_t buttons = ButtonCount(record.kind);
  const int32_t titleId = record.words[0], firstId = record.words[1], secondId = record.words[2];
  texts = DialogTexts{};
  // Generic texts go in first and a given id overrides them. A prompt with words -1, 12, -1 gets
  // an empty title, text 12 on the first button and the generic text on the second.
  if (buttons == 1) texts.first = host_.MessageButtonText();
  if (buttons == 2) {
    texts.first = host_.PromptButtonText(0);
    texts.second = host_.PromptButtonText(1);
  }
  if (firstId != kNoText) texts.first = host_.LocalizeText(firstId);
  if (secondId != kNoText) texts.second = host_.LocalizeText(secondId);
  if (titleId != kNoText) texts.title = host_.LocalizeText(titleId);
  args[0].SetNumber(buttons);
  args[1].SetString(texts.title.c_str());
  args[2].SetString(record.text);
  args[3].SetString(texts.first.c_str());
  args[4].SetString(texts.second.c_str());
  if (record.kind != NotificationRecord::kPromptWithValue) return kDialogArgumentsWithoutExtra;
  args[5].SetNumber(record.extraValue);
  return kDialogArgumentsWithoutExtra + 1;
}

// Takes over the record, which is deleted here later if an urgent one replaces it. Both branches
// close the old dialog, so the modal id starts from kNoModalDialog.
void NotificationDisplayManager::Show(NotificationRecord* record) {
  if (current_ != nullptr) {
    // The replaced notification waits again at the end, under its own id.
    Requeue(*current_);
    CloseDialog();
    delete current_;
    current_ = nullptr;
  } else {
    CloseDialog();
  }
  // Published on every show, because another part of the program may have published its own target
  // since.
  PublishDialogAnswerTarget(&inputCallback_);
  // On failure the record still becomes current, but the calls to the movie do nothing and
  // AllowsInputAction holds no input.
  dialogOpen_ = host_.OpenDialogMovie();

  DialogTexts texts;
  flashkit::Value args[6];
  const uint32_t count = DialogArguments(*record, texts, args);
  host_.InvokeDialog("_root.UIDisplayDialog", args, count);
  const flashkit::Value highlight(static_cast<double>(ButtonCount(record->kind)));
  host_.InvokeDialog("_root.UIHighlight", &highlight, 1);

  // Kind 0 has no buttons to press, so the mouse is left alone. For the others the mode must be
  // read before it is set to 0, because Deliver puts the saved one back.
  if (record->kind != 0) {
    savedMouseMode_ = host_.MouseCaptureMode();
    if (savedMouseMode_ != 0) host_.CentreCursor();
    host_.SetMouseCaptureMode(0, true);
  }
  flashkit::Value modal;
  if (host_.ReadDialogVariable("_global.modalDialogID", &modal) && modal.IsNumber())
    gModalDialogId = static_cast<int32_t>(modal.GetNumber());

  current_ = record;
  ++gNotificationsShown;
  if (!vetoRegistered_) {
    host_.RegisterInputVeto(*this);
    vetoRegistered_ = true;
  }
}

bool NotificationDisplayManager::Accept() {
  // No fade is sent when the base does not take the answer.
  if (!NotificationDisplayManagerBase::Accept()) return false;
  const flashkit::Value seconds(kFadeOutSeconds);
  host_.InvokeDialog("_root.UIFadeOut", &seconds, 1);
  return true;
}

void NotificationDisplayManager::Clear(bool all) {
  // Noted beforehand, since current_ may be gone once the base has run.
  const bool hadCurrent = current_ != nullptr;
  NotificationDisplayManagerBase::Clear(all);
  if (hadCurrent) CloseDialog();
}

bool NotificationDisplayManager::Remove(int32_t id, int32_t user) {
  const bool wasCurrent = NotificationDisplayManagerBase::Remove(id, user);
  // Removing a record that was only queued leaves the shown dialog up.
  if (wasCurrent) CloseDialog();
  return wasCurrent;
}

void NotificationDisplayManager::Deliver() {
  if (lockout_ > 0.0f || current_ == nullptr) return;
  // Reads the id, answer and user from current_, so it has to come before the base's delivery.
  host_.TellDialogListeners(current_->id, current_->answer, current_->user);
  // A mode requested during the hold wins over the saved one. With 1 saved and no request, 1 is
  // set again; if 2 was requested meanwhile, 2 stays.
  if (current_->kind != 0 && !host_.EndMouseCaptureHold()) host_.SetMouseCaptureMode(savedMouseMode_, false);
  NotificationDisplayManagerBase::Deliver();
}

void NotificationDisplayManager::CloseDialog() {
  // The flag lets this be called repeatedly while the movie is released once.
  if (dialogOpen_) host_.ReleaseDialogMovie();
  dialogOpen_ = false;
  gModalDialogId = kNoModalDialog;
}

void NotificationDisplayManager::SetText(const char* text, int32_t id, int32_t user) {
  auto matches = [id, user](const NotificationRecord* record) {
    return record->id == id && (user < 0 || record->user == user);
  };
  auto copy = [text](NotificationRecord* record) {
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand.
    // Longer text is cut, and null gives an empty text.
    strncpy(record->text, text != nullptr ? text : "", kNotificationTextSize - 1);
    record->text[kNotificationTextSize - 1] = '\0';
  };
  if (current_ != nullptr && matches(current_)) {
    copy(current_);
    DialogTexts texts;
    flashkit::Value args[6];
    DialogArguments(*current_, texts, args);
    // Sends the first five arguments even for a prompt with a value; the extra value is not sent
    // again.
    host_.InvokeDialog("_root.UIDisplayDialog", args, kDialogArgumentsWithoutExtra);
    return;
  }
  // Reached only when the shown notification does not match. Each queued match is changed, not
  // just the first, and the new text appears once it is shown.
  for (NotificationRecord* record : queue_)
    if (matches(record)) copy(record);
}

bool NotificationDisplayManager::AllowsInputAction(int32_t action) const {
  // A notification whose dialog movie could not open has no buttons to answer it: nothing is held.
  if (current_ == nullptr || !dialogOpen_ || (current_->style & kNotifyKeepsInput) != 0) return true;
  // With a dialog holding input, action 5 passes and action 6 is held back.
  return std::find(std::begin(kPassingActions), std::end(kPassingActions), action) != std::end(kPassingActions);
}

bool CreateNotificationDisplayManager(NotificationDialogHost& host) {
  if (gDisplayManager != nullptr || GetNotificationDisplayManager() != nullptr) return false;
  gDisplayManager = new NotificationDisplayManager(host);
  return true;
}

bool HasNotificationDisplayManager() { return gDisplayManager != nullptr; }

uint64_t NotificationsShown() { return gNotificationsShown; }

int32_t ModalDialogId() { return gModalDialogId; }

void PublishDialogAnswerTarget(NotificationCallback* target) { gAnswerTarget = target; }

void AnswerNotificationDialog(int32_t answer, int32_t user) {
  if (gAnswerTarget != nullptr) gAnswerTarget->Call(answer, user);
}

int32_t HandleNotificationDialogCall(IScaleformMovieInstance* /*instance*/, const char* method,
                                     const flashkit::Value* args, uint32_t count, uint32_t /*value*/) {
  constexpr int32_t kTaken = 0, kNotTaken = -1;
  if (method == nullptr || std::strcmp(method, kDialogAnswerCall) != 0) return kNotTaken;
  if (count < 1 || !args[0].IsNumber()) return kNotTaken;
  // A second argument that is missing or not a number means user 0, so a call with just the number
  // 1 is answer 1 from user 0.
  const int32_t user = count >= 2 && args[1].IsNumber() ? static_cast<int32_t>(args[1].GetNumber()) : 0;
  AnswerNotificationDialog(static_cast<int32_t>(args[0].GetNumber()), user);
  return kTaken;
}

}  // namespace zyn
