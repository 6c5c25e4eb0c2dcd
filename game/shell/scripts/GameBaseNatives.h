#pragma once
// The natives of the game base ("gamebase"): game-globals object, the script's time-scale
// channel, the game clock, engine events with action-graph values, global named variables,
// the restart checkpoint and saves, profile and post-game messages, render colours, wind
// and look-ups by intro id. The game installs them before the native types register.
//
//   zyn::InstallGameNatives();          // then RegisterNativeScriptTypes()

#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

/// The built natives of "gamebase", by position.
std::span<const BuiltNative> GameBaseNatives();
/// The natives of each part, gathered by GameBaseNatives.
std::span<const BuiltNative> GameBaseEventNatives();
std::span<const BuiltNative> GameBaseWorldNatives();

/// Installs the game's native lists with the script layer.
void InstallGameNatives();
/// Takes them out again (tests).
void UninstallGameNatives();

}  // namespace zyn
