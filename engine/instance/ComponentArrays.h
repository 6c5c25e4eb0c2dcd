#pragma once
// The world's component arrays, each named by its label, in the order they were created:
// a component array must exist before any instance that carries the component. The
// arrays' inner layout belongs to their components; this table keeps their labels and the
// few words the object-model set-up writes.
//
//   zyn::ComponentArray& array = zyn::CreateComponentArray("HealthComponentArray");
//   const zyn::ComponentArray* found = zyn::FindComponentArray("HealthComponentArray");

#include <cstdint>

namespace zyn {

struct ComponentArray {
  const char* label = nullptr;
  uint32_t tuningWord = 0;
  uint32_t counters[3] = {};
};

/// Arrays the table holds at most.
constexpr uint32_t kMaxComponentArrays = 96;

/// Creates an array with a label (fatal when the table is full).
ComponentArray& CreateComponentArray(const char* label);
/// The first array with the label, or null.
const ComponentArray* FindComponentArray(const char* label);
/// Arrays created so far, and the one at an index.
uint32_t GetComponentArrayCount();
const ComponentArray& GetComponentArray(uint32_t index);
/// Forgets every array (tests).
void ClearComponentArrays();

}  // namespace zyn
