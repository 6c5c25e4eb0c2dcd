#pragma once
// Switches of the game flow that scripts, menus and shared code throw, and the game flow's
// and players' answers shared code asks for.
//
//   zyn::SetHoldFrameLoop(true);      // a menu keeps frames coming while it waits
//   zyn::SetWorldTimeFrozen();        // until the game flow clears it
//   if (zyn::IsPlayerInPlayState(player)) ...

#include <cstdint>

namespace zyn {

class Player;

/// While set, the game flow keeps loading and drawing frames instead of advancing.
void SetHoldFrameLoop(bool hold);
/// Sets the frame flags word's world-time-frozen bit.
void SetWorldTimeFrozen();
/// True when the world state is 2 or 4 and the player's instance is a player instance.
bool IsPlayerInPlayState(const Player* player);
/// Word +16 of the player's record; -1 without a player, for a skipped one, or without a record.
int32_t GetPlayerRecordWord(const Player* player);

}  // namespace zyn
