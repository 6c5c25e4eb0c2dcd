#include "game/net/chat/NetTextCom.h"

namespace zyn {

void NetTextCom::RMC_SendMessage(const Corvane::String& message, Corvane::DOHandle requestedPlayer, bool teamOnly) {
  lastMessage_ = {message, requestedPlayer, teamOnly};
  ++messageCount_;
}

}  // namespace zyn
