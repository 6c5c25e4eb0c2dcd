#pragma once
// The hard-accessory component array's accessories are the animation's accessory sets: each
// component's set swings its bodies on the owner's bones once a frame.
//
//   zyn::InstallGameHardAccessories();   // start-up, with the other instance steps

namespace zyn {

void InstallGameHardAccessories();

}  // namespace zyn
