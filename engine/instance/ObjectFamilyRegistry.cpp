/*
 * Keeps one registry on the heap that maps family ids to handler records, counts registrations and
 * interns names. Create must run before GetObjectFamilyRegistry returns anything but null.
 */
#include "engine/instance/ObjectFamilyRegistry.h"

#include <cstring>

namespace zyn {

namespace {
ObjectFamilyRegistry* g_registry = nullptr;
}

void ObjectFamilyRegistry::Create() {
  if (g_registry == nullptr) g_registry = new ObjectFamilyRegistry();
}

// Families and counters grow together, so one index serves both; a repeated id keeps its index and
// its count.
void ObjectFamilyRegistry::Register(const ObjectFamilyRecord& record) {
  ++registrations_;
  for (ObjectFamilyRecord& family : families_) {
    if (family.familyId == record.familyId) {
      family = record;
      return;
    }
  }
  families_.PushBack(record);
  counters_.PushBack(0);
}

// Compares text, not addresses, but stores the pointer, so a name must outlive the registry.
uint32_t ObjectFamilyRegistry::InternName(const char* name) {
  for (uint32_t i = 0; i < names_.Count(); ++i)
    if (std::strcmp(names_.Data()[i], name) == 0) return i;
  names_.PushBack(name);  // the names are the program's own literals
  return names_.Count() - 1;
}

void ObjectFamilyRegistry::ClearInstanceCounters() {
  for (uint32_t& counter : counters_) counter = 0;
}

ObjectFamilyRegistry* GetObjectFamilyRegistry() { return g_registry; }

void DestroyObjectFamilyRegistry() {
  delete g_registry;
  g_registry = nullptr;
}

}  // namespace zyn
