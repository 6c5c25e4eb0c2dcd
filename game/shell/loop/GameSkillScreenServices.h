#pragma once
// What the tutorial skills screen asks of the game: whether the local player exists, the
// purchase of the skill at a (row, column) of the panel (the progression trait of category
// row + 1 and tier column + 1, bought by the local player at its record's price: nothing is
// bought without the skill points, salvage or ammunition it costs), and the skills-screen-
// closed flag the script layer reads.
//
//   zyn::InstallGameSkillScreenServices();   // in InitGame, beside the other UI services

namespace zyn {

class UiSkillScreenServices;

/// The game's answers (a test puts them in force for a scope).
UiSkillScreenServices& GetGameSkillScreenServices();
/// Installs them in the tutorial skills screen's slot.
void InstallGameSkillScreenServices();

}  // namespace zyn
