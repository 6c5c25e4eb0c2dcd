#pragma once
// The game's answers about script objects that hold native values: game objects are those of
// the game-base class the general bank names, in its script package; an instance's script
// object is the instance base's native object while it is bound to a live instance; a unit's
// is the one a stream-unit slot in use holds.
//
//   zyn::InstallGameScriptOwnerKinds();   // with the game's script layer
//   zyn::ScopedService<zyn::ScriptOwnerKinds> use(zyn::ScriptOwnerKindsSlot(), zyn::GameOwnerKinds());  // a test

namespace zyn {

class ScriptOwnerKinds;

/// The game's answers (one for the program).
ScriptOwnerKinds& GameOwnerKinds();
/// Puts them in force for good.
void InstallGameScriptOwnerKinds();

}  // namespace zyn
