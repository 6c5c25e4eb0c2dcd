/*
 * Puts a test of the removal flag, on the instance and on its parent, in front of KillInstance.
 */
#include "game/components/KillUnlessQueued.h"

#include "engine/instance/Instance.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"

namespace zyn {

bool QueuedForRemoval(const Instance& instance) {
  if ((instance.flags & Instance::kQueuedForRemoval) != 0) return true;
  // Looks one level up and no further, and a parent pointer counts only while kAttached is set.
  return (instance.flags & Instance::kAttached) != 0 && instance.parent != nullptr &&
         (instance.parent->flags & Instance::kQueuedForRemoval) != 0;
}

void KillUnlessQueued(Instance& instance) {
  if (!QueuedForRemoval(instance)) KillInstance(instance);
}

}  // namespace zyn
