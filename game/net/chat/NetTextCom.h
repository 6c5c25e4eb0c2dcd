#pragma once
// Text chat's well-known object, over the generated NetTextCom. A station sends a typed line
// to every station of the session, itself included; each receiver drops a team-only line of
// another team's player and hands the rest to the game's chat display (TextChatReceiver.h)
// with the sender's name.
//
//   zyn::NetTextCom* chat = Corvane::_DO_NetTextCom::CreateWellKnown(
//       Corvane::_DO_NetTextCom::GetWellKnownHandle());       // the session's start
//   zyn::NetTextCom::SendLine("gg", false);                  // false: no session chat object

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
  /// The most UTF-16 units a sent line takes with its terminator: 254 characters.
  static constexpr int kLineUnits = 255;
  /// The most UTF-8 bytes a line handed to the display takes with its terminator.
  static constexpr int kLineBytes = 255;

  NetTextCom() = default;
  using Corvane::_DO_NetTextCom::RMC_SendMessage;  // the caller's stub
  /// The game side of a received message: `requestedPlayer` is the sender's player info. A
  /// line whose UTF-8 form needs more than kLineBytes reaches the display empty.
  void RMC_SendMessage(const Corvane::String& message, Corvane::DOHandle requestedPlayer, bool teamOnly);

  /// The session's chat object; null when no session holds one.
  static NetTextCom* FindInSession();
  /// Sends the UTF-8 line to every station with the local player's info as its sender; false
  /// (nothing sent, the caller keeps the line) when no session holds the chat object, the line
  /// takes more than 254 UTF-16 units, or the call did not go.
  static bool SendLine(const char* text, bool teamOnly);

  const SentMessage& GetLastMessage() const { return lastMessage_; }
  /// Messages received, shown and dropped (team-only lines of another team).
  uint32_t GetMessageCount() const { return messageCount_; }
  uint32_t GetShownCount() const { return shownCount_; }
  uint32_t GetDroppedCount() const { return droppedCount_; }

 private:
  SentMessage lastMessage_;
  uint32_t messageCount_ = 0;
  uint32_t shownCount_ = 0;
  uint32_t droppedCount_ = 0;
};

}  // namespace zyn
