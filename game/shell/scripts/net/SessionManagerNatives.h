#pragma once
// The session manager as scripts see it ("netsessionmanager"): hosting, searching and joining
// sessions through the match layer, the session's player-infos, the station's role, the
// session's state, leaving the network game, and the natives that answer nothing.
//
//   zyn::InstallBuiltNatives("NtNetSessionManager", SessionManagerNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Natives 0 to 18.
std::span<const zyn::BuiltNative> SessionManagerNatives();
