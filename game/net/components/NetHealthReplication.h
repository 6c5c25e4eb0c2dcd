#pragma once
// The health components' replicated twins while the network manager lives: a component's
// duplicate is a NetHealthComponent created and published on the host, and the changes the
// component hands over go to it (health with the maximum of the owner's component, the timed
// state, the armour cells by flat index). The network manager's event list and the protected
// deaths' counter are asked of the answers in force before.
//
//   zyn::NetHealthReplication replication(zyn::HealthReplicationSlot().Get());
//   zyn::ScopedService<zyn::HealthReplication> use(zyn::HealthReplicationSlot(), replication);

#include <cstdint>

#include "engine/instance/components/health/HealthReplication.h"

namespace zyn {

class NetHealthComponent;

class NetHealthReplication final : public HealthReplication {
 public:
  explicit NetHealthReplication(HealthReplication& others) : others_(others) {}

  uint32_t CreateDuplicate(const NetHealthStart& start) override;
  void ReportError(uint32_t code) override;
  void SendHealth(uint32_t handle, int32_t health) override;
  void SendTimer(uint32_t handle, uint64_t time, uint32_t duration) override;
  void SendCellValue(uint32_t handle, uint32_t flatIndex, int32_t value) override;
  void SendCellActive(uint32_t handle, uint32_t flatIndex, bool active) override;
  int32_t DuplicateCounter(uint32_t handle) override { return others_.DuplicateCounter(handle); }
  void Register(HealthComponent& component) override { others_.Register(component); }
  void Unregister(HealthComponent& component) override { others_.Unregister(component); }

  /// The health twin of a handle, or null.
  static NetHealthComponent* Resolve(uint32_t handle);

 private:
  HealthReplication& others_;
};

}  // namespace zyn
