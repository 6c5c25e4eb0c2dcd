/*
 * Holds one process-wide flag that starts false and, once set, stays set.
 */
#include "game/npc/NpcNavigationListener.h"

namespace zyn {

namespace {
bool g_setUp = false;
}

void SetUpNpcNavigationListener() { g_setUp = true; }
bool IsNpcNavigationListenerSetUp() { return g_setUp; }

}  // namespace zyn
