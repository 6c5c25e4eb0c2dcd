#pragma once
// A protocol that serves requests: each runs its method under the store lock (unless the
// protocol runs without it) with the caller's context pushed, and is counted: calls,
// request and response traffic per protocol, and blocking, non-blocking and slow requests
// for every server protocol of the process.
//
//   bool send = false;
//   server.Dispatch(request, response, send, endPoint);   // DispatchMethod writes the response

#include <cstdint>
#include <memory>

#include "net/kit/statistics/RateCounter.h"
#include "net/objects/protocol/Protocol.h"

namespace Corvane {

class ServerProtocol : public Protocol {
 public:
  /// A request slower than this counts as slow.
  static constexpr uint64_t kSlowRequestMs = 500;

  explicit ServerProtocol(uint32_t options);
  uint32_t IsServer() const override { return 1; }

  /// Runs the request's method (the stream stands after the call id); `send` says
  /// whether the response is sent.
  void Dispatch(ByteStream& request, ByteStream& response, bool& send, EndPoint* endPoint);

  RateCounter& GetCalls() { return calls_; }
  RateCounter& GetRequestTraffic() { return requestTraffic_; }
  RateCounter& GetResponseTraffic() { return responseTraffic_; }
  /// The process-wide counters of server requests.
  static RateCounter& GetNonBlockingRequests();
  static RateCounter& GetBlockingRequests();
  static RateCounter& GetSlowRequestsTotal();
  static RateCounter& GetSlowRequestsExecution();

 protected:
  /// Reads the method id and its arguments, runs it and writes its response body.
  virtual void DispatchMethod(ByteStream& request, ByteStream& response, bool& send, EndPoint* endPoint) = 0;

 private:
  /// Names the counters after the component (or "Protocol %d") at the first call.
  void NameCounters();

  bool named_ = false;
  RateCounter calls_;
  RateCounter requestTraffic_;
  RateCounter responseTraffic_;
};

}  // namespace Corvane
