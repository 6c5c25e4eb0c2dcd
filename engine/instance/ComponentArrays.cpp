#include "engine/instance/ComponentArrays.h"

#include <cstring>

#include "engine/core/FatalError.h"

namespace zyn {

namespace {
ComponentArray g_arrays[kMaxComponentArrays];
uint32_t g_count = 0;
}  // namespace

ComponentArray& CreateComponentArray(const char* label) {
  if (g_count == kMaxComponentArrays) FatalError("Too many component arrays: %s\n", label);
  ComponentArray& array = g_arrays[g_count++];
  array = ComponentArray();
  array.label = label;
  return array;
}

const ComponentArray* FindComponentArray(const char* label) {
  for (uint32_t i = 0; i < g_count; ++i)
    if (std::strcmp(g_arrays[i].label, label) == 0) return &g_arrays[i];
  return nullptr;
}

uint32_t GetComponentArrayCount() { return g_count; }
const ComponentArray& GetComponentArray(uint32_t index) { return g_arrays[index]; }
void ClearComponentArrays() { g_count = 0; }

}  // namespace zyn
