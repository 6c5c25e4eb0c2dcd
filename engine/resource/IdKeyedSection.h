#pragma once
// Base of the section handlers that keep one entry per resource id, each with a use count
// and a size: the queries every such handler answers the same way live here once.
//
//   struct ShaderLibEntry { ShaderLibrary* library; uint32_t useCount; uint32_t size; };
//   class ShaderLibSection final : public IdKeyedSection<ShaderLibEntry> { ... };

#include <cstdint>

#include "engine/core/containers/HashTable.h"
#include "engine/resource/ResolveSection.h"

namespace zyn {

template <typename EntryT>
class IdKeyedSection : public ResolveSection {
 public:
  using Entry = EntryT;

  /// The entry's byte size; 0 for an unknown handle.
  uint32_t GetSize(ResolveHandle handle) override {
    const Entry* entry = EntryOf(handle);
    return entry != nullptr ? entry->size : 0;
  }
  int32_t GetUseCount(ResolveHandle handle) override { return GetUseCountOrZero(handle); }
  int32_t GetUseCountOrZero(ResolveHandle handle) override {
    const Entry* entry = EntryOf(handle);
    return entry != nullptr ? static_cast<int32_t>(entry->useCount) : 0;
  }
  /// The handle of a loaded id (handles are the ids), or kNoResolveHandle.
  ResolveHandle Find(uint32_t id) override {
    return EntryOf(static_cast<ResolveHandle>(id)) != nullptr ? static_cast<ResolveHandle>(id) : kNoResolveHandle;
  }
  /// Adds a use to an entry that still has one; false for an unknown or released entry.
  bool TryAddUse(ResolveHandle handle) override {
    Entry* entry = EntryOf(handle);
    if (entry == nullptr || entry->useCount == 0) return false;
    ++entry->useCount;
    return true;
  }

 protected:
  IdKeyedSection() = default;
  /// Starts the entry table with the given bucket count.
  explicit IdKeyedSection(uint32_t buckets) : entries_(buckets) {}

  Entry* EntryOf(ResolveHandle handle) const { return entries_.FindValue(static_cast<uint32_t>(handle)); }

  HashMap<uint32_t, Entry> entries_;
};

}  // namespace zyn
