#pragma once
// The player's locomotion world in the game: her ground-contact element is the element of her
// object-family probe record (refreshed on demand, answered only while the element is
// enabled), the water she wades in is the volume her swim world finds her in (the volumes keep
// no wave table, so its surface carries no waves), sound variable 13 is the sound layer's
// global variable, and rays go to the game's collision world.
//
//   zyn::PlayerLocomotionWorldSlot().Install(zyn::GamePlayerLocomotionWorld());   // game start-up

namespace zyn {

class PlayerLocomotionWorld;

PlayerLocomotionWorld& GamePlayerLocomotionWorld();

}  // namespace zyn
