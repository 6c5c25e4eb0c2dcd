#include "game/components/DynamicMarkupComponent.h"

namespace zyn {
namespace {

struct Component {
  const Instance* owner;
  DynamicMarkupRecord record;
};

Component g_components[kDynamicMarkupComponents] = {};  // main thread only; owner null = free

Component* FindComponent(const Instance* owner) {
  for (Component& component : g_components) {
    if (component.owner == owner) return &component;
  }
  return nullptr;
}

}  // namespace

DynamicMarkupRecord* AddDynamicMarkupComponent(const Instance& owner) {
  if (FindComponent(&owner) != nullptr) return nullptr;
  Component* component = FindComponent(nullptr);
  if (component == nullptr) return nullptr;
  component->owner = &owner;
  component->record = DynamicMarkupRecord();
  return &component->record;
}

DynamicMarkupRecord* FindDynamicMarkupRecord(const Instance& owner) {
  Component* component = FindComponent(&owner);
  return component != nullptr ? &component->record : nullptr;
}

void RemoveDynamicMarkupComponent(const Instance& owner) {
  Component* component = FindComponent(&owner);
  if (component == nullptr) return;
  // Its markup reads the record's data block: it goes first.
  MarkupManager* manager = GetMarkupManager();
  if (component->record.markup != nullptr && manager != nullptr) manager->ReleaseHeldMarkup(component->record.markup);
  component->owner = nullptr;
}

void ClearDynamicMarkupComponents() {
  for (Component& component : g_components) {
    if (component.owner != nullptr) RemoveDynamicMarkupComponent(*component.owner);
  }
}

}  // namespace zyn
