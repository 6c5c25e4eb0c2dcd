#pragma once
// Pad-shock banks from the game's data: the file of that name in the data's "padshock"
// folder (the shell's MakePadShockPath), through the top file system. Game start installs
// it as the engine's bank source.
//
//   zyn::PadShockFileSourceSlot().Install(zyn::GetGameDataPadShockFiles());

#include "engine/padshock/PadShockFileSource.h"

namespace zyn {

/// The bank source over the game's data: no file system, a path that does not fit, or a
/// file no layer has, read as "cannot be read" (a missing bank is no fatal error).
PadShockFileSource& GetGameDataPadShockFiles();

}  // namespace zyn
