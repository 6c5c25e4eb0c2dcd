/*
 * Routes a protocol message by its first byte: with bit 7 set it runs a request on a server
 * protocol and answers, with bit 7 clear it hands a response to a client protocol. OnMessage
 * queues a job, and ProcessMessage later goes through ServeRequest and ProcessRequest to the
 * server's Dispatch. Meanwhile current_ points at the attempt's operation, where SetCurrentOutcome
 * stores the outcome that WriteResponseHead reads. A postponed attempt sends nothing and asks for
 * a rerun. RunDOProtocolCall shares this outcome handling but discards the response.
 */
#include "net/objects/protocol/ProtocolRequestBroker.h"

#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/core/SecurityContexts.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/settings/NamedParameter.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/objects/OperationRegistry.h"
#include "net/objects/protocol/CallProtocolMethodOperation.h"
#include "net/objects/protocol/Protocol.h"
#include "net/objects/protocol/ServerProtocol.h"
#include "net/transport/protocol/JobProcessProtocolMessage.h"
#include "net/transport/prudp/PRUDPEndPoint.h"

namespace Corvane {

namespace {


bool BandwidthCountersOn() {
  const NamedParameter* parameter = FindNamedParameter(u"EnableBandwidthCounters");
  return parameter != nullptr && parameter->GetValue() != 0;
}

/// The operation is on the operation stack for as long as this lives.
class CurrentOperation {
 public:
  CurrentOperation(CallProtocolMethodOperation& operation, CallProtocolMethodOperation*& slot)
      : operation_(operation), slot_(slot), previous_(slot), registry_(OperationRegistry::GetInstance()) {
    // previous_ took the slot's old value in the initializer list, so a request run inside another
    // one gives the outer operation back when it ends.
    slot_ = &operation_;
    if (registry_ != nullptr) registry_->PushCurrentOperation(operation_);
  }
  ~CurrentOperation() {
    if (registry_ != nullptr) registry_->PopCurrentOperation(operation_);
    slot_ = previous_;
  }
  CurrentOperation(const CurrentOperation&) = delete;
  CurrentOperation& operator=(const CurrentOperation&) = delete;

