#pragma once
// A notification display that keeps what the menus queue: the texts, which carry a callback,
// and the answer a test gives to the one shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/notify/NotificationDisplayManagerBase.h"

namespace zyn::test {

// The messages queued, in order.
class NotedMessages final : public NotificationDisplayManagerBase {
 public:
  /// Answers the prompt on show (non-zero: yes) and lets it go.
  void Answer(int answer) {
    ASSERT_NE(Current(), nullptr);
    NotificationCallback* callback = Current()->callback;
    Clear(false);
    callback->Call(answer, 0);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    if (Current() != nullptr) texts.push_back(Current()->text);
    for (uint32_t i = 0; i < queue_.Count(); ++i) texts.push_back(queue_[i]->text);
    return texts;
  }
  /// Which of the queued notices carry a callback, in order.
  std::vector<bool> Answered() const {
    std::vector<bool> answered;
    if (Current() != nullptr) answered.push_back(Current()->callback != nullptr);
    for (uint32_t i = 0; i < queue_.Count(); ++i) answered.push_back(queue_[i]->callback != nullptr);
    return answered;
  }
};

}  // namespace zyn::test
