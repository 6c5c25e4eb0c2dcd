#pragma once
// What the front-end screens ask of the game, answered from the save system (slot headers, the
// save manager's queue and its failures, the pending request flags), the level change (a new
// game's level, a continue's restore, the reload of the last save), the main tracker (the way
// back to the main menu), the benchmark, input and the menu manager's legal bank.
//
//   zyn::InstallGameFrontEndServices();   // in InitGame, beside the other UI services

namespace zyn {

class UiFrontEndServices;

/// The game's answers (a test puts them in force for a scope).
UiFrontEndServices& GetGameFrontEndServices();
/// Installs them in the front end's slot.
void InstallGameFrontEndServices();

}  // namespace zyn
