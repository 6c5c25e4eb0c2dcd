#pragma once
// The destructibles' replicated twins while the network manager lives: on the host a
// destructible's network object is a NetDestructibleComponent created and published for its
// owner, and a break on the free master is its first destruction. When a destructible asks
// for its object is still the answer in force before.
//
//   zyn::NetDestructibleNetwork network(zyn::DestructibleNetworkSlot().Get());
//   zyn::ScopedService<zyn::DestructibleNetwork> use(zyn::DestructibleNetworkSlot(), network);

#include <cstdint>

#include "game/physics/components/DestructibleParts.h"

namespace zyn {

class NetDestructibleComponent;

class NetDestructibleNetwork final : public DestructibleNetwork {
 public:
  explicit NetDestructibleNetwork(DestructibleNetwork& others) : others_(others) {}

  bool IsHost() override;
  void QueueNetObject(Instance& owner, DestructibleComponent& component) override {
    others_.QueueNetObject(owner, component);
  }
  uint32_t CreateNetObject(Instance& owner) override;
  bool IsFreeMaster(uint32_t handle) override;
  void RequestBreak(uint32_t handle, bool chain) override;

  /// The destructible twin of a handle, or null.
  static NetDestructibleComponent* Resolve(uint32_t handle);

 private:
  DestructibleNetwork& others_;
};

}  // namespace zyn
