#pragma once
// A list of instance handles that drops its dead entries on its own: every search walks the
// entries and removes the ones that no longer resolve (the last entry moves into the freed
// place), so callers never meet a stale handle. The storage is the engine's growable array.
//
//   InstanceHandleList watchers;
//   watchers.AddOrRemove(npc, true);            // its index (already listed or appended)
//   watchers.AddOrRemove(npc, false);           // removed; the new count

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/core/events/EventManager.h"

namespace zyn {
class Instance;
}

class InstanceHandleList {
 public:
  /// With `add`: the index of the instance's entry, appended when absent (null appends
  /// {0, 0}). Without: removes the instance's entry and returns the new count, or the count
  /// when it was not listed. Either way the stale entries met on the way are dropped.
  uint32_t AddOrRemove(const zyn::Instance* instance, bool add);
  uint32_t Count() const { return entries_.Count(); }
  zyn::InstanceHandle At(uint32_t i) const { return entries_[i]; }

 private:
  void RemoveAt(uint32_t i);

  zyn::Array<zyn::InstanceHandle> entries_;
};

/// Adds (or removes) the first local player's instance in the list; nothing without one.
void AddOrRemoveLocalPlayer(InstanceHandleList& list, bool add);
