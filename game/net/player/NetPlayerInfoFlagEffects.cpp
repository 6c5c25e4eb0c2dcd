// The queen and priestess flags on the player's character: the events that switch her
// appearance and her HUD marker's state, sent once the character exists and each time the
// flag changes after that.

#include "engine/core/events/EventSystem.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/player/Player.h"
#include "game/player/services/presentation/PlayerHudService.h"
#include "game/player/progression/PlayerInfo.h"

namespace zyn {
namespace {

// The HUD marker states of the two flags.
constexpr int32_t kMarkerNone = 0;
constexpr int32_t kMarkerQueen = 8;
constexpr int32_t kMarkerPriestess = 10;

}  // namespace

void NetPlayerInfo::SetQueen(bool value) {
  if (HasFlag(kFlagQueen) != value) SetFlag(static_cast<int32_t>(kFlagQueen), value, kNextSequence);
}

void NetPlayerInfo::SetPriestessEmpowered(bool value) {
  if (HasFlag(kFlagPriestess) != value) SetFlag(static_cast<int32_t>(kFlagPriestess), value, kNextSequence);
}

Instance* NetPlayerInfo::GetCharacter() const {
  const Player* player = record_ != nullptr ? record_->player : nullptr;
  return player != nullptr ? player->instance : nullptr;
}

void NetPlayerInfo::UpdateFlagEffects() {
  Instance* character = GetCharacter();
  const uint8_t queen = HasFlag(kFlagQueen) ? 1 : 0;
  // Without a character nothing is remembered: the event goes out once she exists.
  if (queen != shownQueen_ && character != nullptr) {
    GetEventManager()->SendByName(queen != 0 ? "evMultiplayerActivateQueen" : "evMultiplayerDeactivateQueen", character, 0,
                                  nullptr, 0);
    GetPlayerHudService().SetPlayerMarkerState(*character, queen != 0 ? kMarkerQueen : kMarkerNone);
    shownQueen_ = queen;
  }
  const uint8_t priestess = HasFlag(kFlagPriestess) ? 1 : 0;
  if (priestess != shownPriestess_) {
    if (character != nullptr && priestess != 0) {
      GetEventManager()->SendByName("evMultiplayerEmpowerPriestess", character, 0, nullptr, 0);
      GetPlayerHudService().SetPlayerMarkerState(*character, kMarkerPriestess);
    }
    shownPriestess_ = priestess;
  }
}

}  // namespace zyn
