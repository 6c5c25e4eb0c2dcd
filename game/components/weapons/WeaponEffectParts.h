#pragma once
// Installs the weapon's answers to the physics side's effect hooks (a shooter's weapon: holder,
// damage factor, shot counter, range record) and bullet strikes (the weapon's world marker);
// the other answers of those interfaces are their least parts'.
//
//   zyn::InstallWeaponEffectParts();

namespace zyn {

void InstallWeaponEffectParts();

}  // namespace zyn
