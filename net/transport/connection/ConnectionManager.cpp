/*
 * Ties registered calls to the jobs and end points that do their work. Connect and Disconnect hand
 * on the call's register key instead of a pointer, so a call that has left the register by the
 * time the work ends is simply not found. End points are opened on the streams given to AddStream,
 * which also directs those streams' events back to this object. While the relay address is zero,
 * the routing methods do nothing.
 */
#include "net/transport/connection/ConnectionManager.h"

#include "net/kit/calls/CallContext.h"
#include "net/kit/calls/CallContextRegister.h"
#include "net/kit/core/Core.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/connection/JobConnectEndPoint.h"
#include "net/transport/nat/NATTraversalEngine.h"
#include "net/transport/network/Network.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/routing/RoutingTable.h"
#include "net/transport/udp/RootTransport.h"

namespace Corvane {

namespace {

constexpr uint32_t kDisconnectTimeoutMs = 5000;

/// The call registered under the key, or null once it left the register.
CallContext* FindCall(uint32_t key) {
  Core* core = Core::GetInstance();
  if (core == nullptr || core->GetCallContextRegister() == nullptr) return nullptr;
  return core->GetCallContextRegister()->Find(key);
}

}  // namespace

void ConnectionManager::AddStream(PRUDPStream* stream) {
  stream->SetEventHandler(this);
  streams_.Register(stream);
}

bool ConnectionManager::Connect(CallContext& call, Buffer* payload, Buffer* reply, const StationURLList& urls,
                                PRUDPEndPoint** out, uint32_t timeoutMs) {
  MainLockHold hold;
  Core* core = Core::GetInstance();
  // The call is registered before the job is built because the job keeps only its key. Without a
  // core the call is not even started.
  if (core == nullptr || !call.StartAndRegister()) return false;
  const Time deadline{GetKitTime() + timeoutMs};
  core->GetScheduler()->Queue(
      new JobConnectEndPoint(*this, call.GetRegisterKey(), payload, reply, urls, out, deadline));
  return true;
}

bool ConnectionManager::Disconnect(CallContext& call, PRUDPEndPoint* endPoint) {
  MainLockHold hold;
  if (!call.StartAndRegister()) return false;
  Result result;
  // The key itself travels in the context pointer, so nothing has to be allocated or freed for the
  // callback.
  endPoint->Disconnect(result, &ConnectionManager::Disconnected,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(call.GetRegisterKey())), kDisconnectTimeoutMs);
  return result.IsSuccess();
}

// Gets the key back out of the context and sets the outcome if the call is still registered. The
// end point is released either way, so the caller must not use it after the call completes.
void ConnectionManager::Disconnected(PRUDPEndPoint* endPoint, const Result& result, void* context) {
  MainLockHold hold;
  if (CallContext* call = FindCall(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(context)))) {
    call->SetOutcome(result);
  }
  endPoint->GetStream()->ReleaseEndPoint(endPoint);
}

PRUDPEndPoint* ConnectionManager::CreateEndPointForURL(const StationURL& url) {
  // Only PRUDP streams are added.
  auto* stream = static_cast<PRUDPStream*>(streams_.FindStreamForURL(url));
  if (stream == nullptr) return nullptr;
  PRUDPEndPoint* endPoint = stream->CreateEndPoint(url);
  // A handler the stream has already set is kept; the manager's one only fills the gap.
  if (endPoint != nullptr && endPointHandler_ != nullptr && endPoint->GetEventHandler() == nullptr) {
    endPoint->SetEventHandler(endPointHandler_);
  }
  return endPoint;
}

void ConnectionManager::SetRoutingAddress(const InetAddress& relay) {
  if (routed_) relay_ = relay;
}

void ConnectionManager::RouteEndPoint(PRUDPEndPoint* endPoint) {
  if (relay_.GetAddress() == 0) return;
  // Silence limit and pings are switched off before the relay entry is added; from then on the
  // entry maps the peer's address to the relay for the whole routing stream, not just for this end
  // point.
  endPoint->SetMaxSilence(PRUDPEndPoint::kDisabled);
  endPoint->DisablePing();
  RoutingTable* routing = endPoint->GetStream()->GetTransport()->GetRoutingTable();
  if (routing != nullptr) routing->GetStream().GetRelays().Add(endPoint->GetURL().GetInetAddress(), relay_, true);
}

void ConnectionManager::PrepareRoutedConnect(PRUDPEndPoint* endPoint) {
  if (relay_.GetAddress() == 0) return;
  RouteEndPoint(endPoint);
  Network* network = Network::GetInstance();
  if (network != nullptr && network->GetNATTraversalEngine() != nullptr) {
    network->GetNATTraversalEngine()->RequestTraversal(endPoint->GetURL());
  }
}

bool ConnectionManager::OnConnectionRequest(PRUDPStream*, const StationURL&, Buffer* payload,
                                            PRUDPEndPoint* endPoint) {
  // The validator runs only while the manager is accepting, and a refused end point gets no
  // handler.
  if (!accepting_ || !ValidateConnection(payload, endPoint)) return false;
  if (endPointHandler_ != nullptr && endPoint->GetEventHandler() == nullptr) endPoint->SetEventHandler(endPointHandler_);
  return true;
}

bool ConnectionManager::ValidateConnection(Buffer* payload, PRUDPEndPoint* endPoint) {
  if (validator_ == nullptr) return true;
  Buffer answer(kValidatorAnswerBytes);
  if (!validator_(validatorUser_, payload, answer, endPoint)) return false;
  // The payload doubles as the way back for the answer: on acceptance it is overwritten, even by
  // an empty answer, and on refusal it stays as it came. Without a payload the answer is dropped.
  if (payload != nullptr) payload->Assign(answer);
  return true;
}

}  // namespace Corvane
