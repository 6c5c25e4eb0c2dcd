/*
 * Narrows the base class's CanHear with facts gathered afresh on each call: the local player, the
 * speaker, the menu state and the game rules.
 */
#include "game/net/chat/NetVoiceCom.h"

#include "game/net/chat/VoiceServices.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/rules/GameRulesManager.h"

namespace zyn {
namespace {

NetVoiceCom::Hearer HearerOf(const NetPlayerInfo* player) {
  NetVoiceCom::Hearer hearer;
  // A player not found counts as living and teamless, so a dead listener does not hear that user.
  if (player == nullptr) return hearer;
  hearer.team = player->Team();
  hearer.dead = player->SessionState() == NetVoiceCom::kDeadSessionState;
  return hearer;
}

}  // namespace

bool NetVoiceCom::Hears(const Hearer& listener, const Hearer& speaker, bool inLobby, bool teamsApart) {
  // Checked before the lobby, so dead and living stay apart there too.
  if (listener.dead != speaker.dead) return false;
  if (inLobby) return true;
  // With teams apart, 1 and 2 are deaf to each other, while 1 and 0 hear each other.
  return !(teamsApart && listener.team != 0 && speaker.team != 0 && listener.team != speaker.team);
}

bool NetVoiceCom::CanHear(uint64_t userId) {
  const Hearer listener = HearerOf(NetPlayerInfo::FindLocal());
  const Hearer speaker = HearerOf(NetPlayerInfo::FindByOnlineId(userId));
  return Hears(listener, speaker, GetVoiceServices().CurrentMenuState() == kLobbyMenuState,
               GameRulesManager::GetInstance().IsOfflineOrModeFlagSet());
}

}  // namespace zyn
