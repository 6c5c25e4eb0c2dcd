#pragma once
// What duplicated objects ask of the layers that hold stations and sessions: whether a
// session exists, connections to stations and the station manager's notices (the local
// station's handle is the DOCore's). Until those layers install theirs, the
// least default answers the session's questions from the session object and the rest as
// a kit with no station does.
//
//   Corvane::DOEnvironment& env = Corvane::GetDOEnvironment();
//   if (env.GetSessionRole() == 0) ...   // no session: objects are made without ids

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class DuplicatedObject;
class DOOperation;

class DOEnvironment {
 public:
  /// What a request to connect to a station answers.
  enum class Connection : uint8_t { kConnected = 0, kUnreachable = 1, kConnecting = 2 };

  /// The session role of the station that holds the session object's master.
  static constexpr uint32_t kSessionMasterRole = 1;

  virtual ~DOEnvironment() = default;
  /// The session role (0 when no session object exists).
  virtual uint32_t GetSessionRole() = 0;
  /// Asks for a connection to the station.
  virtual Connection ConnectStation(DOHandle station) = 0;
  /// Keeps `operation` (owned from now on) to run on its target once the station is connected.
  virtual void QueueOnStation(DOHandle station, DOOperation* operation) = 0;
  /// A station object entered the store, or lost its main reference.
  virtual void StationAdded(DuplicatedObject& station) = 0;
  virtual void StationRemoved(DuplicatedObject& station) = 0;
  /// True while the session object is being destroyed: deletions then tell no duplica.
  virtual bool IsSessionDestroying() = 0;
  /// True while the station is leaving the session: nothing is fetched from or for it.
  virtual bool IsStationLeaving(DOHandle station) = 0;
  /// The station that takes over the local masters when the local station leaves: the
  /// first in handle order that is remote, connected, participating and not faulty;
  /// 0 when none can.
  virtual DOHandle FindStationToTakeOver() = 0;
  /// An object outlived its subset's termination: the core is traced and the event counted.
  virtual void ObjectLeftBehind(DuplicatedObject& object) = 0;
  /// A station was declared Faulted, or its end point failed: its fault handling starts
  /// with the reason.
  virtual void StationFaulted(DOHandle station, uint32_t reason) = 0;
  /// The end point to the station fails with the reason at its next periodic check
  /// (nothing without one).
  virtual void SignalEndPointFault(DOHandle station, uint32_t reason) = 0;
  /// The smoothed round-trip time (ms) of the connection to the station; false when there is
  /// no connection to it.
  virtual bool GetRoundTrip(DOHandle station, uint32_t* milliseconds) = 0;
  /// The station that holds the session object's master (0 without a session object).
  virtual DOHandle GetSessionMasterStation() = 0;
  /// The station, which failed, is the session master: connections stop being routed
  /// through it.
  virtual void StopRoutingThrough(DOHandle station) = 0;
  /// A station object was destroyed: the local station takes the kit's well-known port
  /// when no station of its machine with a smaller handle holds it.
  virtual void ListenOnWellKnown() = 0;
  /// The port the object-duplication protocol takes connections on (0: not listening).
  virtual uint16_t GetPublicPort() = 0;
};

/// The session role and master come from the session object; connections are
/// unreachable (no round trip), queued operations are dropped, no station leaves or takes over, no end point faults and
/// none is closed, and nothing listens on the well-known port or any other.
class LeastDOEnvironment final : public DOEnvironment {
 public:
  uint32_t GetSessionRole() override;
  Connection ConnectStation(DOHandle) override { return Connection::kUnreachable; }
  void QueueOnStation(DOHandle, DOOperation* operation) override;
  void StationAdded(DuplicatedObject&) override {}
  void StationRemoved(DuplicatedObject&) override {}
  bool IsSessionDestroying() override { return false; }
  bool IsStationLeaving(DOHandle) override { return false; }
  DOHandle FindStationToTakeOver() override { return DOHandle(); }
  void ObjectLeftBehind(DuplicatedObject&) override {}
  void StationFaulted(DOHandle, uint32_t) override {}
  void SignalEndPointFault(DOHandle, uint32_t) override {}
  bool GetRoundTrip(DOHandle, uint32_t*) override { return false; }
  DOHandle GetSessionMasterStation() override;
  void StopRoutingThrough(DOHandle) override {}
  void ListenOnWellKnown() override {}
  uint16_t GetPublicPort() override { return 0; }
};

zyn::ServiceSlot<DOEnvironment>& DOEnvironmentSlot();
inline DOEnvironment& GetDOEnvironment() { return DOEnvironmentSlot().Get(); }

}  // namespace Corvane
