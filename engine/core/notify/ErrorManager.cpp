/*
 * Keeps errors in falling priority and puts one at a time before the user. Update polls the
 * owners, fills the empty current slot and passes a new choice to the notification manager. The
 * answer comes back through inputCallback_ to OnAnswer, which only marks the error; the next
 * Update resets it and empties the slot.
 */
#include "engine/core/notify/ErrorManager.h"

#include <cstring>

namespace zyn {
namespace {
ErrorManager* gErrorManager = nullptr;
}  // namespace

ErrorManager* ErrorManager::Create() {
  if (gErrorManager != nullptr) return nullptr;
  gErrorManager = new ErrorManager;
  return gErrorManager;
}

void ErrorManager::Destroy() {
  delete gErrorManager;
  gErrorManager = nullptr;
}

ErrorManager* GetErrorManager() { return gErrorManager; }

ErrorManager::ErrorManager() : inputCallback_(this, &ErrorManager::OnAnswer) {}

ErrorManager::~ErrorManager() {
  for (ErrorRecord* record : errors_) delete record;
}

int32_t ErrorManager::AddError(int8_t priority, CallbackBase1P<int, int>* stateSource,
                               CallbackBase2P<void, int, int>* answerSink, const char* text) {
  auto* record = new ErrorRecord{};
  record->id = nextId_++;
  record->priority = priority;
  record->state = kIdle;
  record->active = 1;
  // Copies at most 511 characters; the last byte stays zero from the record's initialisation and
  // ends the text.
  strncpy(record->text, text != nullptr ? text : "", kNotificationTextSize - 1);
  record->displayValue = 1;
  record->stateSource = stateSource;
  record->answerSink = answerSink;

  uint32_t at = errors_.Count();
  if (record->id != 0) {
    for (uint32_t index = 0; index < errors_.Count(); ++index) {
      // The strict comparison keeps equal priorities in order of arrival: a new 5 added to 5, 3
      // goes in at index 1.
      if (errors_[index]->priority < priority) {
        at = index;
        break;
      }
    }
  }
  errors_.Insert(errors_.begin() + at, &record, &record + 1);
  return record->id;
}

void ErrorManager::SetErrorState(int32_t id, int32_t state, int32_t displayValue) {
  for (ErrorRecord* record : errors_) {
    if (record->active != 0 && record->id == id) {
      record->state = state;
      record->displayValue = displayValue;
      return;
    }
  }
}

void ErrorManager::Update() {
  ErrorRecord* const before = current_;
  for (ErrorRecord* record : errors_) {
    if (record->active == 0) continue;
    // An answered error is polled too: its source is given -1 and must return -1 for the reset
    // below to happen.
    if (record->stateSource != nullptr) record->state = record->stateSource->Call(record->state);
    // The list is sorted, so the first positive state wins. A current error is not displaced by a
    // more important one.
    if (record->state > 0 && current_ == nullptr) current_ = record;
  }
  if (current_ == nullptr) return;
  if (current_->state == kAnswered) {
    current_->state = kIdle;
    current_->displayValue = 1;
    current_ = nullptr;
    // The slot stays empty until the next Update, which makes the next choice.
    return;
  }
  // Only a newly chosen error goes further, so it is queued once and not every frame.
  if (current_ == before) return;

  NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
  if (notifications == nullptr) return;
  if (current_->state == kShowMessage) {
    current_->notificationId = notifications->AddMessage(0, &inputCallback_, current_->displayValue, current_->text);
  } else if (current_->state == kShowPrompt) {
    current_->notificationId =
        notifications->AddPrompt(0, &inputCallback_, current_->displayValue, current_->text, 0);
  }
}

// The sink is told 1 whatever the answer was. current_ stays set here, so no other error can take
// the slot before Update has seen kAnswered.
void ErrorManager::OnAnswer(int, int user) {
  if (current_ == nullptr) return;
  current_->state = kAnswered;
  if (current_->answerSink != nullptr) current_->answerSink->Call(1, user);
}

}  // namespace zyn
