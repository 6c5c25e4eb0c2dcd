#pragma once
// A station environment for benchmarks of duplicated objects: this station is the session's
// master (role 1), every other station is connected already, work queued on a station is
// dropped, and nothing faults, leaves or routes.
//
//   ::test::ConnectedDOEnvironment environment;
//   zyn::ScopedService<Corvane::DOEnvironment> use(Corvane::DOEnvironmentSlot(), environment);

#include <cstdint>

#include "net/objects/DOEnvironment.h"
#include "net/objects/DOOperations.h"

namespace test {

class ConnectedDOEnvironment final : public Corvane::DOEnvironment {
 public:
  uint32_t GetSessionRole() override { return 1; }
  Connection ConnectStation(Corvane::DOHandle) override { return Connection::kConnected; }
  void QueueOnStation(Corvane::DOHandle, Corvane::DOOperation* operation) override { delete operation; }
  void StationAdded(Corvane::DuplicatedObject&) override {}
  void StationRemoved(Corvane::DuplicatedObject&) override {}
  bool IsSessionDestroying() override { return false; }
  bool IsStationLeaving(Corvane::DOHandle) override { return false; }
  Corvane::DOHandle FindStationToTakeOver() override { return Corvane::DOHandle(); }
  void ObjectLeftBehind(Corvane::DuplicatedObject&) override {}
  void StationFaulted(Corvane::DOHandle, uint32_t) override {}
  void SignalEndPointFault(Corvane::DOHandle, uint32_t) override {}
  bool GetRoundTrip(Corvane::DOHandle, uint32_t*) override { return false; }
  Corvane::DOHandle GetSessionMasterStation() override { return Corvane::DOHandle(); }
  void StopRoutingThrough(Corvane::DOHandle) override {}
  void ListenOnWellKnown() override {}
  uint16_t GetPublicPort() override { return 0; }
};

}  // namespace test
