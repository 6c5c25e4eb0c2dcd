#pragma once
// Listeners that note the sends of one named event to an instance: their number parameters, or
// "name=text" of their text parameters in a shared log.

#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/instance/Instance.h"

namespace zyn::test {

/// The int parameters of the sends of one named event to an instance (-1 for none).
class EventNumbers final : public EventListener {
 public:
  EventNumbers(const char* name, const Instance& instance)
      : EventListener(name, &instance, nullptr, 0, 0, kRegistered | kImmediate) {}
  void HandleEvent(EventId, Msg* msg) override {
    const auto* value = msg != nullptr ? static_cast<const AGValue*>(msg->GetPayload()) : nullptr;
    numbers.push_back(value != nullptr ? value->AsInt() : -1);
  }
  std::vector<int32_t> numbers;
};

/// The text parameters of the sends of one named event to an instance.
class EventTexts final : public EventListener {
 public:
  EventTexts(const char* name, const Instance& instance, std::vector<std::string>& log)
      : EventListener(name, &instance, nullptr, 0, 0, kRegistered | kImmediate), log_(log), name_(name) {}
  void HandleEvent(EventId, Msg* msg) override {
    const auto* value = msg != nullptr ? static_cast<const AGValue*>(msg->GetPayload()) : nullptr;
    const char* text = value != nullptr && value->string != nullptr ? value->string->Text() : nullptr;
    log_.push_back(name_ + "=" + (text != nullptr ? text : ""));
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

}  // namespace zyn::test