 private:
  CallProtocolMethodOperation& operation_;
  CallProtocolMethodOperation*& slot_;
  CallProtocolMethodOperation* previous_;
  OperationRegistry* registry_;
};

void TraceReadPastEnd(Buffer& buffer, uint8_t key, ByteStream& stream, EndPoint& endPoint) {
  if (!EventLog::GetInstance().Passes(kLogError)) return;
  const uint32_t length = buffer.GetLength();
  // Clamped to 0, because the unsigned difference would wrap if the position lay beyond the
  // length.
  const uint32_t left = stream.GetPosition() < length ? length - stream.GetPosition() : 0;
  StringStream text;
  text.Append("ProtocolRequestBroker: Error processing message. pBuffer=")
      .AppendPointer(&buffer)
      .Append(" key=")
      .Append(uint32_t{key})
      .Append(" CntSize=")
      .Append(length)
      .Append(" Size=")
      .Append(left)
      .Append("  EndPoint: CID=")
      .Append(endPoint.GetConnectionID())
      .Append(" PID=")
      .Append(endPoint.GetPrincipalID())
      .Append(" URL=")
      .Append(endPoint.GetURL().GetURL());
  Trace(kLogError, text);
}

}  // namespace

ProtocolRequestBroker::ProtocolRequestBroker(ProtocolRequestBroker* parent) : parent_(parent) {}

ProtocolRequestBroker::~ProtocolRequestBroker() {
  // The registry does not own its protocols, but it does touch them here: one destroyed earlier
  // must have been unregistered first.
  for (auto& [key, protocol] : registry_) protocol->SetBroker(nullptr);
}

bool ProtocolRequestBroker::RegisterProtocol(Protocol& protocol) {
  MainLockHold hold;
  const uint8_t key = static_cast<uint8_t>(protocol.GetProtocolId() | (protocol.IsServer() == 1 ? kRequestBit : 0));
  protocol.SetBroker(this);
  return registry_.emplace(key, &protocol).second;
}

void ProtocolRequestBroker::UnregisterProtocol(Protocol& protocol) {
  MainLockHold hold;
  const uint8_t key = static_cast<uint8_t>(protocol.GetProtocolId() | (protocol.IsServer() == 1 ? kRequestBit : 0));
  const auto found = registry_.find(key);
  // The key is rebuilt from the current id, so the id must not change while registered. The
  // pointer test keeps a protocol that was refused a taken key from removing the one that holds
  // it.
  if (found != registry_.end() && found->second == &protocol) registry_.erase(found);
}

Protocol* ProtocolRequestBroker::FindProtocol(uint8_t key) {
  MainLockHold hold;
  const auto found = registry_.find(key);
  if (found != registry_.end()) return found->second;
  if (parent_ == nullptr) return nullptr;
  Protocol* inParent = parent_->FindProtocol(key);
  Protocol* copy = inParent != nullptr ? inParent->CloneForBroker() : nullptr;
  if (copy == nullptr) return nullptr;
  // The id must be set before registering, since the key is made from it: a server copy without an
  // id, cloned from protocol 5, takes id 5 and so key 0x85. RegisterProtocol takes the store lock
  // again, so this relies on the lock being re-entrant.
  if (copy->GetProtocolId() == Protocol::kNoId) copy->SetProtocolId(inParent->GetProtocolId());
  RegisterProtocol(*copy);
  return copy;
}

void ProtocolRequestBroker::OnMessage(PRUDPEndPoint& endPoint, Buffer* buffer) {
  Core* core = Core::GetInstance();
  if (core == nullptr || buffer == nullptr) return;
  auto* operation = new ProtocolMethodOperation;
  core->GetScheduler()->Queue(new JobProcessProtocolMessage(*this, endPoint, operation, buffer));
  // Gives up the reference held since creation, and only after the job has been handed the
  // operation.
  operation->Release();
}

void ProtocolRequestBroker::SetCurrentOutcome(uint32_t outcome) {
  if (current_ != nullptr) current_->SetOutcome(outcome);
}

void ProtocolRequestBroker::ProcessMessage(Buffer& message, EndPoint& endPoint, ProtocolMethodOperation& operation) {
  operation.PrepareForUse();
  ByteStream stream(&message);
  uint8_t key = 0;
  if (!stream.ExtractValue(key)) return TraceReadPastEnd(message, key, stream, endPoint);
  // Read once per message, so that a setting changed while the request runs cannot count one
  // direction without the other.
  const bool counting = BandwidthCountersOn();
  if (counting) counters_.GetPair(key & kProtocolIdMask).incoming.AddSample(message.GetLength());
  currentEndPoint_ = &endPoint;
  if ((key & kRequestBit) != 0) {
    CallProtocolMethodOperation attempt;
    ByteStream response;
    const bool send = ServeRequest(key, stream, response, &endPoint, attempt);
    if (attempt.IsPostponed()) {
      // Whatever the attempt wrote is dropped with the local response; the rerun produces the
      // answer.
      operation.RequestRerun(attempt.GetDelay());
    } else if (send) {
      if (auto* prudp = dynamic_cast<PRUDPEndPoint*>(&endPoint)) {
        Result result;
        prudp->Send(result, response.GetBuffer(), PRUDPEndPoint::kSendReliable);
      }
      if (counting) counters_.GetPair(key & kProtocolIdMask).outgoing.AddSample(response.GetBuffer()->GetLength());
    }
  } else {
    ProcessResponse(key, stream, endPoint);
  }
  currentEndPoint_ = nullptr;
  // The error is looked at once the handler is done, so a request whose body was cut short may
  // already have been answered when this is traced.
  if (stream.HasError()) TraceReadPastEnd(message, key, stream, endPoint);
}

bool ProtocolRequestBroker::ServeRequest(uint8_t key, ByteStream& request, ByteStream& response, EndPoint* endPoint,
                                         CallProtocolMethodOperation& attempt) {
  attempt.StartAttempt();
  CurrentOperation onStack(attempt, current_);
  bool send = false;
  ProcessRequest(key, request, response, send, endPoint);
  // Postponement wins over send: a method may have asked for a response before it was postponed,
  // and the caller must not send that one.
  return send && !attempt.IsPostponed();
}

void ProtocolRequestBroker::ProcessRequest(uint8_t key, ByteStream& request, ByteStream& response, bool& send,
                                           EndPoint* endPoint) {
  const uint8_t id = key & kProtocolIdMask;
  Protocol* protocol = FindProtocol(key);
  uint32_t callId = 0;
  // Read before the protocol is checked, because the unknown-protocol answer also has to carry the
  // call id back to the caller.
  request.ExtractValue(callId);
  ByteStream body;
  if (protocol == nullptr && id == kSilentProtocolId) return;
  // The static_cast below rests on this check. A key without bit 7 can find a client protocol,
  // which then falls to the unknown-protocol branch.
  if (protocol != nullptr && protocol->IsServer() == 1) {
    callPolicy_.Enter();
    static_cast<ServerProtocol*>(protocol)->Dispatch(request, body, send, endPoint);
    callPolicy_.Leave();
  } else {
    if (EventLog::GetInstance().Passes(kLogWarning)) {
      Trace(kLogWarning, "Received a message sent to an unknown protocol (ID %u, Type %s)", id,
            (key & kRequestBit) != 0 ? "server" : "client");
    }
    send = true;
    SetCurrentOutcome(kOutcomeUnknownProtocol);
  }
  if (!send) return;
  // Clearing bit 7 makes the receiver treat the message as a response: a request with key 0x85 is
  // answered with first byte 0x05.
  response.AppendValue<uint8_t>(key & kProtocolIdMask);
  WriteResponseHead(response, callId);
  // The body was kept in its own stream because the outcome is known only after Dispatch. On
  // failure it is left out, so return values written before the failure do not reach the caller.
  if (current_ == nullptr || IsSuccessCode(current_->GetOutcome())) response.AppendBuffer(*body.GetBuffer());
}

// With no current operation the outcome counts as success. For call id 7 a success is written as
// flag 1, then 7; an unknown protocol gives flag 0, then 0x80010002, then 7. The code precedes the
// call id, and a reader has to follow that order.
void ProtocolRequestBroker::WriteResponseHead(ByteStream& response, uint32_t callId) {
  const uint32_t outcome = current_ != nullptr ? current_->GetOutcome() : kOutcomeSuccess;
  if (IsSuccessCode(outcome)) {
    response.AppendValue<uint8_t>(Protocol::kResponseSucceeded);
  } else {
    response.AppendValue<uint8_t>(Protocol::kResponseFailed);
    response.AppendValue<uint32_t>(outcome);
  }
  response.AppendValue<uint32_t>(callId);
}

void ProtocolRequestBroker::ProcessResponse(uint8_t key, ByteStream& stream, EndPoint& endPoint) {
  MainLockHold hold;
  // With a parent the look-up goes straight there, because FindProtocol on this broker could clone
  // the parent's client and register the copy here.
  Protocol* client = parent_ != nullptr ? parent_->FindProtocol(key) : FindProtocol(key);
  if (client != nullptr) {
    client->ProcessResponse(stream, &endPoint);
  } else if (EventLog::GetInstance().Passes(kLogWarning)) {
    Trace(kLogWarning, "Received a message sent to an unknown client protocol (ID %u)", key & kProtocolIdMask);
  }
}

// Differs from ProcessRequest in that the caller has already picked the server and the response
// starts at the outcome flag, without a protocol id byte. A null server is answered with the
// unknown-protocol outcome.
void ProtocolRequestBroker::ProcessDOProtocolCall(ServerProtocol* server, ByteStream& request, ByteStream& response,
                                                  bool& send, EndPoint* endPoint) {
  uint32_t callId = 0;
  request.ExtractValue(callId);
  ByteStream body;
  if (server != nullptr) {
    callPolicy_.Enter();
    server->Dispatch(request, body, send, endPoint);
    callPolicy_.Leave();
  } else {
    send = true;
    SetCurrentOutcome(kOutcomeUnknownProtocol);
  }
  if (!send) return;
  WriteResponseHead(response, callId);
  if (current_ == nullptr || IsSuccessCode(current_->GetOutcome())) response.AppendBuffer(*body.GetBuffer());
}

bool ProtocolRequestBroker::RunDOProtocolCall(ServerProtocol* server, ByteStream& request, EndPoint* endPoint,
                                              uint32_t& delayMs) {
  CallProtocolMethodOperation attempt;
  attempt.StartAttempt();
  {
    // The inner scope takes the operation off the stack before its delay is read; the attempt
    // itself must outlive that scope.
    CurrentOperation onStack(attempt, current_);
    ByteStream response;
    bool send = false;
    ProcessDOProtocolCall(server, request, response, send, endPoint);
  }
  delayMs = attempt.GetDelay();
  return attempt.IsPostponed();
}

template <typename Tell>
void ProtocolRequestBroker::TellProtocols(EndPoint& endPoint, Tell tell) {
  // An end point that lacks either id is skipped altogether: no protocol is told and no calls are
  // cancelled.
  if (endPoint.GetConnectionID() == 0 || endPoint.GetPrincipalID() == 0) return;
  {
    MainLockHold hold;
    SecurityContexts::Push(endPoint.GetPrincipalID(), endPoint.GetConnectionID());
    // Runs under the store lock and the end point's security context. A hook must not unregister
    // the protocol being told, as erasing that entry would invalidate the loop's iterator.
    for (auto& [key, protocol] : registry_) tell(*protocol);
    SecurityContexts::Pop();
  }
  Core* core = Core::GetInstance();
  if (CallContextRegister* calls = core != nullptr ? core->GetCallContextRegister() : nullptr) {
    calls->CancelCallsOnEndPoint(&endPoint, endPoint.GetConnectionID());
  }
}

void ProtocolRequestBroker::OnEndPointDisconnected(EndPoint& endPoint) {
  TellProtocols(endPoint, [&endPoint](Protocol& protocol) { protocol.OnEndPointDisconnected(&endPoint); });
}

// Shares the disconnect path, so an event also cancels the calls pending on the end point,
// whatever its value.
void ProtocolRequestBroker::OnEndPointEvent(EndPoint& endPoint, uint32_t value) {
  TellProtocols(endPoint, [&endPoint, value](Protocol& protocol) { protocol.OnEndPointEvent(&endPoint, value); });
}

}  // namespace Corvane
