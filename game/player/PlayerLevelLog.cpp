/*
 * Writes one log line with the player counts when a level starts and one with the message counts
 * when it ends.
 */
#include "game/player/PlayerLevelLog.h"

#include "engine/core/log/Log.h"
#include "game/player/Player.h"
#include "game/player/PlayerList.h"

namespace zyn {

void LogPlayersAtLevelStart() {
  PlayerList& players = GetPlayerList();
  uint32_t local = 0;
  for (uint32_t i = 0; i < players.Count(); ++i) local += players.At(i).controlKind == Player::kControlLocal ? 1 : 0;
  Log("[Player] Level start: %u players, %u local", players.Count(), local);
}

void LogPlayersAtLevelEnd() {
  PlayerMessageCounts& counts = GetPlayerMessageCounts();
  Log("[Player] Level end: %u messages handled, %u dispatched, %u queued, %u dropped", counts.handled, counts.dispatched,
      counts.queued, counts.dropped);
  // The reference names the shared counts, so this makes the next level's totals start from zero.
  counts = {};
}

}  // namespace zyn
