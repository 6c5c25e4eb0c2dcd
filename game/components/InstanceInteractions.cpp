/*
 * Puts the interact tables behind the InstanceInteractions slot. Each call asks
 * InteractComponentManager for its table again and does nothing when the answer is null, so
 * scripts may call before the tables are made.
 */
#include "game/components/InstanceInteractions.h"

#include "game/components/interact/InteractProfileRegistry.h"

namespace zyn {

namespace instance_interactions {

// Scripts switch and deny profiles through the interact tables (nothing before they exist).
class RegistryInteractions final : public InstanceInteractions {
 public:
  bool EnableInteractProfile(Instance& instance, const char* profile, bool enable) override {
    // False has two sources here: no registry exists, or the registry itself answered false for
    // this instance and name.
    InteractProfileRegistry* registry = InteractComponentManager::Registry();
    return registry != nullptr && registry->SetProfileEnabledByName(enable, instance, profile);
  }
  void EnableAdvertiseProfile(Instance& instance, const char* profile, bool enable) override {
    if (AdvertiseProfileTable* table = InteractComponentManager::AdvertiseTable()) table->SetEnabled(enable, instance, profile);
  }
  // The denial goes to the registry without the two instances or the profile number; DenyAdvertise
  // does the same with the advertise table.
  void DenyInteract(Instance&, Instance&, int32_t) override {
    if (InteractProfileRegistry* registry = InteractComponentManager::Registry()) registry->Deny();
  }
  void DenyAdvertise(Instance&, Instance&, int32_t) override {
    if (AdvertiseProfileTable* table = InteractComponentManager::AdvertiseTable()) table->Deny();
  }
};

}  // namespace instance_interactions

ServiceSlot<InstanceInteractions>& InstanceInteractionsSlot() {
  static instance_interactions::RegistryInteractions tables;
  static ServiceSlot<InstanceInteractions> slot(tables, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
