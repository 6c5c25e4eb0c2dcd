#pragma once
// Killing an object that may already be on its way out: an instance queued for removal, or
// attached to a parent that is, is left to that removal.
//
//   zyn::KillUnlessQueued(*crate);

namespace zyn {

class Instance;

/// True when the instance, or the parent it is attached to, is queued for removal.
bool QueuedForRemoval(const Instance& instance);
/// Kills the instance unless QueuedForRemoval.
void KillUnlessQueued(Instance& instance);

}  // namespace zyn
