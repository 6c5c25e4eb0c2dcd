/*
 * Takes in the packets the transport delivers for one stream, checks their signature and leads
 * each to the end point keyed by peer address and stream id. An end point is made by a local
 * CreateEndPoint or by a peer's CONNECT and stays in the map while it is referenced or accepted.
 * RemoveIfUnused then moves it to a list that Service empties later, so code still running inside
 * the end point can finish. Lookups that hand out a reference raise the count under the same lock
 * hold as the search.
 */
#include "net/transport/prudp/PRUDPStream.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/kit/log/Log.h"
#include "net/kit/statistics/KitGauges.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/text/StringStream.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/urls/StationURLList.h"
#include "net/transport/network/Network.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/TransportEventHandler.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

namespace {

// "Bad Signature" lines are logged at this level or below.
constexpr uint32_t kBadSignatureLogLevel = kLogInfo;

// Lets handlers test one thing: a missing payload and one of length 0 both arrive as null. The
// buffer still belongs to the packet.
Buffer* PayloadOrNull(const Packet& packet) {
  Buffer* payload = packet.GetPayload();
  return payload != nullptr && payload->GetLength() != 0 ? payload : nullptr;
}

// Carries the address only; AcceptConnection adds the stream id, which the map key needs.
StationURL URLOfSender(const PacketIn& packet) {
  StationURL url;
  url.SetInetAddress(packet.GetPeerAddress());
  return url;
}

}  // namespace

PRUDPStream::PRUDPStream(uint32_t type, RootTransport* transport)
    : ConnectionOrientedStream(type, transport), connections_(u"PRUDP Connections", true, kKitGaugePeriodMs) {}

PRUDPStream::~PRUDPStream() {
  MainLockHold hold;
  if (IsRegistered()) ConnectionOrientedStream::Unregister();
  FailPendingOperations();
  closing_ = true;
  // An end point's destructor unregisters its ids and reads the timeout queue: both still stand.
  std::vector<PRUDPEndPoint*> left;
  for (auto& [key, endPoint] : endPoints_) left.push_back(endPoint);
  // Emptied before the deletes, so a RemoveIfUnused reached from a destructor finds no entry and
  // cannot queue the end point for a second delete.
  endPoints_.clear();
  for (PRUDPEndPoint* endPoint : left) delete endPoint;
  DestroyDeleted();
}

bool PRUDPStream::AcceptsURL(const StationURL& url) const { return url.GetType() == StationURL::kSchemePRUDP; }

// A transport set earlier is kept. With no network either, the transport stays null, which is why
// the send paths test for it.
Result PRUDPStream::Initialize() {
  if (GetTransport() == nullptr) {
    if (Network* network = Network::GetInstance()) SetTransport(network->GetTransport());
  }
  return Result(kOutcomeSuccess);
}

uint16_t PRUDPStream::GetLocalPort() const {
  if (localPortOverride_ != 0 || GetTransport() == nullptr) return localPortOverride_;
  return GetTransport()->GetDefaultPort();
}

// Computed from address and port rather than read from an end point, so a SYN can be answered, and
// a packet checked, before any end point exists for the peer.
uint32_t PRUDPStream::GetExpectedSignature(const InetAddress& peer) {
  return signatures_.Generate(peer.GetAddress(), peer.GetPort());
}

bool PRUDPStream::IsConnectionPacketType(uint8_t type) {
  switch (type) {
    case kPacketCONNECT:
    case kPacketDATA:
    case kPacketDISCONNECT:
    case kPacketPING:
    case kPacketROUTE:
    case kPacketRAW:
      return true;
    default:
      return false;
  }
}

// A true result means the packet was consumed, not that anyone wanted it: one for an unknown peer
// also ends this way. The caller may not use the packet after that without a reference of its own.
bool PRUDPStream::ReceivePacket(uint16_t localPort, uint8_t sourceStreamId, PacketIn* packet) {
  if (packet == nullptr) return true;
  const uint8_t type = packet->GetType();
  const uint32_t expected = GetExpectedSignature(packet->GetPeerAddress());
  // SYN is exempt because its answer is what tells the peer the signature, and USER because it
  // belongs to no connection. A DATA packet carrying 7 where 9 is expected stops here, before any
  // end point is looked up.
  if (packet->GetSignature() != expected && type != kPacketSYN && type != kPacketUSER) {
    if (EventLog::GetInstance().Passes(kBadSignatureLogLevel)) {
      StringStream text;
      text.Append(static_cast<uint32_t>(localPort)).Append(": Bad Signature (").Append(packet->GetSignature());
      text.Append(",").Append(expected).Append("), Packet size ").Append(static_cast<uint32_t>(packet->GetSize()));
      text.Append(" from ").Append(packet->GetPeerAddress().GetAddressString()).Append(", Dropped !");
      Trace(kBadSignatureLogLevel, text);
    }
    return false;
  }
  PRUDPEndPoint* endPoint = nullptr;
  switch (type) {
    case kPacketSYN:
      if (!packet->HasFlag(FLAG_ACK)) {
        AnswerSyn(localPort, sourceStreamId, packet, expected);
        packet->Release();
        return true;
      }
      endPoint = FindEndPoint(packet->GetPeerAddress(), sourceStreamId);
      break;
    case kPacketCONNECT:
      // Only a CONNECT without ACK may make an end point. An acknowledgement answers a CONNECT of
      // ours, so its end point must already be in the map.
      endPoint = packet->HasFlag(FLAG_ACK) ? FindEndPoint(packet->GetPeerAddress(), sourceStreamId)
                                           : AcceptConnection(localPort, sourceStreamId, packet);
      break;
    case kPacketUSER:
      if (TransportEventHandler* handler = GetEventHandler()) {
        handler->OnUserPacket(this, PayloadOrNull(*packet), URLOfSender(*packet));
      }
      break;
    default:
      endPoint = FindEndPoint(packet->GetPeerAddress(), sourceStreamId);
      break;
  }
  if (endPoint != nullptr && !endPoint->IsFaulty()) endPoint->ProcessPacket(packet);
  packet->Release();
  return true;
}

