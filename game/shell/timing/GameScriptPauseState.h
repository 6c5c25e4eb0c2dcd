#pragma once
// The game's pause state as native script objects read it: the game flow's world state,
// which is 2 (the frozen pause of object scripts) from the moment the game pauses until it
// resumes.
//
//   zyn::InstallGameScriptPauseState();   // start-up, with the game's script layer

namespace zyn {

class ScriptPauseState;

/// The game's pause state (a test puts it in force for a scope).
ScriptPauseState& GetGameScriptPauseState();
/// Puts it in force.
void InstallGameScriptPauseState();

}  // namespace zyn
