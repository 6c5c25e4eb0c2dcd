#pragma once
// The job that opens a connection to another station: it sorts the peer's URLs, then for
// each technique the manager allows (directly, then through the routing relay) tries the
// URLs in turn, preparing NAT traversal where a URL asks for it, resolving the URL and
// running the end point's handshake, each within its share of the deadline. It completes
// the caller's call with the connected end point, a failure or a cancellation.
//
//   scheduler->Queue(new Corvane::JobConnectEndPoint(manager, call.GetRegisterKey(), payload,
//                                                    nullptr, peerURLs, &endPoint, deadline));

#include <cstdint>
#include <list>

#include "net/kit/calls/CallContext.h"
#include "net/kit/errors/Result.h"
#include "net/kit/jobs/StepSequenceJob.h"
#include "net/kit/time/Time.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class Buffer;
class ConnectionManager;
class PRUDPEndPoint;

class JobConnectEndPoint : public StepSequenceJob {
 public:
  static constexpr uint32_t kJobFlags = 0x4000;
  /// The states and results the caller's call completes with.
  static constexpr uint32_t kConnectionFailed = 0x80050002u;
  static constexpr uint32_t kCancelled = 0x80010004u;
  /// How often a pending URL resolution is looked at.
  static constexpr uint32_t kResolutionPollMs = 100;
  /// URL "type" bits: the peer is behind a NAT, and that NAT needs a traversal first.
  static constexpr uint32_t kURLBehindNAT = 1u << 0;
  static constexpr uint32_t kURLNeedsTraversal = 1u << 1;

  /// Shares the payload and the reply buffer (may be null); the first step sorts the URLs.
  JobConnectEndPoint(ConnectionManager& manager, uint32_t callId, Buffer* payload, Buffer* reply,
                     const StationURLList& urls, PRUDPEndPoint** resultSlot, Time deadline);
  ~JobConnectEndPoint() override;

  const char16_t* GetName() const override { return u"JobConnectEndPoint"; }
  /// Ends the job with a cancellation once the caller's call left the register.
  void Cancel();
  uint32_t GetPerURLTimeOut() const { return perURLTimeOut_; }
  const Result& GetResult() const { return result_; }

 private:
  void SortURLs();
  void SelectConnectionTechnique();
  void TryDirectConnect();
  void TryConnectViaRouting();
  void TestCurrentURL();
  void PrepareNATTraversal();
  void ResolveCurrentURL();
  void WaitForURLResolution();
  void TryCurrentURL();
  void ProcessConnectionResult();
  void ProcessConnectionFailure();
  void CheckForUpdatedURL();
  void ConnectionSucceeded();
  void ConnectionFailed();
  void ConnectionCancelled();

  void NextURL();
  void ReleaseCurrent();
  /// Completes the caller's call when it is still registered, and ends the job.
  void CompleteCall(CallContext::State state, uint32_t result);
  static void Connected(PRUDPEndPoint* endPoint, const Result& result, void* job);

  PRUDPEndPoint* current_ = nullptr;
  Result result_{kOutcomeSuccess};
  ConnectionManager& manager_;
  Time deadline_;
  uint32_t perURLTimeOut_ = 0;
  std::list<Step> techniques_;
  CallContext resolution_;
  uint32_t callId_;
  Buffer* payload_;
  Buffer* reply_;
  PRUDPEndPoint** resultSlot_;
  StationURLList urls_;
  StationURLList::iterator url_;
  uint8_t routing_ = 0;
};

}  // namespace Corvane
