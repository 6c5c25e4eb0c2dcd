#pragma once
// The interact and loot code's view of the game: experience from loot goes to the player's
// progression, and region loot is taken from the region manager (from region 0 while an
// instance's region is unknown). Script calls go through the script layer as before; character
// groups, the held-item registry, embedded arrows, model parts and salvage notices keep their
// least answers until their subsystems land.
//
//   zyn::InstallGameInteractServices();   // InitInstanceSystem

namespace zyn {

void InstallGameInteractServices();

}  // namespace zyn
