#pragma once
// The players' side of the instance layer's view of the replicated objects: a player whose
// network handle names a replicated player answers her state-control truths from her
// character; every other question goes to the view that was in force before (the replicated
// instances').
//
//   zyn::NetPlayerInstanceObjects objects(zyn::InstanceNetObjectsSlot().Get());
//   zyn::ScopedService<zyn::InstanceNetObjects> use(zyn::InstanceNetObjectsSlot(), objects);

#include <cstdint>

#include "engine/instance/InstanceNetObjects.h"

namespace zyn {

class NetPlayerInstanceObjects final : public InstanceNetObjects {
 public:
  explicit NetPlayerInstanceObjects(InstanceNetObjects& others) : others_(others) {}

  NetInstance* Find(uint32_t handle) override { return others_.Find(handle); }
  bool IsMasterCopy(uint32_t handle) override { return others_.IsMasterCopy(handle); }
  void LetGo(uint32_t handle, Instance& instance) override { others_.LetGo(handle, instance); }
  /// A replicated player's character: the primary state control's property `which`, true
  /// when she has no player to read it from.
  bool FindPlayerNetActive(Instance& instance, uint32_t which, bool& active) override;
  bool FindNpcNetActive(Instance& instance, bool& valid) override { return others_.FindNpcNetActive(instance, valid); }
  bool IsBodyActive(Instance& instance) override { return others_.IsBodyActive(instance); }

 private:
  InstanceNetObjects& others_;
};

}  // namespace zyn
