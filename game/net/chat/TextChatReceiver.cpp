/*
 * Builds the process's one receiver slot on the first call.
 */
#include "game/net/chat/TextChatReceiver.h"

namespace zyn {

ServiceSlot<TextChatReceiver>& TextChatReceiverSlot() {
  // Declared before the slot built on it, so it is destroyed after it.
  static LeastTextChatReceiver least;
  static ServiceSlot<TextChatReceiver> slot(least);
  return slot;
}

}  // namespace zyn
