#pragma once
// The natives of the script's view of the player list ("multiplayerdata"): how many players
// there are and the script object of the player at an index, which is how a script reaches
// the local player, who is born at her start point rather than from a placement of her own.
//
//   zyn::InstallBuiltNatives("NtMultiPlayerData", zyn::MultiPlayerDataNatives());

#include <span>

#include "engine/script/natives/BuiltNatives.h"

namespace zyn {

/// Natives 0 (player count) and 1 (the script object of the player at an index).
std::span<const BuiltNative> MultiPlayerDataNatives();

}  // namespace zyn
