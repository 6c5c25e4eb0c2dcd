/*
 * Gives each slot to its first registrant, starts the modules once in slot order and deletes them
 * with the registry.
 */
#include "bfx/runtime/system/ModuleRegistry.h"

#include "bfx/runtime/system/MiddlewareLock.h"

namespace bfx {

void ModuleRegistry::Register(uint32_t slot, InstanceComponent* instance) {
  const MiddlewareLock lock;
  if (slot < kModuleSlotCount && slots_[slot] == nullptr) slots_[slot] = instance;
}

bool ModuleRegistry::Activate() {
  if (state_ != kNotActivated) return false;
  // Set before the loop, so a Start that reaches Activate again gets false and no module starts
  // twice.
  state_ = kActivated;
  for (InstanceComponent* instance : slots_) {
    if (instance != nullptr) instance->Start();
  }
  return true;
}

ModuleRegistry::~ModuleRegistry() {
  for (InstanceComponent*& instance : slots_) {
    delete instance;
    instance = nullptr;
  }
}

}  // namespace bfx
