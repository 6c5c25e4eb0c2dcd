#pragma once
// Two of the HUD's managers that the object-model set-up creates: a display manager and
// the menu manager's listener. The HUD is not built yet: the least managers hold nothing.
//
//   zyn::CreateHudManagers();

namespace zyn {

class HudDisplayManager {};
class MenuManagerListener {};

/// Creates both managers once (out of memory is fatal).
void CreateHudManagers();
HudDisplayManager* GetHudDisplayManager();
MenuManagerListener* GetMenuManagerListener();

}  // namespace zyn
