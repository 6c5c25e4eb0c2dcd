/*
 * Keeps the hook sets in a fixed array searched linearly by key, with key 0 marking a free slot;
 * registering, forgetting and finding share that one search.
 */
#include "engine/instance/componentcore/ComponentDefinitionHooks.h"

namespace zyn {
namespace {

ComponentDefinitionHooks g_hooks[kMaxComponentDefinitionHooks];

ComponentDefinitionHooks* SlotOf(uint32_t key) {
  for (ComponentDefinitionHooks& hooks : g_hooks)
    if (hooks.key == key) return &hooks;
  return nullptr;
}

}  // namespace

bool RegisterComponentDefinitionHooks(const ComponentDefinitionHooks& hooks) {
  if (hooks.key == 0 || hooks.fits == nullptr) return false;
  ComponentDefinitionHooks* slot = SlotOf(hooks.key);
  // Looking for key 0 finds the first free slot. A key already present is overwritten in place, so
  // replacing works even when the table is full.
  if (slot == nullptr) slot = SlotOf(0);
  if (slot == nullptr) return false;
  *slot = hooks;
  return true;
}

void UnregisterComponentDefinitionHooks(uint32_t key) {
  if (ComponentDefinitionHooks* slot = key != 0 ? SlotOf(key) : nullptr) *slot = {};
}

const ComponentDefinitionHooks* FindComponentDefinitionHooks(uint32_t key) { return key != 0 ? SlotOf(key) : nullptr; }

}  // namespace zyn
