#include "game/ui/HudManagers.h"

namespace zyn {

namespace {
HudDisplayManager* g_display = nullptr;
MenuManagerListener* g_listener = nullptr;
}  // namespace

void CreateHudManagers() {
  if (g_display == nullptr) g_display = new HudDisplayManager();
  if (g_listener == nullptr) g_listener = new MenuManagerListener();
}

HudDisplayManager* GetHudDisplayManager() { return g_display; }
MenuManagerListener* GetMenuManagerListener() { return g_listener; }

}  // namespace zyn
