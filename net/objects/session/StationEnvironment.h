#pragma once
// What duplicated objects ask of stations and the session, answered by the station
// manager of a kit's DOCore protocols, for as long as this lives: a station is used at
// once when connected, its connection is made first (work for it waits in the connection
// job) or it cannot be reached; the session role and master come from the session object,
// a leaving station from its station object, and the station that takes over the local
// masters is the first connected, participating remote one.
//
//   Corvane::DOCoreProtocols protocols(scheduler, transport);
//   Corvane::StationEnvironment environment(protocols);   // installed until it goes

#include "engine/core/statics/Service.h"
#include "net/objects/DOEnvironment.h"

namespace Corvane {

class DOCoreProtocols;

class StationEnvironment final : public DOEnvironment {
 public:
  explicit StationEnvironment(DOCoreProtocols& protocols);
  StationEnvironment(const StationEnvironment&) = delete;
  StationEnvironment& operator=(const StationEnvironment&) = delete;

  uint32_t GetSessionRole() override;
  /// The station manager's Connect: connected, connecting (a connection job runs) or not.
  Connection ConnectStation(DOHandle station) override;
  /// Parked in the station's connection job; dropped when none runs.
  void QueueOnStation(DOHandle station, DOOperation* operation) override;
  void StationAdded(DuplicatedObject&) override {}
  void StationRemoved(DuplicatedObject&) override {}
  /// While the session object is ending (its state Terminating).
  bool IsSessionDestroying() override;
  /// While the station's object is Leaving.
  bool IsStationLeaving(DOHandle station) override;
  DOHandle FindStationToTakeOver() override;
  void ObjectLeftBehind(DuplicatedObject&) override {}
  /// The station's objects get new masters, or go, in a fault job of their own.
  void StationFaulted(DOHandle station, uint32_t reason) override;
  /// The station's end point fails at its next check.
  void SignalEndPointFault(DOHandle station, uint32_t reason) override;
  /// The round trip its end point measured.
  bool GetRoundTrip(DOHandle station, uint32_t* milliseconds) override;
  DOHandle GetSessionMasterStation() override;
  /// The session master failed: the transport routes nothing any more.
  void StopRoutingThrough(DOHandle station) override;
  /// Queues a JobListenOnWellKnown.
  void ListenOnWellKnown() override;
  /// The port the protocol listens on.
  uint16_t GetPublicPort() override;

 private:
  DOCoreProtocols& protocols_;
  zyn::ScopedService<DOEnvironment> use_;
};

}  // namespace Corvane