// The packet has no end point to take an address from, so the peer address is set by hand. The
// echoed sequence id ties the answer to its SYN.
void PRUDPStream::AnswerSyn(uint16_t localPort, uint8_t sourceStreamId, PacketIn* syn, uint32_t signature) {
  auto* answer = new PacketOut(nullptr, kPacketSYN, FLAG_ACK, nullptr);
  answer->SetSequenceId(syn->GetSequenceId());
  answer->SetConnectionSignature(signature);
  answer->SetPeerAddress(syn->GetPeerAddress());
  if (GetTransport() != nullptr) {
    GetTransport()->Send(localPort, GetType(), GetStreamId(), sourceStreamId, answer, false);
  }
  answer->Release();
}

PRUDPEndPoint* PRUDPStream::AcceptConnection(uint16_t localPort, uint8_t sourceStreamId, PacketIn* connect) {
  StationURL url = URLOfSender(*connect);
  url.SetStreamID(sourceStreamId);
  PRUDPEndPoint* endPoint = FindOrCreate(url, localPort);
  // An accepted end point skips the handler, so a repeated CONNECT does not raise a second
  // connection request. The accepted mark is set later, in ProcessPacket.
  if (endPoint == nullptr || endPoint->IsAccepted()) return endPoint;
  TransportEventHandler* handler = GetEventHandler();
  if (handler == nullptr) return endPoint;
  if (handler->OnConnectionRequest(this, endPoint->GetURL(), PayloadOrNull(*connect), endPoint)) return endPoint;
  // Removes the end point only if nobody references it; one this station is itself connecting with
  // stays in the map, and just this CONNECT is dropped.
  RemoveIfUnused(endPoint);
  return nullptr;
}

PRUDPEndPoint* PRUDPStream::FindEndPoint(const InetAddress& peer, uint8_t peerStreamId) const {
  auto it = endPoints_.find(Key(peer, peerStreamId));
  return it != endPoints_.end() ? it->second : nullptr;
}

// The port applies to a new end point only; one already in the map keeps its own.
PRUDPEndPoint* PRUDPStream::FindOrCreate(const StationURL& url, uint16_t localPort) {
  MainLockHold hold;
  if (!url.IsValid()) return nullptr;
  const Key key(url.GetInetAddress(), url.GetStreamID());
  auto it = endPoints_.find(key);
  if (it != endPoints_.end()) return it->second;
  auto* endPoint = new PRUDPEndPoint(this, url);
  connections_.Add(1);
  endPoint->SetLocalPort(localPort);
  endPoints_.emplace(key, endPoint);
  return endPoint;
}

PRUDPEndPoint* PRUDPStream::CreateEndPoint(const StationURL& url) {
  MainLockHold hold;
  PRUDPEndPoint* endPoint = FindOrCreate(url, GetLocalPort());
  if (endPoint != nullptr) endPoint->RaiseRefCount();
  return endPoint;
}

void PRUDPStream::AddRefEndPoint(PRUDPEndPoint* endPoint) {
  MainLockHold hold;
  endPoint->RaiseRefCount();
}

void PRUDPStream::ReleaseEndPoint(PRUDPEndPoint* endPoint) {
  MainLockHold hold;
  endPoint->LowerRefCount();
  RemoveIfUnused(endPoint);
}

// Either a reference or the accepted mark keeps an end point. With a count of 0 it still stays
// until the peer's DISCONNECT clears the mark and calls here again.
void PRUDPStream::RemoveIfUnused(PRUDPEndPoint* endPoint) {
  MainLockHold hold;
  if (endPoint->GetRefCount() != 0 || endPoint->IsAccepted()) return;
  auto it = endPoints_.find(Key(endPoint->GetURL().GetInetAddress(), endPoint->GetURL().GetStreamID()));
  // The pointer is compared too, since a new end point may already stand under the same key while
  // the old one waits for deletion.
  if (it == endPoints_.end() || it->second != endPoint) return;  // already on its way out
  endPoint->SetConnectionID(0);
  endPoint->SetPrincipalID(0);
  endPoints_.erase(it);
  connections_.Subtract(1);
  // Not deleted here: a DISCONNECT gets here from within ProcessPacket, which goes on to use the
  // end point's reorder queue.
  deleted_.push_back(endPoint);
}

