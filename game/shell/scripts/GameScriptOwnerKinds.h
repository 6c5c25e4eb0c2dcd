#pragma once
// The game's answers about script objects that hold native values: game objects are those of
// the game-base class the general bank names, in its script package. Instances' and units'
// script objects are not told apart yet: the instance and unit script bases do not keep
// their instance or unit where these answers could find them.
//
//   zyn::InstallGameScriptOwnerKinds();   // with the game's script layer

namespace zyn {

void InstallGameScriptOwnerKinds();

}  // namespace zyn
