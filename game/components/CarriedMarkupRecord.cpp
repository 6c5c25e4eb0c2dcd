/*
 * Hands out records from a fixed array searched by owner address. Entries never move, so a
 * record's pointer holds until its removal, after which the entry may go to another instance.
 */
#include "game/components/CarriedMarkupRecord.h"

namespace zyn {
namespace {

struct Component {
  const Instance* owner;
  CarriedMarkupRecord record;
};

Component g_components[kCarriedMarkupRecords] = {};  // main thread only; owner null = free

Component* FindComponent(const Instance* owner) {
  for (Component& component : g_components) {
    if (component.owner == owner) return &component;
  }
  return nullptr;
}

}  // namespace

CarriedMarkupRecord* AddCarriedMarkupRecord(const Instance& owner) {
  if (FindComponent(&owner) != nullptr) return nullptr;
  // Searching for the null owner finds the first free entry.
  Component* component = FindComponent(nullptr);
  if (component == nullptr) return nullptr;
  component->owner = &owner;
  // Removal clears only the owner, so a reused entry still has old values until this reset.
  component->record = CarriedMarkupRecord();
  return &component->record;
}

CarriedMarkupRecord* FindCarriedMarkupRecord(const Instance& owner) {
  Component* component = FindComponent(&owner);
  return component != nullptr ? &component->record : nullptr;
}

void RemoveCarriedMarkupRecord(const Instance& owner) {
  Component* component = FindComponent(&owner);
  if (component == nullptr) return;
  // Its markup reads the record's data block: it goes first.
  MarkupManager* manager = GetMarkupManager();
  if (component->record.markup != nullptr && manager != nullptr) manager->ReleaseHeldMarkup(component->record.markup);
  component->owner = nullptr;
}

// Removal frees an entry in place and shifts none, so the loop can go on over the same array.
void ClearCarriedMarkupRecords() {
  for (Component& component : g_components) {
    if (component.owner != nullptr) RemoveCarriedMarkupRecord(*component.owner);
  }
}

}  // namespace zyn
