#pragma once
// Installs the gameplay components' answers to the carried-item and explosion questions of the
// physics families (the carrying player, the grapple's record and rope, a portable's carrier).
//
//   zyn::InstallCarryParts();   // RegisterObjectFamilies

namespace zyn {

void InstallCarryParts();

}  // namespace zyn
