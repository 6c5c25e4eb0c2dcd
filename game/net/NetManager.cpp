#include "game/net/NetManager.h"

namespace zyn {

namespace {
NetManager* g_netManager = nullptr;
}

void NetManager::Create() {
  static NetManager manager;
  if (g_netManager == nullptr) g_netManager = &manager;
}

NetManager* NetManager::GetInstance() { return g_netManager; }
void NetManager::SetInstance(NetManager* manager) { g_netManager = manager; }

bool IsNetSessionActive() { return g_netManager != nullptr && g_netManager->IsHostOrClient(); }

}  // namespace zyn
