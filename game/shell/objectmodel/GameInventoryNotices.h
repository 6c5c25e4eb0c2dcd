#pragma once
// What the inventory asks of the player, as the shell answers it: a player fills the use
// request of an item of her equipped slot (the shot request her aim gives), so her weapon
// state's use of the slot fires the weapon through its use message. The HUD, the profile,
// the effects and the time scale are not built yet and answer as the least notices do.
// Installed once by the instance system's set-up.
//
//   zyn::InstallGameInventoryNotices();   // InitInstanceSystem

namespace zyn {

void InstallGameInventoryNotices();

}  // namespace zyn
