/*
 * Carries notifications from a queue through one current slot to their callbacks. The Add
 * functions fill a record and Append stores a heap copy, takes over the input action and promotes
 * the front record if the slot is empty. OnInput stores the answer and Accept starts the lockout;
 * Update runs it down, delivers the answer and clears the slot, which promotes the next record.
 * The queue and the slot own their records, and a record is in one of them at a time.
 */
#include "engine/core/notify/NotificationDisplayManagerBase.h"

#include <cstring>

#include "engine/core/notify/NotificationHost.h"

namespace zyn {
namespace {

NotificationDisplayManagerBase* gNotificationManager = nullptr;
int32_t ActionState(int32_t type) { return GetNotificationHost().GetActionState(type); }

void SetActionState(int32_t type, int32_t state) { GetNotificationHost().SetActionState(type, state); }

void CopyText(char* out, const char* text) {
  strncpy(out, text != nullptr ? text : "", kNotificationTextSize - 1);
  // strncpy writes no terminator when the text fills the limit, so the last byte is set here.
  out[kNotificationTextSize - 1] = '\0';
}

}  // namespace

NotificationDisplayManagerBase* GetNotificationDisplayManager() { return gNotificationManager; }

NotificationDisplayManagerBase::NotificationDisplayManagerBase() {
  // A second instance leaves the registered one in place, and the destructor unregisters only
  // itself.
  if (gNotificationManager == nullptr) gNotificationManager = this;
}

NotificationDisplayManagerBase::~NotificationDisplayManagerBase() {
  NotificationDisplayManagerBase::Clear(true);
  if (gNotificationManager == this) gNotificationManager = nullptr;
}

int32_t NotificationDisplayManagerBase::Append(const NotificationRecord& record) {
  auto* copy = new NotificationRecord(record);
  // Read before the next line overwrites it, because Accept writes this value back.
  copy->savedInputState = ActionState(kNotificationActionType);
  SetActionState(kNotificationActionType, -1);  // taken over while the notification waits
  queue_.PushBack(copy);
  if (current_ == nullptr) PromoteNext();
  return copy->id;
}

void NotificationDisplayManagerBase::PromoteNext() {
  if (current_ != nullptr || queue_.IsEmpty()) return;
  current_ = queue_[0];
  // The pointer has moved to current_, so the entry is erased without deleting the record.
  queue_.EraseAt(0);
}

int32_t NotificationDisplayManagerBase::AddNotification(const NotificationRecord& record) {
  ++idCounter_;
  return Append(record);
}

int32_t NotificationDisplayManagerBase::AddMessage(int32_t user, NotificationCallback* callback, int32_t style,
                                                   const char* text) {
  NotificationRecord record;
  record.id = ++idCounter_;
  record.user = user;
  record.kind = NotificationRecord::kMessage;
  record.style = style != 0 ? style : 1;
  record.callback = callback;
  record.soundId = kNotificationSound;
  CopyText(record.text, text);
  const int32_t id = Append(record);
  // The sound is started under the notification's id, which is how Accept stops it.
  GetNotificationHost().PlayNotificationSound(id, record.soundId);
  return id;
}

// Goes around Append: the input state saved in the record is kept, the action is not taken over
// again, and the copy waits in the queue even when nothing is current, until the next promotion.
int32_t NotificationDisplayManagerBase::Requeue(const NotificationRecord& record) {
  queue_.PushBack(new NotificationRecord(record));
  if (record.soundId != kNoNotificationSound) GetNotificationHost().PlayNotificationSound(record.id, record.soundId);
  return record.id;
}

int32_t NotificationDisplayManagerBase::AddPrompt(int32_t user, NotificationCallback* callback, int32_t style,
                                                  const char* text, int32_t extraValue) {
  NotificationRecord record;
  record.id = ++idCounter_;
  record.user = user;
  record.kind = extraValue != 0 ? NotificationRecord::kPromptWithValue : NotificationRecord::kPrompt;
  record.extraValue = extraValue;
  record.style = style != 0 ? style : 1;
  record.callback = callback;
  CopyText(record.text, text);
  return Append(record);
}

void NotificationDisplayManagerBase::Update() {
  if (enabled_ == 0) return;
  if (lockout_ > 0.0f) {
    const uint32_t milliseconds = GetNotificationHost().FrameMilliseconds();
    lockout_ -= static_cast<float>(milliseconds) * 0.001f;
    // Clamping to exactly zero is what makes the equality test below work. At 16 ms a frame, 0.25
    // seconds run out in the 16th update.
    if (lockout_ < 0.0f) lockout_ = 0.0f;
  }
  if (current_ != nullptr && current_->accepted != 0 && lockout_ == 0.0f) {
    OnDismiss();
    // Must come before Clear, which deletes the record holding the answer and the callback
    // pointer.
    Deliver();
    Clear(false);
  }
}

bool NotificationDisplayManagerBase::Accept() {
  if (current_ == nullptr || current_->accepted != 0) return false;
  // In this case the state in force now replaces the one saved at queueing, so the write below
  // keeps it instead of restoring the older value.
  if (GetNotificationHost().LastChangeWithoutTakeover()) {
    current_->savedInputState = ActionState(kNotificationActionType);
  }
  SetActionState(kNotificationActionType, current_->savedInputState);
  GetNotificationHost().StopNotificationSound(current_->id);
  // Only marks the record; the callback runs from Update once the lockout is over.
  current_->accepted = 1;
  lockout_ = kNotificationLockoutSeconds;
  return true;
}

void NotificationDisplayManagerBase::Clear(bool all) {
  delete current_;
  // Must be null before PromoteNext, which does nothing while a notification is current.
  current_ = nullptr;
  if (all) {
    for (NotificationRecord* record : queue_) delete record;
    queue_.Clear();
  }
  PromoteNext();
}

// A negative user matches any user. The queue is purged before the current notification, because
// Clear(false) promotes the front record and could otherwise make a matching one current.
bool NotificationDisplayManagerBase::Remove(int32_t id, int32_t user) {
  auto matches = [id, user](const NotificationRecord* record) {
    return record->id == id && (user < 0 || record->user == user);
  };
  for (uint32_t index = 0; index < queue_.Count();) {
    if (matches(queue_[index])) {
      delete queue_[index];
      // Erasing shifts the later entries down, so the index advances only when nothing was
      // removed.
      queue_.EraseAt(index);
    } else {
      ++index;
    }
  }
  const bool wasCurrent = current_ != nullptr && matches(current_);
  if (wasCurrent) Clear(false);
  return wasCurrent;
}

bool NotificationDisplayManagerBase::ReplaceText(int32_t id, const char* text) {
  // The current notification is tried first; the loop then stops at the first queued match.
  NotificationRecord* found = current_ != nullptr && current_->id == id ? current_ : nullptr;
  for (uint32_t index = 0; found == nullptr && index < queue_.Count(); ++index) {
    if (queue_[index]->id == id) found = queue_[index];
  }
  if (found == nullptr) return false;
  CopyText(found->text, text);
  return true;
}

void NotificationDisplayManagerBase::BindInput() { inputCallback_.Bind(this, &NotificationDisplayManagerBase::OnInput); }

void NotificationDisplayManagerBase::OnInput(int answer, int user) {
  if (lockout_ > 0.0f || current_ == nullptr) return;
  current_->answer = answer;
  // Replaces the user the notification was meant for with the one who answered, and Deliver passes
  // that on.
  current_->user = user;
  Accept();
}

void NotificationDisplayManagerBase::Deliver() {
  // A notification without a callback is allowed; Update still clears it and its answer is
  // dropped.
  if (lockout_ > 0.0f || current_ == nullptr || current_->callback == nullptr) return;
  current_->callback->Call(current_->answer, current_->user);
}

}  // namespace zyn
