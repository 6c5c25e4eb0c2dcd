#pragma once
// The game mode being played and its resources, as level loads use them: the current
// mode and the selected map, the resources of the mode's rules, preloaded before a level
// and released after it. The game-flow data that lists the modes is not loaded yet: the
// least selection knows no map and no rules, so every resource counts as resident.
//
//   zyn::SetCurrentGameMode(mode);
//   zyn::PreloadSelectedGameMode();
//   while (!zyn::AreGameModeResourcesResident(true)) draw a loading frame;
//   zyn::ReleaseGameModeResources();              // the level is left

#include <cstdint>

namespace zyn {

/// The current game mode (-1: none).
int32_t GetCurrentGameMode();
void SetCurrentGameMode(int32_t mode);
/// The selected map of the current mode (-1: none).
int32_t GetSelectedGameModeMap();
void SetSelectedGameModeMap(int32_t map);
/// True when `map` names a map of `mode`.
bool IsGameModeMap(int32_t mode, int32_t map);
/// True when the current mode's rules have a main resource.
bool CurrentRulesHaveMainResource();
/// Requests the selected map's and the rules' resources.
void PreloadSelectedGameMode();
/// True once the mode's resources are resident (with skipMain, not counting the rules'
/// main resource).
bool AreGameModeResourcesResident(bool skipMain);
/// Releases the resources of the mode's rules.
void ReleaseGameModeResources();
/// Refreshes the game rules and sets them up from the current mode's rules.
void PrepareGameModeRules();

}  // namespace zyn
