/*
 * Requests a stream group's section from the resolve loader and, on completion, turns the object
 * indices in its items' data tables into addresses. The entry ties the steps together: its request
 * field marks a request as made, and its address travels to the completion as the user word.
 * Callbacks hear of a load after the tables are linked, and of a release before the section is let
 * go.
 */
#include "engine/world/streaming/StreamGroups.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/resource/ResolveSection.h"
#include "engine/world/streaming/StreamingCallbacks.h"

namespace zyn {
namespace {

constexpr size_t kStreamGroupPathCapacity = 260;
constexpr int kStreamGroupPriority = 3;

void OnStreamGroupSectionLoaded(void*, uintptr_t user, uintptr_t, ResolveObject*) {
  OnStreamGroupLoaded(*reinterpret_cast<StreamGroupEntry*>(user));
}

// Rewrites an item's data table in place: each index names an object of the section's table;
// an index beyond the table (a broken section) leaves its entry as it is.
void LinkDataTable(StreamGroupItem& item, const StreamGroupObjectTable& objects) {
  ResolveSection* tables = GetResolveSection(kDataTableSectionType);
  if (tables == nullptr) return;
  const ResolveHandle handle = tables->Find(item.SectionId());
  if (handle == kNoResolveHandle) return;
  auto* entries = static_cast<StreamGroupTableEntry*>(tables->GetData(handle));
  if (entries == nullptr) return;
  // Bounded by the section's own bytes: the block the allocator gave may hold more.
  const uint32_t count = tables->GetRecordSize(handle) / sizeof(StreamGroupTableEntry);
  // The division drops a partial entry: a 40-byte record gives 2 entries and its last 8 bytes are
  // not touched.
  for (uint32_t i = 0; i < count; ++i) {
    StreamGroupTableEntry& entry = entries[i];
    if (objects.objects == nullptr || entry.object >= objects.count) continue;
    StreamGroupObject* object = objects.objects[entry.object].Get();
    // The same word holds the index before and the address after, so the object has to be fetched
    // first.
    entry.object = Ptr32<StreamGroupObject>(object).Word();
    const uint32_t* record = object != nullptr ? object->record.Get() : nullptr;
    if (record != nullptr && (*record & StreamGroupObject::kRecordFlag) != 0)
      entry.flags |= StreamGroupTableEntry::kHasFlaggedRecord;
  }
  item.TakeDataTable(entries, count);
}

}  // namespace

void RequestStreamGroupSection(StreamGroupEntry& entry) {
  if (entry.name == nullptr || entry.request != nullptr) return;
  char path[kStreamGroupPathCapacity];
  const int length = std::snprintf(path, sizeof path, "%sStreamGroups\\%s.drm", GetResolveDataRoot(), entry.name);
  // A return value equal to the buffer size already means a cut path, as the terminator needs the
  // last byte. The request stays null, so a later call tries again.
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
    Log("[World] Stream group path too long for \"%s\"", entry.name);
    return;
  }
  ResolveRequest request;
  request.path = path;
  request.callback = &OnStreamGroupSectionLoaded;
  // The entry must stay at this address until the completion has run.
  request.user1 = reinterpret_cast<uintptr_t>(&entry);
  request.priority = kStreamGroupPriority;
  entry.request = ResolveLoad(request);
}

void OnStreamGroupLoaded(StreamGroupEntry& entry) {
  if (entry.itemCount != 0 && entry.items != nullptr) {
    const StreamGroupObjectTable objects = entry.items[0]->ObjectTable();
    for (uint32_t i = 0; i < entry.itemCount; ++i) LinkDataTable(*entry.items[i], objects);
  }
  AnnounceResourcesLoaded(entry);
}

void ReleaseStreamGroupSection(StreamGroupEntry& entry) {
  if (entry.request == nullptr) return;
  // Items and callbacks are told only of a section that finished loading; a request still pending
  // is just released.
  if (IsResolveLoaded(entry.request)) {
    for (uint32_t i = 0; i < entry.itemCount && entry.items != nullptr; ++i) entry.items[i]->Unload();
    AnnounceResourcesReleased(entry);
  }
  ResolveRelease(&entry.request);
  // A null request lets RequestStreamGroupSection ask for the section again.
  entry.request = nullptr;
}

}  // namespace zyn
