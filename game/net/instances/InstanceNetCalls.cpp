#include "game/net/instances/InstanceNetCalls.h"

namespace zyn {

namespace {

// No replicated object resolves yet: there are no other stations to tell, and no station
// to hand a master copy to.
class LeastInstanceNetCalls final : public InstanceNetCalls {
 public:
  void RequestNodeSync(NetInstance&, uint64_t, Instance&) override {}
  void BroadcastWarp(NetInstance&) override {}
  bool Migrate(NetInstance&, Instance&, MigrationDone) override { return false; }
  void SendPlatformAttach(NetInstance&, Instance&, int32_t, const Vector3&) override {}
  void SendNetEvent(NetInstance&, EventId, uint32_t, const AGValue&) override {}
  void PlayVocalOnPeers(NetInstance&, const VocalReference&) override {}
  void PlayVocalOnMaster(NetInstance&, const VocalReference&) override {}
};

}  // namespace

ServiceSlot<InstanceNetCalls>& InstanceNetCallsSlot() {
  static LeastInstanceNetCalls least;
  static ServiceSlot<InstanceNetCalls> slot(least);
  return slot;
}

}  // namespace zyn
