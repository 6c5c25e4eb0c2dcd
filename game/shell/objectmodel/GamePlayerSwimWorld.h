#pragma once
// The player's swim world in the game: the water volumes of the world. She is in the first
// volume whose box holds her below its surface; its flags are the volume's, its current the
// volume's push at a point, its surface its level (the volumes hold no wave table, so the
// surface carries no waves), and rays go to the game's collision world. Her bones are her
// transform's matrices, the air meter goes to the game values with notification, and a sound
// plays on her, following her through her sound component. Her control input keeps no swim
// buttons or vertical swim input yet: she has no swim input here.
//
//   zyn::PlayerSwimWorldSlot().Install(zyn::GamePlayerSwimWorld());   // game start-up

namespace zyn {

class PlayerSwimWorld;

PlayerSwimWorld& GamePlayerSwimWorld();

}  // namespace zyn
