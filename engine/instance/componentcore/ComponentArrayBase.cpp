/*
 * Registers component arrays in a fixed table of borrowed pointers, finds them by name, and runs a
 * per-frame pass over an array's used slots through its updater.
 */
#include "engine/instance/componentcore/ComponentArrayBase.h"

#include <cstring>

#include "engine/core/FatalError.h"

namespace zyn {

namespace {
ComponentArrayBase* g_arrays[kMaxComponentArrays] = {};
uint32_t g_count = 0;
uint32_t g_generation = 0;
}  // namespace

void RegisterComponentArray(ComponentArrayBase& array) {
  if (g_count == kMaxComponentArrays) FatalError("Too many component arrays: %s\n", array.Name());
  g_arrays[g_count++] = &array;
  ++g_generation;
}

ComponentArrayBase* FindComponentArray(const char* name) {
  for (uint32_t i = 0; i < g_count; ++i)
    if (std::strcmp(g_arrays[i]->Name(), name) == 0) return g_arrays[i];
  return nullptr;
}

uint32_t GetComponentArrayCount() { return g_count; }
// The index must be below GetComponentArrayCount().
ComponentArrayBase& GetComponentArray(uint32_t index) { return *g_arrays[index]; }
uint32_t GetComponentArrayGeneration() { return g_generation; }

void ClearComponentArrays() {
  g_count = 0;
  // The count alone would not show a clear followed by as many new registrations; the generation
  // does.
  ++g_generation;
}

void RunComponentPass(ComponentArrayBase* array, ComponentPass pass, float step, void* context) {
  if (array == nullptr || array->updater == nullptr) return;
  for (uint16_t slot = array->FirstUsedSlot(); slot != kNoLink;) {
    // Read before the update, because a removed slot may no longer lead to the next.
    const uint16_t next = array->NextUsedSlot(slot);  // the component may remove itself
    array->updater->UpdateComponent(*array, slot, pass, step, context);
    slot = next;
  }
}

}  // namespace zyn
