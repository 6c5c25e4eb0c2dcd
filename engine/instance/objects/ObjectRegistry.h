#pragma once
// The object registry: the one block that carries what the object model shares across
// every object: the object-family map (each family's handler set, which the object
// component copies at birth), the object list it names objects from, the named-object
// entries that well-known objects bind to when their data is constructed, and the three
// hooks the object component runs around each birth and removal. Made once at start-up
// (the instance system's set-up).
//
//   zyn::CreateObjectRegistry();                       // InitInstanceSystem
//   uint32_t bank = zyn::AddNamedObject("generalbank"); // start-up keeps the index
//   ... the object section binds "generalbank" when its data is constructed ...
//   const zyn::ObjectSectionData* data = zyn::GetNamedObjectData(bank);
//   zyn::RegisterObjectFamily(24, handlers);           // a later registration replaces it
//
// Main thread only.

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"

namespace zyn {

class Instance;
struct ObjectListBlock;
struct ObjectSectionData;

/// A hook around births and removals: the instance and the shell's frame timing record.
using ObjectRegistryHook = void (*)(Instance* instance, void* frameTiming);

inline constexpr uint32_t kNamedObjectCount = 32;
inline constexpr uint32_t kNamedObjectNameSize = 32;

struct ObjectRegistry {
  struct NamedObject {
    char name[kNamedObjectNameSize];
    ObjectSectionData* data;
  };

  HashMap<uint32_t, ObjectFamilyHandlers> families;  ///< by family id
  ObjectListBlock* objectList = nullptr;  ///< the object list (ObjectList.h), null while none is read
  uint32_t namedCount = 0;
  NamedObject named[kNamedObjectCount] = {};
  ObjectRegistryHook preBirthHook = nullptr;   ///< run at the start of the object component's birth
  ObjectRegistryHook postBirthHook = nullptr;  ///< run near its end
  ObjectRegistryHook removalHook = nullptr;    ///< run after the family's removal callback
  ObjectRegistryHook softBodyStartHook = nullptr;  ///< starts the owner's soft body at birth (when it has one)
};

/// Makes the registry unless it exists (on the game heap, for the process).
void CreateObjectRegistry();
/// The registry; made on first use when the set-up has not run yet.
ObjectRegistry& GetObjectRegistry();

// Object families.
/// Gives the family the handler set, replacing any set registered for it before.
void RegisterObjectFamily(uint32_t familyId, const ObjectFamilyHandlers& handlers);
/// The family's handler set, null when it was never registered.
const ObjectFamilyHandlers* FindObjectFamily(uint32_t familyId);
/// Families registered so far.
uint32_t GetObjectFamilyCount();
/// Forgets every family (tests).
void ClearObjectFamilies();

// Named objects.
/// Adds a name (cut to 31 characters) as the next entry and returns its index; fatal beyond 32.
uint32_t AddNamedObject(const char* name);
/// The first entry whose name equals the data's name (any case) gets the data.
void BindNamedObject(ObjectSectionData* data);
/// Unbinds the first entry holding the data; its index, or the entry count when none did.
uint32_t UnbindNamedObject(const ObjectSectionData* data);
/// Clears every entry's data (names stay).
void UnbindAllNamedObjects();
/// The data bound to an entry, null when none or outside the entries.
ObjectSectionData* GetNamedObjectData(uint32_t index);
/// Entries added so far.
uint32_t GetNamedObjectCount();
/// Forgets every name and hook (tests).
void ClearNamedObjects();

}  // namespace zyn
