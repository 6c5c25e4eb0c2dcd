/*
 * Connects markup components to the global markup manager through one stateless object, looked up
 * anew on each call so a replaced manager is picked up. A component without an owner adds and
 * removes nothing.
 */
#include "engine/world/markup/ManagerInstanceMarkups.h"

#include "engine/world/markup/MarkupManager.h"
#include "engine/world/markup/MarkupServices.h"

namespace zyn {

namespace {

constexpr uint32_t kAllMarkupTypes = ~0u;

class ForwardingInstanceMarkups final : public InstanceMarkups {
 public:
  void RegisterAll(MarkupComponent& component) override {
    MarkupManager* manager = GetMarkupManager();
    if (manager != nullptr && component.owner != nullptr) manager->AddInstanceMarkups(*component.owner, kAllMarkupTypes);
  }
  bool ModelHasMarkups(Instance& owner) override {
    MarkupData* table = nullptr;
    uint32_t count = 0;
    return MarkupServicesSlot().Get().ModelMarkups(owner, table, count) && count != 0;
  }
  void DropAll(MarkupComponent& component) override {
    MarkupManager* manager = GetMarkupManager();
    if (manager != nullptr && component.owner != nullptr) manager->RemoveInstanceMarkups(*component.owner);
    // Runs even without a manager or owner, so the component is left holding no markup pointers
    // either way.
    component.entries.clear();
  }
};

}  // namespace

InstanceMarkups& ManagerInstanceMarkups() {
  static ForwardingInstanceMarkups markups;
  return markups;
}

}  // namespace zyn
