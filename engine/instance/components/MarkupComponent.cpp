/*
 * Ties an instance to its model's markups through a component stored by the handle's slot index
 * and unique id. Creation stores the component first and then lets the installed markup service
 * fill it; removal runs the other way, service first and storage last.
 */
#include "engine/instance/components/MarkupComponent.h"

#include "engine/instance/Instance.h"

namespace zyn {

namespace {

class NoInstanceMarkups final : public InstanceMarkups {
 public:
  void RegisterAll(MarkupComponent& /*component*/) override {}
  bool ModelHasMarkups(Instance& /*owner*/) override { return false; }
  void DropAll(MarkupComponent& /*component*/) override {}
};

}  // namespace

ServiceSlot<InstanceMarkups>& InstanceMarkupsSlot() {
  static NoInstanceMarkups least;
  static ServiceSlot<InstanceMarkups> slot(least);
  return slot;
}

MarkupComponentStore& MarkupComponentArray() {
  static MarkupComponentStore array;
  return array;
}

MarkupComponent* CreateMarkupComponent(Instance& instance, uint32_t markupCount) {
  MarkupComponent* component = MarkupComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component == nullptr) return nullptr;
  component->entries.reserve(markupCount);
  // RegisterAll receives only the component, so the owner has to be set before the call.
  component->owner = &instance;
  InstanceMarkupsSlot().Get().RegisterAll(*component);
  return component;
}

MarkupComponent* FindMarkupComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return MarkupComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveMarkupComponent(Instance& instance) {
  // This lookup matches the unique id too; Remove below takes the slot index alone, so a stale
  // handle must stop here.
  MarkupComponent* component = FindMarkupComponent(&instance);
  if (component == nullptr) return;
  InstanceMarkups& markups = InstanceMarkupsSlot().Get();
  if (markups.ModelHasMarkups(instance)) markups.DropAll(*component);
  MarkupComponentArray().Remove(instance.handle.slotIndex);
}

}  // namespace zyn
