/*
 * Keeps the movie definition groups that lookups search, sorted so that the first match wins. A
 * group comes in directly or from a resident object, and loads that are not ready wait in a
 * pending list until CompletePendingLoads succeeds with them. Accepted groups are also registered
 * with the Flash manager, and Unload reverses that. Entries point into the group's bytes without
 * copying them, so those bytes must stay in place as long as the entry does.
 */
#include "game/ui/MovieDefinitionGroups.h"

#include <strings.h>

#include <algorithm>

#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovie.h"

namespace zyn {

MovieDefinitionGroups::~MovieDefinitionGroups() { Clear(); }

bool MovieDefinitionGroups::AddMovieGroup(const void* group, uint32_t size, int32_t key, uint32_t objectId) {
  const auto* header = static_cast<const MovieDefinitionGroupHeader*>(group);
  if (!MovieDefinitionGroupInside(header, size)) return false;
  Entry added{header, size, objectId, key};
  Entry* slot = nullptr;
  // Group ids stay unique in the list: a group with a known id takes over the old entry's slot
  // once that entry is unloaded.
  for (Entry& entry : entries_)
    if (entry.group != nullptr && entry.group->groupId == header->groupId) slot = &entry;
  if (slot != nullptr) {
    Unload(*slot);
    *slot = added;
  } else {
    entries_.PushBack(added);
  }
  // Movies are created from the group's records, so the Flash manager must accept them.
  GetScaleformManager().AddRecordSection(group, size);
  // Needed after a replacement as well, because the new group may carry a different order from the
  // old one.
  Sort();
  return true;
}

bool MovieDefinitionGroups::AddMovieGroupFromObject(uint32_t objectId, int32_t key) {
  const ObjectRecord* record = IsObjectResident(objectId);
  // A record can exist before its data is usable, so the state is checked too. The false answer is
  // what keeps a pending load waiting.
  if (record == nullptr || record->state != kObjectResident || record->data == nullptr) return false;
  const void* group = record->data->dataRecord.Get();
  if (group == nullptr) return false;
  return AddMovieGroup(group, record->dataRecordSize, key, objectId);
}

void MovieDefinitionGroups::RemoveMovieGroupsByKey(int32_t key) {
  // kNoKey marks groups that belong to no key, so it must not act as a key that removes them all.
  if (key == kNoKey) return;
  // Walking backwards keeps the index valid, since erasing an entry only moves those already
  // visited.
  for (uint32_t i = entries_.Count(); i-- > 0;)
    if (entries_[i].key == key) {
      Unload(entries_[i]);
      entries_.EraseAt(i);
    }
  // Pending loads are only marked here; the next CompletePendingLoads takes them off the list.
  for (PendingLoad& load : pending_)
    if (load.key == key) Cancel(load);
}

void MovieDefinitionGroups::CancelPendingLoads(uint32_t objectId) {
  for (PendingLoad& load : pending_)
    if (load.objectId == objectId) Cancel(load);
}

void MovieDefinitionGroups::Cancel(PendingLoad& load) {
  // A second cancel must not release the object again, because the request took only one use.
  if (load.cancelled) return;
  load.cancelled = true;
  // No group will hold the use the load's request took; an object the list does not name was
  // never asked for and took none.
  if (IsObjectResident(load.objectId) != nullptr || PeekObjectName(load.objectId) != nullptr) ReleaseObject(load.objectId);
}

void MovieDefinitionGroups::RemoveMovieGroupOfObject(uint32_t objectId) {
  const ObjectRecord* record = IsObjectResident(objectId);
  if (record == nullptr || record->data == nullptr) return;
  for (uint32_t i = 0; i < entries_.Count(); ++i)
    if (entries_[i].objectId == objectId) {
      Unload(entries_[i]);
      entries_.EraseAt(i);
      return;
    }
}

bool MovieDefinitionGroups::IsMovieGroupLoaded(uint32_t objectId) const {
  for (const Entry& entry : entries_)
    if (entry.group != nullptr && entry.objectId == objectId) return true;
  return false;
}

void MovieDefinitionGroups::CompletePendingLoads() {
  for (uint32_t i = pending_.Count(); i-- > 0;) {
    const PendingLoad load = pending_[i];
    // A cancelled load skips the add and falls through to the erase; one that cannot be added yet
    // stays for the next call.
    if (!load.cancelled && !AddMovieGroupFromObject(load.objectId, load.key)) continue;
    pending_.EraseAt(i);
  }
}

const MenuMovieDefinition* MovieDefinitionGroups::FindMovieDefinition(int32_t movieId, uint32_t playerFilter) const {
  for (const Entry& entry : entries_) {
    if (entry.group == nullptr) continue;
    const MenuMovieDefinition* definitions = GroupDefinitions(entry.group);
    for (uint32_t i = 0; i < entry.group->definitionCount; ++i) {
      const MenuMovieDefinition& definition = definitions[i];
      if (definition.movieId != movieId) continue;
      // With kAnyPlayerFilter the first definition of the id wins, in group order; any other
      // filter must match exactly.
      if (playerFilter == kAnyPlayerFilter || definition.desc.playerFilter == playerFilter) return &definition;
    }
  }
  return nullptr;
}

const MenuMovieDefinition* MovieDefinitionGroups::FindMovieDefinitionByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const Entry& entry : entries_) {
    if (entry.group == nullptr) continue;
    const MenuMovieDefinition* definitions = GroupDefinitions(entry.group);
    for (uint32_t i = 0; i < entry.group->definitionCount; ++i)
      if (strcasecmp(definitions[i].desc.name.Get(), name) == 0) return &definitions[i];
  }
  return nullptr;
}

