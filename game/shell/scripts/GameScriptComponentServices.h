#pragma once
// The game's settings for instances' script objects, from the general bank: the instance
// base class (else the native base's type name), the default script section and the
// default instance class in the game's package. A new script object joins the trigger
// groups of its class.
//
//   zyn::InstallGameScriptComponentServices();   // with the game's script layer

namespace zyn {

/// Puts the game's services in force for good.
void InstallGameScriptComponentServices();

}  // namespace zyn
