#pragma once
// Removal at safe points: code queues an instance (QueueRemoval, or Kill for a death) and
// the frame removes the queued ones in ProcessPendingInstanceRemovals. A queued instance is
// dying: lookups skip it and messages are refused, unless it (or its parent, when
// attached) accepts messages while queued.
//
//   zyn::QueueInstanceRemoval(crate);                      // game logic
//   zyn::ProcessPendingInstanceRemovals(zyn::RemovalKind::kGone, false, false);  // frame
//
// The walk works from a snapshot of handles, so removals made inside a removal (a family's
// removal callback removing another instance) never leave it on a freed slot.

#include <cstdint>

namespace zyn {

class Instance;

/// How an instance leaves: for good, or with its unit (it may be born again).
enum class RemovalKind : uint32_t {
  kGone = 0,
  kWithUnit = 1,
};

/// Marks the instance queued and adds it to the pending set; nothing when it or its parent
/// is already queued.
void QueueInstanceRemoval(Instance& instance);
/// Clears the kept flag, lets the instance of its linked placement go (its held flag is
/// cleared unless its header holds it), marks the object component dead and queues it.
void KillInstance(Instance& instance);
/// Queues the instance's children, depth first (each child's children before it); with
/// clearKept their kept flags are cleared first.
void QueueInstanceRemovalOfChildren(Instance& instance, bool clearKept);
/// Removes the instance's children now, depth first, for good.
void RemoveInstanceChildren(Instance& instance);
/// Clears the instance's own queued flag when it or its parent is queued; true then.
bool UnqueueInstance(Instance& instance);
/// Drops the instance from the pending set.
void ForgetInstanceRemoval(Instance& instance);
/// Instances in the pending set.
uint32_t GetPendingRemovalCount();

/// Read, toggle and clear the accepts-messages-while-queued bit (on the parent when attached).
bool GetAcceptsMessages(const Instance& instance);
void ToggleAcceptsMessages(Instance& instance);
void ClearAcceptsMessages(Instance& instance);

/// Removes the instance now and frees its slot; with forget, drops it from the pending set.
void RemoveInstance(Instance& instance, RemovalKind kind, bool forget);
/// Removes the due instances of the pending set: kept ones go back to life, those that
/// accept messages stay queued, player objects go last (or stay, with keepPlayers).
void ProcessPendingInstanceRemovals(RemovalKind kind, bool clearPermissions, bool keepPlayers);
/// Queues every instance, removes them all and empties the array.
void RemoveAllInstances();

}  // namespace zyn