uint32_t MovieDefinitionGroups::GetMovieDefinitionWord(int32_t movieId) const {
  const MenuMovieDefinition* definition = FindMovieDefinition(movieId, kAnyPlayerFilter);
  return definition == nullptr ? 0 : definition->desc.shellWord;
}

bool MovieDefinitionGroups::HoldsBytes(const void* at, uint32_t bytes) const {
  const auto address = reinterpret_cast<uintptr_t>(at);
  for (const Entry& entry : entries_) {
    const auto begin = reinterpret_cast<uintptr_t>(entry.group);
    // Comparing with the bytes left avoids overflow in address + bytes, and the earlier bounds
    // keep the subtraction from wrapping. In a 100-byte group, 10 bytes at offset 90 fit and 11 do
    // not.
    if (entry.group != nullptr && address >= begin && address <= begin + entry.size && bytes <= begin + entry.size - address)
      return true;
  }
  return false;
}

void MovieDefinitionGroups::Clear() {
  for (Entry& entry : entries_) Unload(entry);
  entries_.Clear();
  pending_.Clear();
}

void MovieDefinitionGroups::Unload(Entry& entry) {
  if (entry.group != nullptr) GetScaleformManager().RemoveRecordSection(entry.group);
  // Groups added without an object skip this part: there is no use to release, and their movies
  // are left alone.
  if (entry.objectId != kNoObject) {
    ScaleformManager& flash = GetScaleformManager();
    // The movie names are read from the object's own data, so the loop has to finish before the
    // object is released.
    const MenuMovieDefinition* definitions = GroupDefinitions(entry.group);
    for (uint32_t i = 0; i < entry.group->definitionCount; ++i)
      if (ScaleformMovie* movie = flash.FindMovieByName(definitions[i].desc.name.Get())) movie->RequestRemove();
    ReleaseObject(entry.objectId);
  }
  entry = Entry{};
}

void MovieDefinitionGroups::Sort() {
  // The comparison reads each group's header, so no emptied entry may be in the list at this
  // point. Groups of equal order end up in no guaranteed sequence.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.group->order < b.group->order; });
}

}  // namespace zyn
