#pragma once
// The family routines' game parts as the gameplay layer gives them: the game clock is the
// shell's one clock. The light, timer, animation and navigation steps belong to gameplay
// components not built yet and still do nothing.
//
//   zyn::InstallGameFamilyParts();   // RegisterObjectFamilies

namespace zyn {

void InstallGameFamilyParts();

}  // namespace zyn
