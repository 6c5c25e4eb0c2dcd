/*
 * Holds heap-allocated objects in a linked list, updates them in order and deletes them on removal
 * or with the registry. Nodes may carry a null payload, so the loops test for it before they use
 * an entry.
 */
#include "engine/physics/UpdatableRegistry.h"

namespace zyn {
namespace {
UpdatableRegistry* g_updatableRegistry = nullptr;
}

UpdatableRegistry::~UpdatableRegistry() {
  for (auto* node = entries_.Begin(); node != entries_.End(); node = node->next) {
    if (node->payload == nullptr) continue;
    node->payload->Shutdown();
    delete node->payload;
  }
}

void UpdatableRegistry::Create() {
  if (g_updatableRegistry == nullptr) g_updatableRegistry = new UpdatableRegistry();
}

UpdatableRegistry* UpdatableRegistry::Get() { return g_updatableRegistry; }

void UpdatableRegistry::Append(UpdatableObject* entry) { entries_.PushBack(entry); }

void UpdatableRegistry::UpdateAll() {
  for (auto* node = entries_.Begin(); node != entries_.End(); node = node->next) {
    if (node->payload != nullptr) node->payload->Update();
  }
}

void UpdatableRegistry::Remove(int32_t id) {
  if (id >= 0) return;
  for (auto* node = entries_.Begin(); node != entries_.End(); node = node->next) {
    UpdatableObject* entry = node->payload;
    if (entry == nullptr || entry->GetId() != id) continue;
    // Shutdown comes before the delete because a virtual call from the base destructor would no
    // longer reach the derived override.
    entry->Shutdown();
    delete entry;
    // The return that follows keeps the loop from stepping on through an erased node.
    entries_.Erase(node);  // the last node takes the sentinel with it
    return;
  }
}

}  // namespace zyn
