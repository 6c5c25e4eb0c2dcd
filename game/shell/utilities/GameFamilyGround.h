#pragma once
// Gives the family objects' settle routine the game's ground probe, projected motion and
// segment-matrix moves.
//
//   zyn::InstallGameFamilyGround();   // InitInstanceSystem, before the families register

namespace zyn {

void InstallGameFamilyGround();

}  // namespace zyn
