#pragma once
// The players as the in-game frame picks them from the player list.
//
//   if (zyn::Player* player = zyn::FindLocalPlayer()) ...
//   zyn::GetEffectsLayer().SetFocus(zyn::PlayerZeroInstance());

namespace zyn {

class Instance;
struct Player;

/// The first player played on this machine, or null.
Player* FindLocalPlayer();
/// Player 0's instance, or null without a player.
Instance* PlayerZeroInstance();

}  // namespace zyn
