#include "game/physics/VN9MultibodyClient.h"

namespace zyn {

ServiceSlot<MultibodySystem>& MultibodyClientSlot() {
  static VN9MultibodyClient client;
  static ServiceSlot<MultibodySystem> slot(client);
  return slot;
}

MultibodySystem& GetMultibodyClient() { return MultibodyClientSlot().Get(); }

}  // namespace zyn
