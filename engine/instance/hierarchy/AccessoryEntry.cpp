/*
 * Clearing alone releases nothing, so an entry that holds a section ends through
 * DestroyAccessoryEntry, which gives the use back before the pointer is zeroed.
 */
#include "engine/instance/hierarchy/AccessoryEntry.h"

#include "engine/resource/ResolveLoader.h"

namespace zyn {

void InitAccessoryEntry(AccessoryEntry& entry, const AccessoryPair& pair) {
  entry.kind = pair.kind;
  entry.value = pair.value;
  entry.section = nullptr;
}

void ClearAccessoryEntry(AccessoryEntry& entry) { entry = AccessoryEntry{0, 0, nullptr}; }

void DestroyAccessoryEntry(AccessoryEntry& entry) {
  if (entry.section != nullptr) ResolveRelease(&entry.section);
  ClearAccessoryEntry(entry);
}

}  // namespace zyn
