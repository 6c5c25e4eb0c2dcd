/*
 * Wraps the running of a server protocol's method: Dispatch sets the caller and security context,
 * takes the store lock unless the options forbid it, calls DispatchMethod, then undoes the context
 * and updates the counters. Slow and blocking request counters are shared by the whole process,
 * while calls and traffic are counted per protocol.
 */
#include "net/objects/protocol/ServerProtocol.h"

#include <string>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/core/SecurityContexts.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/prudp/EndPoint.h"

namespace Corvane {

namespace {

constexpr const char16_t* kUnnamed = u"<unknown>";

uint32_t SizeOf(ByteStream& stream) { return stream.GetBuffer()->GetLength(); }

// Process-lifetime counters, left alive on purpose: their list outlives every kit.
RateCounter& MakeProcessCounter(const char16_t* name) { return *new RateCounter(name, 0, true); }

}  // namespace

// The counters start with a placeholder because the name and id may be set after construction; the
// first Dispatch names them.
ServerProtocol::ServerProtocol(uint32_t options)
    : Protocol(options),
      calls_(kUnnamed, GetKitTime(), false),
      requestTraffic_(kUnnamed, GetKitTime(), false),
      responseTraffic_(kUnnamed, GetKitTime(), false) {}

RateCounter& ServerProtocol::GetNonBlockingRequests() {
  static RateCounter& counter = MakeProcessCounter(u"Non Blocking Requests");
  return counter;
}

RateCounter& ServerProtocol::GetBlockingRequests() {
  static RateCounter& counter = MakeProcessCounter(u"Blocking Requests");
  return counter;
}

RateCounter& ServerProtocol::GetSlowRequestsTotal() {
  static RateCounter& counter = MakeProcessCounter(u"Slow Requests - Total");
  return counter;
}

RateCounter& ServerProtocol::GetSlowRequestsExecution() {
  static RateCounter& counter = MakeProcessCounter(u"Slow Requests - Execution");
  return counter;
}

void ServerProtocol::NameCounters() {
  named_ = true;
  std::u16string base = GetName().IsNull() ? kUnnamed : GetName().GetText();
  // Compares text, not pointers. An unnamed protocol with id 5 gets "Protocol 5/Calls" and so on;
  // a later change of name or id does not rename the counters.
  if (base == kUnnamed) {
    const std::string id = "Protocol " + std::to_string(GetProtocolId());
    base.assign(id.begin(), id.end());
  }
  calls_.SetName((base + u"/Calls").c_str());
  requestTraffic_.SetName((base + u"/RequestTraffic").c_str());
  responseTraffic_.SetName((base + u"/ResponseTraffic").c_str());
}

void ServerProtocol::Dispatch(ByteStream& request, ByteStream& response, bool& send, EndPoint* endPoint) {
  if (!named_) NameCounters();
  calls_.Add(1, GetKitTime());
  if (endPoint != nullptr) {
    SetCurrentCaller(endPoint, endPoint->GetPrincipalID(), endPoint->GetConnectionID());
    SecurityContexts::Push(endPoint->GetPrincipalID(), endPoint->GetConnectionID());
  } else {
    // Pushed even without an end point, so that the Pop below has its match.
    SecurityContexts::Push(0, 0);
  }
  const uint64_t arrived = GetKitTime();
  uint64_t started = arrived;
  if (HasOptions(kWithoutStoreLock)) {
    GetNonBlockingRequests().Add(1, arrived);
    DispatchMethod(request, response, send, endPoint);
  } else {
    MainLockHold hold;
    // Taken once the lock is held, to tell waiting from running: 40 ms of waiting and 10 ms of
    // work measure 50 in total but 10 of execution. Without the lock both start at arrival.
    started = GetKitTime();
    GetBlockingRequests().Add(1, started);
    DispatchMethod(request, response, send, endPoint);
  }
  const uint64_t ended = GetKitTime();
  if (ended - arrived > kSlowRequestMs) GetSlowRequestsTotal().Add(1, ended);
  if (ended - started > kSlowRequestMs) GetSlowRequestsExecution().Add(1, ended);
  SetCurrentCaller(nullptr, 0, 0);
  SecurityContexts::Pop();
  // Overrides what the method chose, and comes before the traffic count so that a suppressed
  // response is not counted.
  if (HasOptions(kNeverRespond)) send = false;
  if (HasOptions(kRegisterWithBroker) && endPoint != nullptr) {
    // Takes the whole buffer's length, including what was read before Dispatch.
    requestTraffic_.Add(SizeOf(request), ended);
    if (send) responseTraffic_.Add(SizeOf(response), ended);
  }
}

}  // namespace Corvane