PRUDPEndPoint* PRUDPStream::FindEndPointByConnectionID(uint32_t id) {
  MainLockHold hold;
  PRUDPEndPoint* endPoint = FindByConnectionID(id);
  if (endPoint != nullptr) endPoint->RaiseRefCount();
  return endPoint;
}

// Several end points may share an id, so the pair is matched instead of erasing by key: with A and
// B under 7, removing B leaves A findable.
bool PRUDPStream::Unindex(std::multimap<uint32_t, EndPoint*>& index, uint32_t id, EndPoint* endPoint) {
  auto [first, last] = index.equal_range(id);
  for (auto it = first; it != last; ++it) {
    if (it->second == endPoint) {
      index.erase(it);
      return true;
    }
  }
  return false;
}

void PRUDPStream::RegisterPrincipalID(uint32_t id, EndPoint* endPoint) {
  MainLockHold hold;
  byPrincipal_.emplace(id, endPoint);
}

bool PRUDPStream::UnregisterPrincipalID(uint32_t id, EndPoint* endPoint) {
  MainLockHold hold;
  return Unindex(byPrincipal_, id, endPoint);
}

PRUDPEndPoint* PRUDPStream::FindByPrincipalID(uint32_t id) const {
  MainLockHold hold;
  auto it = byPrincipal_.find(id);
  return it != byPrincipal_.end() ? static_cast<PRUDPEndPoint*>(it->second) : nullptr;
}

void PRUDPStream::RegisterConnectionID(uint32_t id, EndPoint* endPoint) {
  MainLockHold hold;
  byConnection_.emplace(id, endPoint);
}

bool PRUDPStream::UnregisterConnectionID(uint32_t id, EndPoint* endPoint) {
  MainLockHold hold;
  return Unindex(byConnection_, id, endPoint);
}

PRUDPEndPoint* PRUDPStream::FindByConnectionID(uint32_t id) const {
  MainLockHold hold;
  auto it = byConnection_.find(id);
  return it != byConnection_.end() ? static_cast<PRUDPEndPoint*>(it->second) : nullptr;
}

void PRUDPStream::Service() {
  MainLockHold hold;
  const uint64_t now = GetKitTime();
  if (lastService_ == 0) {
    // 0 stands for "never run". Noted at 100, the queue is not run at 125 (25 is not more than 25)
    // but is at 126.
    lastService_ = now;
  } else if (now - lastService_ > kServicePeriodMs) {
    lastService_ = now;
    timeouts_.Service();
  }
  // Runs on every call, whatever the period, and after the queue, so end points removed by a timer
  // go in the same pass.
  DestroyDeleted();
}

void PRUDPStream::FailPendingOperations() {
  MainLockHold hold;
  // Taken whole first: a callback may release its end point, which moves it from the map to
  // the deleted ones (destroyed by the next Service, not now).
  std::vector<PRUDPEndPoint*> every(deleted_);
  for (auto& [key, endPoint] : endPoints_) every.push_back(endPoint);
  for (PRUDPEndPoint* endPoint : every) endPoint->FailPendingOperation();
}

void PRUDPStream::DestroyDeleted() {
  // Destroying an end point may not add to the list, but take it whole in case.
  std::vector<PRUDPEndPoint*> doomed;
  doomed.swap(deleted_);
  for (PRUDPEndPoint* endPoint : doomed) delete endPoint;
}

void PRUDPStream::Unregister() {
  MainLockHold hold;
  ConnectionOrientedStream::Unregister();
  for (auto& [key, endPoint] : endPoints_) endPoint->SetState(PRUDPEndPoint::kFaulty);
}

Result PRUDPStream::SendUser(const StationURL& url, Buffer* payload) {
  if (!url.IsValid()) return Result(kInvalidURL);
  if (payload == nullptr) return Result(kNoPayload);
  MainLockHold hold;
  auto* packet = new PacketOut(nullptr, kPacketUSER, 0, payload);
  packet->SetPeerAddress(url.GetInetAddress());
  // Success means the transport took the packet; with no end point there is no acknowledgement or
  // retransmission. The own stream id is also the target's, so the same stream id is addressed at
  // the other station. A missing transport counts as refused.
  const bool sent = GetTransport() != nullptr &&
                    GetTransport()->Send(GetLocalPort(), GetType(), GetStreamId(), GetStreamId(), packet, false);
  packet->Release();
  return Result(sent ? kOutcomeSuccess : kSendRefused);
}

// The local URLs serve only to choose the target address; an empty list counts as having none. A
// null payload is turned down by SendUser.
Result PRUDPStream::SendBroadcast(Buffer* payload) {
  StationURLList local;
  const bool hasLocal = GetTransportAdapter().GetLocalURLs(local) && !local.empty();
  InetAddress target;
  target.SetAddress(hasLocal ? kBroadcastAddress : kLoopbackAddress);
  target.SetPort(DefaultPort.Get());
  StationURL url;
  url.SetInetAddress(target);
  return SendUser(url, payload);
}

}  // namespace Corvane
