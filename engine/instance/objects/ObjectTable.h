#pragma once
// The table of resident objects: one record per object whose section file is loaded or
// loading, created and erased by the object section handler, and the operations the game
// loads, holds and releases objects with. The named-object entries are the object
// registry's (ObjectRegistry.h).
//
//   zyn::LoadObject(id);                               // "<data folder>\<name>.drm"
//   while (zyn::PumpResourceLoading()) {}              // or one step a frame
//   if (const zyn::ObjectRecord* record = zyn::IsObjectResident(id)) ... record->data ...
//   zyn::ReleaseObject(id);                            // one use less
//
// Main thread (the thread that updates the file system) only.

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectRegistry.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/resource/ResolveLoader.h"

namespace zyn {

/// A record's state.
enum ObjectRecordState : uint16_t {
  kObjectNone = 0,
  kObjectLoading = 1,
  kObjectResident = 2,  ///< the object data is constructed and named
};

struct ObjectRecord {
  ResolveObject* section = nullptr;  ///< the file that holds the object; null until the handler sets it
  const char* name = nullptr;        ///< the object-list name
  ObjectSectionData* data = nullptr;  ///< the object data (at least sizeof(ObjectSectionData) bytes)
  uint32_t dataSize = 0;              ///< the section's size
  uint32_t dataRecordSize = 0;        ///< bytes from the data record to the section's end (0: none)
  uint32_t objectId = 0;
  uint16_t state = kObjectNone;
  uint32_t useCount = 0;       ///< uses counted by the section handler
  ObjectData facts;            ///< what instances and the notifier read of the object
  ObjectNetProperties netValues;  ///< the checked network values `facts` points at, when it has any
};

// Lookups (object id -> ...).
/// The record whatever its state; null when unknown.
ObjectRecord* FindObjectRecord(uint32_t objectId);
/// The record when its state is not none, else null.
ObjectRecord* IsObjectResident(uint32_t objectId);
/// The object data when resident (constructed), else null.
ObjectSectionData* GetLoadedObjectData(uint32_t objectId);
/// The record's object data whatever its state; null when unknown.
ObjectSectionData* GetObjectData(uint32_t objectId);
/// The record of the data's object id (state not none), null when none.
ObjectRecord* GetObjectRecordOfData(const ObjectSectionData* data);
/// The loaded animation of the object's animation-list row; null for no data, a row beyond
/// the list, a row without an animation (id 0) or an animation not loaded.
const void* GetObjectAnimation(const ObjectSectionData* data, uint32_t row);
/// Resident, or its section file path already known to the loader.
bool IsObjectKnown(uint32_t objectId);

/// Forms "<data folder>\<name>.drm" of an object id; false (empty text) when the list has no name.
bool FormObjectSectionPath(uint32_t objectId, char* path, uint32_t size);

// Loading.
/// True (and one more use of its section) when the object is resident with a section;
/// otherwise asks the section loader for a named id and answers false.
bool RequestObjectLoad(uint32_t objectId, ResolveCallback callback, uintptr_t data, uintptr_t extra, int mode,
                       bool addCallback);
/// RequestObjectLoad with the default completion callback.
bool RequestObjectLoadDefault(uint32_t objectId, int mode);
/// RequestObjectLoadDefault with mode 3.
bool LoadObject(uint32_t objectId);
/// The resident record, or null after LoadObject.
ObjectRecord* GetOrLoadObjectRecord(uint32_t objectId);
/// One step of object loading (the file system's update); true while reads are pending.
bool PumpResourceLoading();

// Releasing.
/// Drops one use of the object's section file when the loader knows its path.
void ReleaseObjectByPath(uint32_t objectId);
/// Drops one use through the record (by path while it loads); never for a held object.
void ReleaseObjectRecord(ObjectRecord* record);
/// ReleaseObjectRecord of the resident record, else ReleaseObjectByPath.
void ReleaseObject(uint32_t objectId);
/// Clears the resident hold of a record's object and releases it.
void ReleaseResidentObject(ObjectRecord* record);

// References held by instances.
/// One more use of the object's section (nothing when not resident).
void AddObjectRef(const ObjectSectionData* data);
/// One use less; the section (null when destroyed, or when there is none).
ResolveObject* RemoveObjectRef(const ObjectSectionData* data);
/// The use count of the object's section, -1 when none.
int32_t GetObjectUseCount(const ObjectSectionData* data);

// Records (the object section handler's).
/// A zeroed record entered under the id (the existing one when there is one).
ObjectRecord* CreateObjectRecord(uint32_t objectId);
/// Frees the record and removes it; nothing when absent.
void EraseObjectRecord(uint32_t objectId);
/// Stores the object-list name into the data and the record; with no animation list, marks
/// the description kObjectNoAnimationList.
void SetObjectDataName(ObjectSectionData* data);
/// Every resident record and its data take their current object-list name.
void RefreshResidentObjectNames();
/// Calls fn for every record (tests and teardown).
void ForEachObjectRecord(void (*fn)(ObjectRecord& record, void* user), void* user);

}  // namespace zyn
