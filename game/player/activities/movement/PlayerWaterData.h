#pragma once
// Every player's water data, refreshed once a frame before the water volumes move: whether
// she stands in a water volume, the height of its surface where she is and how deep she is
// below it. Out of every volume she is dry and knows no surface.
//
//   zyn::RefreshPlayerWaterData();   // the in-game frame, before the water volumes' step

namespace zyn {

class Player;
class PlayerSwimWorld;

/// One player's water data from the swim world's volume, surface and her position.
void RefreshWaterData(Player& player, PlayerSwimWorld& water);
/// RefreshWaterData for every player of the player list.
void RefreshPlayerWaterData();

}  // namespace zyn
