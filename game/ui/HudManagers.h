#pragma once
// The HUD's display manager, which the object-model set-up creates. The HUD's displays are
// not built yet: the least manager holds nothing. (The menu manager's event listeners are
// its own: MenuManagerListener.)
//
//   zyn::CreateHudManagers();

namespace zyn {

class HudDisplayManager {};

/// Creates the manager once (out of memory is fatal).
void CreateHudManagers();
HudDisplayManager* GetHudDisplayManager();

}  // namespace zyn
