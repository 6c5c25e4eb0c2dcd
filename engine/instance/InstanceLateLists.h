#pragma once
// The two lists the per-frame pass fills for later in the same frame: instances whose
// family runs a late update, and instances with a late hook. Each holds at most 128
// handles per frame; further entries are dropped. The late passes call the callbacks of
// the handles that still resolve and empty the lists.
//
//   zyn::UpdateInstances();          // fills both
//   ...                              // physics, animation
//   zyn::RunLateInstanceUpdates();   // family late updates
//   zyn::RunLateInstanceHooks();     // late hooks
//
// Main thread only.

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;

/// Handles a late list holds per frame.
inline constexpr uint32_t kLateListCapacity = 128;

/// A fixed list of handles with a count.
struct LateInstanceList {
  InstanceHandle handles[kLateListCapacity];
  uint32_t count = 0;

  /// Appends the handle; false (dropped) when the list is full.
  bool Append(InstanceHandle handle);
  void Clear() { count = 0; }
};

/// The frame's late-update and late-hook lists.
LateInstanceList& LateUpdateList();
LateInstanceList& LateHookList();

/// Sets the frame time scale, calls the family late update (instance, frame timing record)
/// of every listed instance that still resolves, empties the list and sets the scale again.
void RunLateInstanceUpdates();
/// Calls the object component's late hook of every listed instance that still resolves and
/// empties the list.
void RunLateInstanceHooks();

}  // namespace zyn
