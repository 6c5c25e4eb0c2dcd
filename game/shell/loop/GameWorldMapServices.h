#pragma once
// What the world map asks of the game: the stream unit and region of an instance, the
// player's forward direction and traits, the persistent variables of collectibles and
// gates, the content packs, the menu manager's texts, whether a notification is up, and the
// left stick of pad 0.
//
//   zyn::InstallGameWorldMapServices();   // in InitGame, beside the other UI services

namespace zyn {

class WorldMapServices;

/// The game's answers (a test puts them in force for a scope).
WorldMapServices& GetGameWorldMapServices();
/// Installs them in the world map's slot.
void InstallGameWorldMapServices();

}  // namespace zyn
