#pragma once
// The resources of the current game mode: the selected map's object and the rules record's
// resources, preloaded before a round, handed to the game rules and the menus, checked for
// residence and released after it.
//
//   zyn::SetCurrentGameMode(2);  zyn::SetSelectedMapWord(0xFF00);
//   zyn::PreloadSelectedGameMode();                 // requests; applies what is resident
//   while (!zyn::AreGameModeResourcesResident(false)) ... pump ...
//   zyn::PrepareGameModeRules();
//   ...
//   zyn::ReleaseGameModeResources();
//
// Main thread only.

namespace zyn {

/// True when the selected map's resource and every rules resource are resident, and (unless
/// skipMain) the menus hold the rules' main resource; true without an entry or rules.
bool AreGameModeResourcesResident(bool skipMain);
/// Requests every rules resource that is not resident and applies each to the game rules
/// once resident; already resident ones are applied at once when asynchronous. Without
/// asynchronous, waits for the requests.
void PreloadGameModeResources(bool asynchronous);
/// Hands the selected map's resource to the game rules, has the menus load the rules' main
/// resource, preloads the rules resources and registers the sense table with the NPC layer.
void PreloadSelectedGameMode();
/// Releases every resident rules resource (clearing its hold) and the menus' rules.
void ReleaseGameModeResources();
/// Refreshes the game rules and initialises them from the current rules record.
void PrepareGameModeRules();

}  // namespace zyn
