#pragma once
// Connects the local station to another one: tries, in order, the station object it
// holds already, the end point of the join, an end point the station opened to this one
// (once), the station's URLs (from the welcome's table or the session master), and then
// waiting for an end point from the station (ten times, 100 ms apart); the first that
// gives a connected end point attaches it to the station object, made when missing.
// Work that arrives for the station meanwhile is parked here, and the messages the
// protocol kept for it wait there; both run once connected, or end unrun when the
// connection fails.
//
//   manager.QueueJob(new Corvane::JobConnectStation(manager, station));

#include <cstdint>
#include <deque>
#include <memory>

#include "net/kit/calls/CallContext.h"
#include "net/kit/components/SystemComponent.h"
#include "net/objects/protocol/JobChangeConnection.h"
#include "net/objects/protocol/RMCContext.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class DOOperation;
class DuplicatedObject;
class PRUDPEndPoint;
class StationManager;

class JobConnectStation final : public JobChangeConnection {
 public:
  /// Attempts of the incoming-end-point techniques, and the pauses of the job.
  static constexpr uint32_t kIncomingOnce = 1;
  static constexpr uint32_t kIncomingWaits = 10;
  static constexpr uint32_t kRetryMs = 100;
  static constexpr uint32_t kURLPollMs = 50;
  static constexpr uint32_t kCreatingPollMs = 50;
  /// The trace flag of the URLs a session master answered.
  static constexpr uint32_t kTraceURLs = 0x200000;

  JobConnectStation(StationManager& manager, DOHandle station);
  ~JobConnectStation() override;
  const char16_t* GetName() const override { return u"JobConnectStation"; }
  /// A job not yet completing turns to ConnectionCancelled when the manager terminates or
  /// a newer job cancels it.
  void BeforeStep() override;
  /// While it waits for the station object's fetch.
  void Poll() override;
  /// The station object's trace, when it is here.
  void TraceStation(uint32_t flags) override;

  /// The message's processing job waits here (suspended) until the connection is made.
  void ParkMessage(Job* job);
  /// The operation (a clone, taken over) waits here until the connection is made.
  void ParkOperation(DOOperation* operation);
  size_t GetParkedCount() const { return parked_.size(); }
  const Result& GetConnectionResult() const { return connectionResult_; }

  void SelectConnectionTechnique();
  void TryConnectViaUndelete();
  void TryConnectViaInitialEndPoint();
  void TryConnectViaIncomingEndPoint();
  void TryWaitingForIncomingEndPoint();
  void TryConnectViaIncomingEndPointImpl();
  void ProcessIncomingConnectionResult();
  void TryConnectViaURLs();
  void RetrieveURLs();
  void WaitForURLs();
  void PrepareURLs();
  void DirectConnectViaURLs();
  void ProcessConnectionResult();
  void CompleteConnection();
  void ConnectOrphanStation();
  void ProcessConnectOrphanResult();
  void ConnectionSucceeded();
  void ConnectionCancelled();
  void ConnectionFailed();

 private:
  static void IncomingConnected(PRUDPEndPoint* endPoint, const Result& result, void* context);
  void ReleaseParked();
  void CancelParked();
  void DropCandidate();
  /// The station's object, or null.
  DuplicatedObject* FindStation() const;
  bool IsManagerTerminating() const;
  /// The step again later while attempts remain, else the next technique.
  void RetryIncomingOrGoOn();

  StationManager& manager_;
  SystemComponentUse use_;
  PRUDPEndPoint* candidate_ = nullptr;
  Result connectionResult_;
  std::deque<Job*> parked_;
  bool completing_ = false;
  std::deque<Step> techniques_;
  RMCContext* urlCall_;  // its answer goes into urls_
  StationURLList urls_;
  uint32_t incomingAttempts_ = 0;
  CallContext* connectCall_ = new CallContext;
  bool waitingForOrphan_ = false;
};

}  // namespace Corvane
