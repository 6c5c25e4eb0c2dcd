/*
 * Maps object ids to heap-allocated records and turns loads, holds and releases into changes of
 * the use count of the section file behind each object. A request first looks for a record that
 * already has a section and counts a use on it; otherwise it forms the file path from the object's
 * name and asks the loader. Releases take the same two routes, through the record or by path.
 * Records are created and erased separately from those counts, so a record pointer should not be
 * kept across a release.
 */
#include "engine/instance/objects/ObjectTable.h"

#include <cstdio>
#include <cstring>

#include "engine/core/containers/HashTable.h"
#include "engine/core/log/Log.h"
#include "engine/file/FileSystem.h"
#include "engine/instance/objects/ObjectList.h"

namespace zyn {
namespace {

constexpr int kLoadObjectMode = 3;

// The map holds plain pointers and does not own the records: removing an entry frees nothing,
// which is why EraseObjectRecord deletes the record itself.
HashMap<uint32_t, ObjectRecord*>& Records() {
  static HashMap<uint32_t, ObjectRecord*> records;
  return records;
}

bool IsPlayerObject(const ObjectSectionData* data) {
  return data != nullptr && data->description != nullptr && (data->description->flags2 & kObjectPlayerFlag) != 0;
}

const char* NameOf(const ObjectRecord& record) { return record.name != nullptr ? record.name : ""; }

}  // namespace

ObjectRecord* FindObjectRecord(uint32_t objectId) {
  ObjectRecord** record = Records().FindValue(objectId);
  return record != nullptr ? *record : nullptr;
}

// A loading record passes this test too, so its data may still be null or unfinished. Use
// GetLoadedObjectData when constructed data is needed.
ObjectRecord* IsObjectResident(uint32_t objectId) {
  ObjectRecord* record = FindObjectRecord(objectId);
  return record != nullptr && record->state != kObjectNone ? record : nullptr;
}

ObjectSectionData* GetLoadedObjectData(uint32_t objectId) {
  ObjectRecord* record = FindObjectRecord(objectId);
  return record != nullptr && record->state == kObjectResident ? record->data : nullptr;
}

ObjectSectionData* GetObjectData(uint32_t objectId) {
  ObjectRecord* record = FindObjectRecord(objectId);
  return record != nullptr ? record->data : nullptr;
}

const void* GetObjectAnimation(const ObjectSectionData* data, uint32_t row) {
  // Rows count from 0: with an animationCount of 3, rows 0 to 2 pass and row 3 gives null.
  if (data == nullptr || data->animations == nullptr || row >= data->animationCount) return nullptr;
  const uint16_t id = data->animations.Get()[row].id;
  return id != 0 ? GetAnimationData(id) : nullptr;
}

ObjectRecord* GetObjectRecordOfData(const ObjectSectionData* data) {
  return data != nullptr ? IsObjectResident(data->objectId) : nullptr;
}

bool FormObjectSectionPath(uint32_t objectId, char* path, uint32_t size) {
  const char* name = GetObjectName(objectId);
  path[0] = '\0';
  if (name == nullptr) return false;
  // snprintf returns the full length without the terminator, so a result equal to size is already
  // a cut path. With size 16, a 16-character path returns 16 but only 15 characters fit; the text
  // is emptied so that no shortened path reaches the loader.
  if (std::snprintf(path, size, "%s\\%s.drm", GetObjectDataFolder(), name) >= static_cast<int>(size)) {
    path[0] = '\0';
    return false;
  }
  return true;
}

bool IsObjectKnown(uint32_t objectId) {
  if (IsObjectResident(objectId) != nullptr) return true;
  char path[kObjectDataPathSize];
  return FormObjectSectionPath(objectId, path, sizeof path) && FindResolveObject(path) != nullptr;
}

bool RequestObjectLoad(uint32_t objectId, ResolveCallback callback, uintptr_t data, uintptr_t extra, int mode,
                       bool addCallback) {
  ObjectRecord* record = IsObjectResident(objectId);
  // On this branch the callback is not called, so a caller must act on the true result itself. The
  // record may still be loading: true promises a counted use, not finished data.
  if (record != nullptr && record->section != nullptr) {
    ResolveAddUse(&record->section);
    return true;
  }
  char path[kObjectDataPathSize];
  if (objectId == 0 || !FormObjectSectionPath(objectId, path, sizeof path)) return false;
  ResolveRequest request{.path = path, .callback = callback, .user1 = data, .user2 = extra, .priority = mode,
                         .addCallback = addCallback};
  ResolveLoad(request);
  return false;
}

bool RequestObjectLoadDefault(uint32_t objectId, int mode) {
  return RequestObjectLoad(objectId, &DefaultResolveCallback, 0, 0, mode, false);
}

bool LoadObject(uint32_t objectId) { return RequestObjectLoadDefault(objectId, kLoadObjectMode); }

// An existing record is returned without counting a use. With no record, each call asks for the
// load again, so polling with this function issues repeated requests.
ObjectRecord* GetOrLoadObjectRecord(uint32_t objectId) {
  if (ObjectRecord* record = IsObjectResident(objectId)) return record;
  LoadObject(objectId);
  return nullptr;
}

bool PumpResourceLoading() {
  FileSystem* fileSystem = GetFileSystem();
  // Without a file system the answer is false, so a loop that waits for loading ends instead of
  // spinning.
  if (fileSystem == nullptr) return false;
  fileSystem->Update();
  return fileSystem->IsBusy();
}

void ReleaseObjectByPath(uint32_t objectId) {
  char path[kObjectDataPathSize];
  if (!FormObjectSectionPath(objectId, path, sizeof path)) return;
  ResolveObject* section = FindResolveObject(path);
  if (section != nullptr) ResolveRelease(&section);
}

void ReleaseObjectRecord(ObjectRecord* record) {
  // While loading, the record's section can still be null, so the use is dropped through the path.
  if (record->state == kObjectLoading) {
    ReleaseObjectByPath(record->objectId);
    return;
  }
  if (record->section == nullptr || record->data == nullptr) return;
  const ObjectDescription* description = record->data->description;
  // A held object returns before its use count is touched, so the count stays as it was.
  if (description != nullptr && (description->flags1 & kObjectResidentHold) != 0) return;
  ResolveObject* section = record->section;  // the release may erase the record
  if (IsPlayerObject(record->data)) {
    const int32_t before = GetResolveUseCount(section);
    Log("Player object RemRef %s: %d => %d", NameOf(*record), before, before - 1);
  }
  ResolveRelease(&section);
}

void ReleaseObject(uint32_t objectId) {
  if (ObjectRecord* record = IsObjectResident(objectId))
    ReleaseObjectRecord(record);
  else
    ReleaseObjectByPath(objectId);
}

// The hold bit has to be cleared first, or ReleaseObjectRecord would return early. Only the
// description's flag word changes; the copy in the object data keeps its bit.
void ReleaseResidentObject(ObjectRecord* record) {
  if (record->data != nullptr && record->data->description != nullptr)
    record->data->description->flags1 &= ~kObjectResidentHold;
  ReleaseObjectRecord(record);
}

void AddObjectRef(const ObjectSectionData* data) {
  ObjectRecord* record = GetObjectRecordOfData(data);
  if (record == nullptr) return;
  if (IsPlayerObject(data)) {
    if (record->section == nullptr) {
      Log("Player object AddRef %s: no resolve object", NameOf(*record));
    } else {
      const int32_t before = GetResolveUseCount(record->section);
      Log("Player object AddRef %s: %d => %d", NameOf(*record), before, before + 1);
    }
  }
  if (record->section != nullptr) ResolveAddUse(&record->section);
}

ResolveObject* RemoveObjectRef(const ObjectSectionData* data) {
  ObjectRecord* record = GetObjectRecordOfData(data);
  if (record == nullptr || record->section == nullptr) return nullptr;
  // The release gets the address of this local copy, so it never writes through a record that may
  // be gone by then.
  ResolveObject* section = record->section;
  if (IsPlayerObject(data)) {
    const int32_t before = GetResolveUseCount(section);
    Log("Player object RemRef %s: %d => %d", NameOf(*record), before, before - 1);
  }
  return ResolveRelease(&section);
}

int32_t GetObjectUseCount(const ObjectSectionData* data) {
  ObjectRecord* record = GetObjectRecordOfData(data);
  return record != nullptr && record->section != nullptr ? GetResolveUseCount(record->section) : -1;
}

ObjectRecord* CreateObjectRecord(uint32_t objectId) {
  // The slot is a reference into the map, so assigning it enters the new record. An existing
  // record comes back unchanged, with its state and data.
  ObjectRecord*& slot = Records().FindOrInsert(objectId);
  if (slot == nullptr) {
    slot = new ObjectRecord();
    slot->objectId = objectId;
  }
  return slot;
}

void EraseObjectRecord(uint32_t objectId) {
  ObjectRecord* record = FindObjectRecord(objectId);
  if (record == nullptr) return;
  // The entry leaves the map before the delete, so no lookup can return a freed record.
  Records().Remove(objectId);
  delete record;
}

void SetObjectDataName(ObjectSectionData* data) {
  const char* name = GetObjectName(data->objectId);
  data->name = name;
  if (ObjectRecord* record = FindObjectRecord(data->objectId)) record->name = name;
  // The flag is only ever set here; a description that already has it keeps it even if the data
  // has a list.
  if (data->animations == nullptr && data->description != nullptr) data->description->flags1 |= kObjectNoAnimationList;
}

void RefreshResidentObjectNames() {
  for (auto& node : Records()) {
    ObjectRecord& record = *node.value;
    if (record.data == nullptr) continue;
    const char* name = PeekObjectName(record.data->objectId);  // never re-reads: called by the read
    record.data->name = name;
    record.name = name;
  }
}

void ForEachObjectRecord(void (*fn)(ObjectRecord& record, void* user), void* user) {
  // fn runs while the map is being walked, so it must not create or erase records.
  for (auto& node : Records()) fn(*node.value, user);
}

}  // namespace zyn
