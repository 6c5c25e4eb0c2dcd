#pragma once
// The player's swim world in the game: the water volumes of the world. She is in the first
// volume whose box holds her below its surface; its flags are the volume's, its current the
// volume's push at a point, its surface its level (the surface carries no waves), and rays go
// to the game's collision world. Her bones, her swim input, the global values and the
// surfacing sound are not reached from here yet: no bone, no input, nothing kept or played.
//
//   zyn::PlayerSwimWorldSlot().Install(zyn::GamePlayerSwimWorld());   // game start-up

namespace zyn {

class PlayerSwimWorld;

PlayerSwimWorld& GamePlayerSwimWorld();

}  // namespace zyn
