/*
 * Records the profile table's size at Init, so ProfileEntries answers 0 before it and 200 after.
 */
#include "game/components/InteractComponentManager.h"

namespace zyn {

namespace {
uint32_t g_profileEntries = 0;
}

void InteractComponentManager::Init() {
  g_profileEntries = kProfileEntries;
}

uint32_t InteractComponentManager::ProfileEntries() { return g_profileEntries; }

}  // namespace zyn
