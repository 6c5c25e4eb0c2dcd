#pragma once
// Where the text-chat object hands the lines it accepts: the game's chat display, which sits
// above the network layer. The game shell installs the one that shows them; the least one
// drops them.
//
//   zyn::GetTextChatReceiver().AddChatLine("gg", "Den", false);

#include "engine/core/statics/Service.h"

namespace zyn {

class TextChatReceiver {
 public:
  virtual ~TextChatReceiver() = default;
  /// An accepted line: its text and its sender's name (UTF-8), and whether it went to the
  /// sender's team only.
  virtual void AddChatLine(const char* text, const char* sender, bool teamOnly) = 0;
};

class LeastTextChatReceiver final : public TextChatReceiver {
 public:
  void AddChatLine(const char* /*text*/, const char* /*sender*/, bool /*teamOnly*/) override {}
};

ServiceSlot<TextChatReceiver>& TextChatReceiverSlot();
inline TextChatReceiver& GetTextChatReceiver() { return TextChatReceiverSlot().Get(); }

}  // namespace zyn
