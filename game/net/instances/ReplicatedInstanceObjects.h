#pragma once
// The instance layer's view of the replicated instances while the network manager lives: a
// handle resolves to its NetInstance, the master copy is the settled master, and letting go
// detaches the object from its instance, and an NPC's replicated object is valid when its
// handle resolves to a NetAI. What it does not know of (players' network state, rigid bodies)
// it asks of the answers that were in force before it.
//
//   zyn::ReplicatedInstanceObjects objects(zyn::InstanceNetObjectsSlot().Get());
//   zyn::ScopedService<zyn::InstanceNetObjects> use(zyn::InstanceNetObjectsSlot(), objects);

#include <cstdint>

#include "engine/instance/InstanceNetObjects.h"

namespace zyn {

class ReplicatedInstanceObjects final : public InstanceNetObjects {
 public:
  /// `others` answers the player and body questions.
  explicit ReplicatedInstanceObjects(InstanceNetObjects& others) : others_(others) {}

  NetInstance* Find(uint32_t handle) override;
  bool IsMasterCopy(uint32_t handle) override;
  void LetGo(uint32_t handle, Instance& instance) override;
  bool FindPlayerNetActive(Instance& instance, uint32_t which, bool& active) override {
    return others_.FindPlayerNetActive(instance, which, active);
  }
  bool FindNpcNetActive(Instance& instance, bool& valid) override;
  bool IsBodyActive(Instance& instance) override { return others_.IsBodyActive(instance); }

 private:
  InstanceNetObjects& others_;
};

}  // namespace zyn
