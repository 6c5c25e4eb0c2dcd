#include "game/net/chat/NetTextCom.h"

#include "engine/core/text/Utf16.h"
#include "game/net/chat/TextChatReceiver.h"
#include "game/net/manager/NetGameObjects.h"
#include "game/net/session/NetComLayer.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {
namespace {

// UTF-8 takes at most three bytes for a UTF-16 unit, and a pair of units takes four.
constexpr int kUtf8BytesPerUnit = 3;
constexpr int kNameCharacters = 64;

/// The first `units` units of the text in UTF-8; empty when it is null.
template <int kCapacity>
void NameToUtf8(const char16_t* text, int units, char (&out)[kCapacity]) {
  out[0] = '\0';
  if (text == nullptr) return;
  const int length = static_cast<int>(Utf16Length(text));
  const int taken = units > length ? length : units;
  const int written = Utf16ToUtf8(text, taken, out, kCapacity - 1);
  out[written] = '\0';
}

}  // namespace

void NetTextCom::RMC_SendMessage(const Corvane::String& message, Corvane::DOHandle requestedPlayer, bool teamOnly) {
  lastMessage_ = {message, requestedPlayer, teamOnly};
  ++messageCount_;
  // The sender's handle comes from the wire: a team-only line is shown only when both the
  // sender and the local player are known and play on one team.
  PlayerInfoFacts sender;
  const bool senderKnown = GetNetGameObjects().FindPlayerInfo(requestedPlayer, sender);
  if (teamOnly) {
    PlayerInfoFacts local;
    if (!senderKnown || !GetNetGameObjects().FindLocalPlayerInfo(local) || local.team != sender.team) {
      ++droppedCount_;
      return;
    }
  }
  // A line is handed on whole or, when its UTF-8 form does not fit the line's room, as an
  // empty text: never cut inside a character.
  char text[kLineBytes];
  if (message.GetText() == nullptr || Utf16ToUtf8(message.GetText(), -1, text, kLineBytes) == 0) text[0] = '\0';
  char name[kNameCharacters * kUtf8BytesPerUnit + 1];
  NameToUtf8(senderKnown ? sender.name : nullptr, kNameCharacters, name);
  ++shownCount_;
  GetTextChatReceiver().AddChatLine(text, name, teamOnly);
}

NetTextCom* NetTextCom::FindInSession() {
  const Corvane::WellKnownDOHandle& entry = GetWellKnownHandle();
  if (!entry.IsRegistered()) return nullptr;
  return Corvane::RefTemplate<NetTextCom>(entry.GetHandle()).GetTyped();
}

bool NetTextCom::SendLine(const char* text, bool teamOnly) {
  // A main-thread kit call: a keep-alive dispatch may run beside it.
  NetManagerBase* manager = NetManagerBase::GetInstance();
  ScopedKitLock hold(manager != nullptr ? manager->GetComLayer() : nullptr);
  NetTextCom* chat = FindInSession();
  if (chat == nullptr || text == nullptr) return false;
  PlayerInfoFacts local;
  const Corvane::DOHandle sender =
      GetNetGameObjects().FindLocalPlayerInfo(local) ? local.playerInfo : Corvane::DOHandle();
  // Whole or not at all: an empty text would reach the wire as no text.
  char16_t wide[kLineUnits];
  if (Utf8ToUtf16(text, -1, wide, kLineUnits) == 0) return false;
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  call->AddFlags(Corvane::CallContext::kOneWay | Corvane::CallContext::kToAllStations);
  const bool sent = chat->RMC_SendMessage(*call, Corvane::String(wide), sender, teamOnly);
  call->Release();
  return sent;
}

}  // namespace zyn
