#pragma once
// The player network's answers that player information gives: the index of a player's
// replicated player-info, the session's player-infos, the making of a participant's
// player-info when her record joins, and the session's player-info events for those who
// follow one. What the player's frame asks of her replicated player object is answered as the
// least network does, until that object answers it.
//
//   zyn::InstallGamePlayerNetwork();   // the game's network start-up
//   zyn::GetPlayerNetwork().PlayerInfoIndex(*hero);   // her player number, 0 without one

#include <cstdint>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/session/SessionEvent.h"
#include "game/player/services/network/PlayerNetwork.h"

namespace zyn {

class NetSessionManagerBase;

class GamePlayerNetwork final : public LeastPlayerNetwork {
 public:
  GamePlayerNetwork();
  ~GamePlayerNetwork() override;
  GamePlayerNetwork(const GamePlayerNetwork&) = delete;
  GamePlayerNetwork& operator=(const GamePlayerNetwork&) = delete;

  /// The player number of the player-info bound to her record; 0 without one.
  uint32_t PlayerInfoIndex(Instance& player) override;
  /// The host's player-info of a joining participant: the record's two words are her
  /// alliance and whether she came through a public slot. Null offline or outside a session.
  NetPlayerInfoFields* CreateNetPlayerInfo(PlayerInfo& record, const uint32_t words[2]) override;
  /// Listeners hear the session's events that carry a player-info (joined, left), with it.
  void AddPlayerInfoListener(PlayerInfoEventListener* listener) override;
  void RemovePlayerInfoListener(PlayerInfoEventListener* listener) override;
  /// Every player-info of the session, in the store's order.
  uint32_t PlayerInfoCount() override;
  NetPlayerInfoFields* PlayerInfoAt(uint32_t index) override;

 private:
  void OnSessionEvent(dtp::SessionEvent event, void* data);
  /// Follows the session manager in force while anyone listens, and no other.
  void Follow(bool listening);

  std::vector<PlayerInfoEventListener*> listeners_;
  Callback2P<GamePlayerNetwork, void, dtp::SessionEvent, void*> sessionEvents_;
  NetSessionManagerBase* followed_ = nullptr;
};

/// Installs the one player network of the game.
void InstallGamePlayerNetwork();

}  // namespace zyn
