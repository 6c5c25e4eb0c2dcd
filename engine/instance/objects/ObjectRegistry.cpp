/*
 * Keeps one block on the game heap, made on first use, that holds the object families and the
 * named-object entries. Names are added first; data is bound to the matching entry when an object
 * is constructed and unbound when it is released. An index from AddNamedObject keeps its meaning
 * while data comes and goes, because unbinding clears only the data pointer.
 */
#include "engine/instance/objects/ObjectRegistry.h"

#include <strings.h>

#include <cstdio>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/objects/ObjectSectionData.h"

namespace zyn {
namespace {
ObjectRegistry* g_objectRegistry = nullptr;  // main thread only
}  // namespace

void CreateObjectRegistry() {
  if (g_objectRegistry != nullptr) return;
  void* block = GameHeap().Alloc(sizeof(ObjectRegistry), kMemMisc);
  g_objectRegistry = new (block) ObjectRegistry();
}

ObjectRegistry& GetObjectRegistry() {
  CreateObjectRegistry();
  return *g_objectRegistry;
}

void RegisterObjectFamily(uint32_t familyId, const ObjectFamilyHandlers& handlers) {
  GetObjectRegistry().families.FindOrInsert(familyId) = handlers;
}

const ObjectFamilyHandlers* FindObjectFamily(uint32_t familyId) {
  return GetObjectRegistry().families.FindValue(familyId);
}

uint32_t GetObjectFamilyCount() { return GetObjectRegistry().families.Count(); }

void ClearObjectFamilies() { GetObjectRegistry().families.Clear(); }

uint32_t AddNamedObject(const char* name) {
  ObjectRegistry& registry = GetObjectRegistry();
  // The check comes before the entry is taken: with 32 names in use, index 32 would lie past the
  // array.
  if (registry.namedCount == kNamedObjectCount)
    FatalError("Too many named objects: %s is number %u\n", name, kNamedObjectCount + 1);
  ObjectRegistry::NamedObject& entry = registry.named[registry.namedCount];
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
  // ClearNamedObjects resets the count and leaves the entries as they are, so a reused entry may
  // still hold an earlier pointer.
  entry.data = nullptr;
  return registry.namedCount++;
}

void BindNamedObject(ObjectSectionData* data) {
  const char* name = data->name;
  if (name == nullptr) return;
  ObjectRegistry& registry = GetObjectRegistry();
  // The search stops at the first match, so of two entries with equal names only the earlier one
  // is bound.
  for (uint32_t i = 0; i < registry.namedCount; ++i) {
    if (strcasecmp(registry.named[i].name, name) == 0) {
      registry.named[i].data = data;
      return;
    }
  }
}

uint32_t UnbindNamedObject(const ObjectSectionData* data) {
  ObjectRegistry& registry = GetObjectRegistry();
  for (uint32_t i = 0; i < registry.namedCount; ++i) {
    if (registry.named[i].data == data) {
      registry.named[i].data = nullptr;
      return i;
    }
  }
  // The count is no entry's index, and GetNamedObjectData answers null for it.
  return registry.namedCount;
}

void UnbindAllNamedObjects() {
  ObjectRegistry& registry = GetObjectRegistry();
  for (uint32_t i = 0; i < registry.namedCount; ++i) registry.named[i].data = nullptr;
}

ObjectSectionData* GetNamedObjectData(uint32_t index) {
  const ObjectRegistry& registry = GetObjectRegistry();
  return index < registry.namedCount ? registry.named[index].data : nullptr;
}

uint32_t GetNamedObjectCount() { return GetObjectRegistry().namedCount; }

void ClearNamedObjects() {
  ObjectRegistry& registry = GetObjectRegistry();
  registry.namedCount = 0;
  registry.preBirthHook = registry.postBirthHook = registry.removalHook = nullptr;
}

}  // namespace zyn
