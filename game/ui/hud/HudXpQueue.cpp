/*
 * Queues messages in an array behind a moving head index, so taking one shifts nothing.
 */
#include "game/ui/hud/HudXpQueue.h"

#include <cstring>

namespace zyn {

void HudXpQueue::Push(int32_t xp, const char* name, int16_t challenge, uint8_t flag) {
  HudXpMessage& message = messages_.EmplaceBack();
  message.xp = xp;
  message.challenge = challenge;
  message.flag = flag;
  if (name != nullptr) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(name));
    message.name.Resize(length + 1, '\0');
    std::memcpy(message.name.Data(), name, length);
  }
}

void HudXpQueue::Pop() {
  if (IsEmpty()) return;
  // The array is cleared only once its last message is taken; head_ must return to 0 with it.
  if (++head_ == messages_.Count()) {
    messages_.Clear();
    head_ = 0;
  }
}

}  // namespace zyn
