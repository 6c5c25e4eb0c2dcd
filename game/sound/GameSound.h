#pragma once
// The game's sound folder as the engine's sound layer reaches it: its component pass, bark
// reset and bark groups behind the layer's hooks, the checks of its object data, and the
// vocals and collectible sounds scripts play. Installed once at game start, before objects
// load.
//
//   zyn::InstallGameSound();

namespace zyn {

void InstallGameSound();

}  // namespace zyn
