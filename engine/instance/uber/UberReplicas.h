#pragma once
// What an uber composite mirrored on the network (its instance has a `netHandle`) asks of its
// replicated object and of the network manager: which sections the replicated composite
// holds, that a section was removed, handing a new section over for replication, and the
// network layer's error reporting. The replicated-object layer installs its own; until then
// no composite handle resolves (a mirrored composite builds no section and reports its
// replicated object missing), and a composite without a `netHandle` never asks.
//
//   zyn::UberReplicas& net = zyn::UberReplicasSlot().Get();
//   if (net.FindComposite(handle) == zyn::UberReplicaLookup::kFound && net.SectionExists(handle, 2)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/instance/NetErrorCodes.h"

namespace zyn {

class Instance;

/// What a composite's `netHandle` names.
enum class UberReplicaLookup : uint8_t { kFound, kMissing, kWrongClass };


class UberReplicas {
 public:
  virtual ~UberReplicas() = default;
  /// Whether the handle names a replicated composite (or nothing, or an object of another class).
  virtual UberReplicaLookup FindComposite(uint32_t netHandle) = 0;
  /// The replicated composite's word on whether section `index` exists.
  virtual bool SectionExists(uint32_t netHandle, uint32_t index) = 0;
  /// Tells the replicated composite that section `index` was removed.
  virtual void SectionRemoved(uint32_t netHandle, uint32_t index) = 0;
  /// Hands a newly built section instance to the network manager for replication.
  virtual void ReplicateSection(Instance& section) = 0;
  /// Records a network error code for the calling thread.
  virtual void SignalError(uint32_t code) = 0;
};

/// The replicas in force.
ServiceSlot<UberReplicas>& UberReplicasSlot();

/// The error a failed lookup signals (kFound: none, 0).
uint32_t UberReplicaError(UberReplicaLookup lookup);

}  // namespace zyn
