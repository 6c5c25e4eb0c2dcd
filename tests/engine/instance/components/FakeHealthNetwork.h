#pragma once
// A network game for the health tests, both its role and clock and its replication: hosted
// and running unless the test says otherwise, a network clock the test moves, duplicates made
// with a handle the test picks, a counter for the duplicates, and a log of what is sent.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthNetwork.h"
#include "engine/instance/components/health/HealthReplication.h"

namespace test {

class FakeHealthNetwork final : public zyn::HealthNetwork, public zyn::HealthReplication {
 public:
  FakeHealthNetwork() : use_(zyn::HealthNetworkSlot(), *this), useReplication_(zyn::HealthReplicationSlot(), *this) {}
  bool InNetworkGame() override { return online; }
  bool IsSessionHost() override { return host; }
  uint64_t NetworkTimeMs() override { return nowMs; }
  uint32_t CreateDuplicate(const zyn::NetHealthStart& start) override {
    created.health = start.health;
    created.ownerHandle = start.ownerHandle;
    created.timerDuration = start.timerDuration;
    created.cells.assign(start.cells, start.cells + start.cellCount);
    return nextHandle;
  }
  void ReportError(uint32_t code) override { errors.push_back(code); }
  void SendHealth(uint32_t handle, int32_t health) override { sent.push_back(Line(handle, "health", health)); }
  void SendTimer(uint32_t handle, uint64_t time, uint32_t duration) override {
    sent.push_back(Line(handle, "timer", static_cast<int64_t>(time)) + "/" + std::to_string(duration));
  }
  void SendCellValue(uint32_t handle, uint32_t flatIndex, int32_t value) override {
    sent.push_back(Line(handle, "cell " + std::to_string(flatIndex), value));
  }
  void SendCellActive(uint32_t handle, uint32_t flatIndex, bool active) override {
    sent.push_back(Line(handle, "active " + std::to_string(flatIndex), active ? 1 : 0));
  }
  int32_t DuplicateCounter(uint32_t /*handle*/) override { return counter; }
  void Register(zyn::HealthComponent& /*component*/) override { ++registered; }
  void Unregister(zyn::HealthComponent& /*component*/) override { --registered; }

  struct Created {
    int32_t health = 0;
    uint32_t ownerHandle = 0;
    uint32_t timerDuration = 0;
    std::vector<zyn::NetHealthCell> cells;
  };
  bool online = true;
  bool host = true;
  uint64_t nowMs = 5000;
  uint32_t nextHandle = 0x401;
  Created created;
  std::vector<uint32_t> errors;
  std::vector<std::string> sent;
  int registered = 0;
  int32_t counter = 0;

 private:
  static std::string Line(uint32_t handle, const std::string& what, int64_t value) {
    return std::to_string(handle) + " " + what + " " + std::to_string(value);
  }
  zyn::ScopedService<zyn::HealthNetwork> use_;
  zyn::ScopedService<zyn::HealthReplication> useReplication_;
};

}  // namespace test
