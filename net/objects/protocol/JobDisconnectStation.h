#pragma once
// Ends the local station's connection to another one: its station object leaves the
// store, its pending work is cancelled, and once nothing else refers to the object and
// its last queued message has been processed (the end of its stream), the end point is
// closed. A newer connection request for the station cancels it; the end point then stays
// when the station object is held again.
//
//   manager.Disconnect(*stationObject);   // queued behind the station's running job

#include "net/objects/RefTemplate.h"
#include "net/objects/protocol/JobChangeConnection.h"
#include "net/transport/prudp/PRUDPEndPoint.h"

namespace Corvane {

class DuplicatedObject;

class JobDisconnectStation final : public JobChangeConnection {
 public:
  /// Polls of the waiting steps, and the end point's closing time.
  static constexpr uint32_t kPollMs = 100;
  static constexpr uint32_t kCloseTimeoutMs = 5000;

  explicit JobDisconnectStation(DuplicatedObject& station);
  ~JobDisconnectStation() override;
  const char16_t* GetName() const override { return u"JobDisconnectStation"; }
  /// A cancelled job that has not told its manager goes to WaitForCancellationComplete.
  void BeforeStep() override;

  void Init();
  void DeleteMainReference();
  void ReleaseSystemReferences();
  void WaitForLastReference();
  void QueueEOS();
  void WaitForEOS();
  void InitiateDisconnection();
  void CompleteDisconnection();
  void WaitForCancellationComplete();
  void CompleteCancellation();

 private:
  static void Closed(PRUDPEndPoint* endPoint, const Result& result, void* context);
  void ReleaseEndPoint();

  RefTemplate<> station_;
  PRUDPEndPoint* endPoint_ = nullptr;
};

}  // namespace Corvane
