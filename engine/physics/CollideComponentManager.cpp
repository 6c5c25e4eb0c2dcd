#include "engine/physics/CollideComponentManager.h"

namespace zyn {

namespace {
CollideComponentManager* g_manager = nullptr;
}

void CollideComponentManager::Create() {
  if (g_manager == nullptr) g_manager = new CollideComponentManager();
}

CollideComponentManager* GetCollideComponentManager() { return g_manager; }

}  // namespace zyn
