#include "online/UserManagerPC.h"

namespace zyn {

namespace {
UserManagerPC* g_userManager = nullptr;
}

void UserManagerPC::Create() {
  static UserManagerPC manager;
  if (g_userManager == nullptr) g_userManager = &manager;
}

UserManagerPC* UserManagerPC::GetInstance() { return g_userManager; }
void UserManagerPC::SetInstance(UserManagerPC* manager) { g_userManager = manager; }

}  // namespace zyn
