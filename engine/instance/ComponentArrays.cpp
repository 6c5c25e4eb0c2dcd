/*
 * Keeps a fixed table of component arrays in creation order and, inside each array, a singly
 * linked list of used slots threaded through nextUsed by slot number. The same nextUsed entry is
 * both link and in-use mark: kFreeSlot means the slot is not in the list. UseComponentSlot and
 * FreeComponentSlot edit the list that RunComponentPass walks.
 */
#include "engine/instance/ComponentArrays.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/FatalError.h"

namespace zyn {

namespace {
ComponentArray g_arrays[kMaxComponentArrays];
uint32_t g_count = 0;
uint32_t g_generation = 0;
}  // namespace

ComponentArray& CreateComponentArray(const char* label) {
  if (g_count == kMaxComponentArrays) FatalError("Too many component arrays: %s\n", label);
  ComponentArray& array = g_arrays[g_count++];
  array.label = label;
  array.tuningWord = 0;
  std::fill(std::begin(array.counters), std::end(array.counters), 0u);
  array.updater = nullptr;
  array.firstUsed = kEndOfComponentList;
  std::fill(std::begin(array.nextUsed), std::end(array.nextUsed), ComponentArray::kFreeSlot);
  ++g_generation;
  return array;
}

ComponentArray* FindComponentArray(const char* label) {
  for (uint32_t i = 0; i < g_count; ++i)
    if (std::strcmp(g_arrays[i].label, label) == 0) return &g_arrays[i];
  return nullptr;
}

uint32_t GetComponentArrayCount() { return g_count; }
const ComponentArray& GetComponentArray(uint32_t index) { return g_arrays[index]; }
uint32_t GetComponentArrayGeneration() { return g_generation; }

void ClearComponentArrays() {
  // The entries keep their contents; CreateComponentArray rewrites each one when it is handed out
  // again, so an old pointer may come to name a different array.
  g_count = 0;
  ++g_generation;
}

bool UseComponentSlot(ComponentArray& array, uint16_t slot) {
  if (slot >= kComponentSlots || array.nextUsed[slot] != ComponentArray::kFreeSlot) return false;
  // Pushes at the head: using 5 and then 9 on an empty list gives firstUsed 9, nextUsed[9] 5 and
  // nextUsed[5] 0xFFFF.
  array.nextUsed[slot] = array.firstUsed;
  array.firstUsed = slot;
  return true;
}

void FreeComponentSlot(ComponentArray& array, uint16_t slot) {
  if (slot >= kComponentSlots || array.nextUsed[slot] == ComponentArray::kFreeSlot) return;
  // link addresses the cell that holds the slot's number, head or predecessor, so removing the
  // first slot needs no special case.
  uint16_t* link = &array.firstUsed;
  while (*link != slot) link = &array.nextUsed[*link];
  *link = array.nextUsed[slot];
  array.nextUsed[slot] = ComponentArray::kFreeSlot;
}

void RunComponentPass(ComponentArray* array, ComponentPass pass, float step, void* context) {
  if (array == nullptr || array->updater == nullptr) return;
  for (uint16_t slot = array->firstUsed; slot != kEndOfComponentList;) {
    const uint16_t next = array->nextUsed[slot];  // the component may free its own slot
    array->updater->UpdateComponent(*array, slot, pass, step, context);
    slot = next;
  }
}

}  // namespace zyn
