#pragma once
// Text chat's well-known object, over the generated NetTextCom. The chat display is the
// game's; until it joins, the game side of "RMC_SendMessage" keeps what the last call
// carried.
//
//   zyn::NetTextCom* chat = Corvane::_DO_NetTextCom::CreateWellKnown(
//       Corvane::_DO_NetTextCom::GetWellKnownHandle());
//   chat->RMC_SendMessage(context, u"gg", senderInfo, false);   // the stub: to every station

#include <cstdint>

#include "game/net/generated/NetTextCom_DO.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/text/String.h"

namespace zyn {

class NetTextCom : public Corvane::_DO_NetTextCom {
 public:
  /// What one "RMC_SendMessage" carried.
  struct SentMessage {
    Corvane::String message;
    Corvane::DOHandle requestedPlayer;
    bool teamOnly = false;
  };

  NetTextCom() = default;
  using Corvane::_DO_NetTextCom::RMC_SendMessage;  // the caller's stub
  /// The game side of a received message: `requestedPlayer` is the sender's player info.
  void RMC_SendMessage(const Corvane::String& message, Corvane::DOHandle requestedPlayer, bool teamOnly);

  const SentMessage& GetLastMessage() const { return lastMessage_; }
  uint32_t GetMessageCount() const { return messageCount_; }

 private:
  SentMessage lastMessage_;
  uint32_t messageCount_ = 0;
};

}  // namespace zyn
