/*
 * Supplies the offline defaults behind the two service slots, so callers can use Get() without
 * testing whether a network layer exists. The default answers turn callers away early: no game and
 * no host means that components neither register nor create a duplicate.
 */
#include "engine/instance/components/health/HealthNetwork.h"

#include "engine/instance/components/health/HealthReplication.h"

namespace zyn {

namespace {

class OfflineHealthNetwork final : public HealthNetwork {
 public:
  bool InNetworkGame() override { return false; }
  bool IsSessionHost() override { return false; }
  uint64_t NetworkTimeMs() override { return 0; }
};

class LeastHealthReplication final : public HealthReplication {
 public:
  // An id part of 0 is what CreateNetObject reads as an object that was not made.
  uint32_t CreateDuplicate(const NetHealthStart& /*start*/) override { return 0; }
  void ReportError(uint32_t /*code*/) override {}
  void SendHealth(uint32_t /*handle*/, int32_t /*health*/) override {}
  void SendTimer(uint32_t /*handle*/, uint64_t /*time*/, uint32_t /*duration*/) override {}
  void SendCellValue(uint32_t /*handle*/, uint32_t /*flatIndex*/, int32_t /*value*/) override {}
  void SendCellActive(uint32_t /*handle*/, uint32_t /*flatIndex*/, bool /*active*/) override {}
  int32_t DuplicateCounter(uint32_t /*handle*/) override { return 0; }
  void Register(HealthComponent& /*component*/) override {}
  void Unregister(HealthComponent& /*component*/) override {}
};

}  // namespace

ServiceSlot<HealthNetwork>& HealthNetworkSlot() {
  // Built on the first call and before the slot that refers to it, so it is also destroyed after
  // the slot.
  static OfflineHealthNetwork least;
  static ServiceSlot<HealthNetwork> slot(least);
  return slot;
}

ServiceSlot<HealthReplication>& HealthReplicationSlot() {
  static LeastHealthReplication least;
  static ServiceSlot<HealthReplication> slot(least);
  return slot;
}

}  // namespace zyn
