#pragma once
// The natives of the game base ("gamebase"): game-globals object, the script's time-scale
// channel, the game clock, engine events with action-graph values, global named variables,
// the restart checkpoint and saves, profile and post-game messages, render colours, wind
// and look-ups by intro id. The game installs them with its other natives (GameNatives.h).
//
//   for (const zyn::BuiltNative& native : zyn::GameBaseNatives()) ...

#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

/// The built natives of "gamebase", by position.
std::span<const BuiltNative> GameBaseNatives();
/// The natives of each part, gathered by GameBaseNatives.
std::span<const BuiltNative> GameBaseEventNatives();
std::span<const BuiltNative> GameBaseWorldNatives();

}  // namespace zyn
