#pragma once
// The natives and value descriptors built on the game's side of the script layer: the game
// base, instances, uber objects, vibration, sensors, splines and sense cones. The game
// installs them before the native types register; tests take them out again.
//
//   zyn::InstallGameNatives();          // then RegisterNativeScriptTypes()

namespace zyn {

/// Installs the game's native lists and descriptors with the script layer.
void InstallGameNatives();
/// Takes them out again (tests).
void UninstallGameNatives();

}  // namespace zyn
