/*
 * Makes one display manager on the first create call and keeps it; the getter returns null before
 * that.
 */
#include "game/ui/HudManagers.h"

namespace zyn {

namespace {
HudDisplayManager* g_display = nullptr;
}  // namespace

void CreateHudManagers() {
  if (g_display == nullptr) g_display = new HudDisplayManager();
}

HudDisplayManager* GetHudDisplayManager() { return g_display; }

}  // namespace zyn
