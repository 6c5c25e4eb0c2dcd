#pragma once
// The experience messages waiting for the main HUD's bottom line (or a challenge message) to
// clear, first in first out. Each keeps its own copy of the award's name.
//
//   queue.Push(50, "Headshot", -1, 0);
//   if (!queue.IsEmpty()) { const HudXpMessage& front = queue.Front(); ...; queue.Pop(); }

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

struct HudXpMessage {
  int32_t xp = 0;
  Array<char> name;  ///< zero-terminated; empty for none
  int16_t challenge = -1;
  uint8_t flag = 0;
  const char* Name() const { return name.Count() == 0 ? "" : name.Data(); }
};

class HudXpQueue {
 public:
  void Push(int32_t xp, const char* name, int16_t challenge, uint8_t flag);
  bool IsEmpty() const { return head_ == messages_.Count(); }
  uint32_t Count() const { return messages_.Count() - head_; }
  const HudXpMessage& Front() const { return messages_[head_]; }
  void Pop();

 private:
  Array<HudXpMessage> messages_;
  uint32_t head_ = 0;  ///< messages before it are taken
};

}  // namespace zyn
