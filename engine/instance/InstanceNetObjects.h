#pragma once
// What the instance layer asks of the replicated object that mirrors an instance (its
// `netHandle`): the object a handle resolves to, whether this station holds its master copy
// with no operation pending, letting it go of the instance, and the facts of whether the
// instance is active on the network. The network manager installs its own for its lifetime;
// without one no handle resolves, so every instance is its own master, and no body is active.
//
//   if (instance->IsNetMaster()) ...                    // change state the replica mirrors

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class NetInstance;

class InstanceNetObjects {
 public:
  virtual ~InstanceNetObjects() = default;
  /// The replicated object the handle names, or null when it no longer exists.
  virtual NetInstance* Find(uint32_t handle) = 0;
  /// True when this station holds the object's master copy and no operation is pending on it.
  virtual bool IsMasterCopy(uint32_t handle) = 0;
  /// Tells the replicated object to let go of the instance.
  virtual void LetGo(uint32_t handle, Instance& instance) = 0;
  /// A player with a replicated player: its state-control property `which` goes to
  /// `active`; false when the instance is no such player.
  virtual bool FindPlayerNetActive(Instance& instance, uint32_t which, bool& active) = 0;
  /// An instance with an NPC component: whether the NPC has a valid replicated object goes
  /// to `valid`; false without an NPC component.
  virtual bool FindNpcNetActive(Instance& instance, bool& valid) = 0;
  /// True when the instance's rigid body has a body that is not flagged inactive.
  virtual bool IsBodyActive(Instance& instance) = 0;
};

/// The replicated objects in force.
ServiceSlot<InstanceNetObjects>& InstanceNetObjectsSlot();

}  // namespace zyn
