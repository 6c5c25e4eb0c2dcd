#pragma once
// The composites' view of their replicated instances while the network manager lives: a
// composite's handle names a NetInstance, its sections are the parts its birth record
// marks present, a removed section clears its bit, and a new section gets a replicated
// instance of its own through the network manager.
//
//   zyn::InstanceUberReplicas replicas;
//   zyn::ScopedService<zyn::UberReplicas> use(zyn::UberReplicasSlot(), replicas);

#include <cstdint>

#include "engine/instance/uber/UberReplicas.h"

namespace zyn {

class InstanceUberReplicas final : public UberReplicas {
 public:
  UberReplicaLookup FindComposite(uint32_t netHandle) override;
  bool SectionExists(uint32_t netHandle, uint32_t index) override;
  void SectionRemoved(uint32_t netHandle, uint32_t index) override;
  void ReplicateSection(Instance& section) override;
  void SignalError(uint32_t code) override;
};

}  // namespace zyn
