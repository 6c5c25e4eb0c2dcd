#pragma once
// The game mode being played and its resources, as level loads use them: the current mode
// and the selected map of the game-flow data (GlobalGameFlow.h), the mode's resources
// (GameModeResources.h), and the two checks a level load makes of a network session's
// selection.
//
//   if (zyn::IsGameModeMap(mode, map)) zyn::SetSelectedGameModeMap(map);
//   zyn::SetCurrentGameMode(mode);
//   zyn::PreloadSelectedGameMode();
//   while (!zyn::AreGameModeResourcesResident(true)) draw a loading frame;
//   zyn::ReleaseGameModeResources();              // the level is left

#include <cstdint>

#include "game/shell/data/GameModeResources.h"
#include "game/shell/data/GlobalGameFlow.h"

namespace zyn {

/// True when `map` (a map id: pack << 8 | index) names a map of `mode`.
inline bool IsGameModeMap(int32_t mode, int32_t map) {
  return map >= 0 && map <= 0xFFFF && GetMapRecordById(static_cast<uint16_t>(map), static_cast<uint32_t>(mode)) != nullptr;
}
/// Selects a map id as the selected map word.
inline void SetSelectedGameModeMap(int32_t map) { SetSelectedMapWord(static_cast<uint16_t>(map)); }
/// True when the current mode's rules have a main resource.
inline bool CurrentRulesHaveMainResource() {
  const GameRulesRecord* rules = GetCurrentGameModeRules();
  return rules != nullptr && rules->mainResourceId != 0;
}

}  // namespace zyn
