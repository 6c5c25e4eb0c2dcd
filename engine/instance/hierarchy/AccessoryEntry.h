#pragma once
// An object's accessory entries: one per {kind, value} pair of its description, set up when
// the object is constructed and destroyed when it is taken down. The least form the object
// loader needs: an entry keeps its pair and may hold a section file, which it releases.
//
//   zyn::AccessoryEntry entry;
//   zyn::InitAccessoryEntry(entry, pair);
//   ...
//   zyn::DestroyAccessoryEntry(entry);

#include "engine/instance/objects/ObjectSectionData.h"

namespace zyn {

class ResolveObject;

struct AccessoryEntry {
  uint32_t kind;
  uint32_t value;
  ResolveObject* section;  // a file the entry holds a use of, or null
};

/// Sets the entry up from its pair (holding nothing).
void InitAccessoryEntry(AccessoryEntry& entry, const AccessoryPair& pair);
/// Clears the entry.
void ClearAccessoryEntry(AccessoryEntry& entry);
/// Releases the file the entry holds and clears it.
void DestroyAccessoryEntry(AccessoryEntry& entry);

}  // namespace zyn
