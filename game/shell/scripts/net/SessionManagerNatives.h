#pragma once
// The session manager as scripts see it ("netsessionmanager"): the station's role, leaving
// the network game, and the natives that answer nothing. Hosting, searching and joining
// sessions, and the session's events, are not reached from scripts yet.
//
//   zyn::InstallBuiltNatives("NtNetSessionManager", SessionManagerNatives());
//
// Game thread only.

#include <span>

#include "engine/script/natives/BuiltNatives.h"

/// Natives 7, 8, 9, 12, 17 and 18.
std::span<const zyn::BuiltNative> SessionManagerNatives();
