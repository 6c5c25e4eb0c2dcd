/*
 * Provides the stand-by network answers used until another implementation is installed, and turns
 * lookup results into error codes.
 */
#include "engine/instance/uber/UberReplicas.h"

namespace zyn {

namespace {

class LeastUberReplicas final : public UberReplicas {
 public:
  UberReplicaLookup FindComposite(uint32_t) override { return UberReplicaLookup::kMissing; }
  bool SectionExists(uint32_t, uint32_t) override { return false; }
  void SectionRemoved(uint32_t, uint32_t) override {}
  void ReplicateSection(Instance&) override {}
  void SignalError(uint32_t) override {}
};

}  // namespace

ServiceSlot<UberReplicas>& UberReplicasSlot() {
  // Built before the slot that takes it, and so destroyed after it.
  static LeastUberReplicas least;
  static ServiceSlot<UberReplicas> slot(least);
  return slot;
}

uint32_t UberReplicaError(UberReplicaLookup lookup) {
  switch (lookup) {
    case UberReplicaLookup::kMissing:
      return kNetErrorMissingObject;
    case UberReplicaLookup::kWrongClass:
      return kNetErrorWrongClass;
    // A found composite lands here, as would a value outside the enum.
    default:
      return 0;
  }
}

}  // namespace zyn
