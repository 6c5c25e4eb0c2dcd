#include "game/physics/VN9MultibodyClient.h"

#include "game/physics/LeastMultibodyClient.h"

namespace zyn {

ServiceSlot<VN9MultibodyClient>& MultibodyClientSlot() {
  static LeastMultibodyClient least;
  static ServiceSlot<VN9MultibodyClient> slot(least);
  return slot;
}

VN9MultibodyClient& GetMultibodyClient() { return MultibodyClientSlot().Get(); }

}  // namespace zyn
