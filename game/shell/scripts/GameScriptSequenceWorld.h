#pragma once
// What the script waits read of the game's animation and cinematics: an animation wait ends
// when layer 0 of the instance's layered player has played to its end (or the instance has
// no player); a cinematic wait sees the current cinematic handler.
//
//   zyn::InstallGameScriptSequenceWorld();   // with the game's script layer
//   zyn::ScopedService<zyn::ScriptSequenceWorld> use(zyn::ScriptSequenceWorldSlot(), zyn::GameSequenceWorld());  // a test

namespace zyn {

class ScriptSequenceWorld;

/// The game's answers (one for the program).
ScriptSequenceWorld& GameSequenceWorld();
/// Puts them in force for good.
void InstallGameScriptSequenceWorld();

}  // namespace zyn
