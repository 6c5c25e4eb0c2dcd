#include "online/UserManagerPC.h"

namespace zyn {
namespace {

// No online layer: signed out, no active user.
class LeastUserManager final : public UserManagerPC {
 public:
  void Update() override {}
  bool IsSignedInAndConnected() const override { return false; }
  uint8_t ActiveUser() const override { return kNoActiveUser; }
};

}  // namespace

ServiceSlot<UserManagerPC>& UserManagerPCSlot() {
  static LeastUserManager least;
  static ServiceSlot<UserManagerPC> slot(least);
  return slot;
}

UserManagerPC& UserManagerPC::GetInstance() { return UserManagerPCSlot().Get(); }

}  // namespace zyn
