// The receive side of the PRUDP end point: what a packet from the peer does, in-order
// delivery and the reassembly of fragmented messages.

#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/prudp/SequenceOrder.h"
#include "net/transport/udp/RootTransport.h"

namespace Corvane {

void PRUDPEndPoint::ProcessPacket(PacketIn* packet) {
  const uint8_t type = packet->GetType();
  const bool ack = packet->HasFlag(FLAG_ACK);
  if ((type == kPacketSYN && ack) || (type == kPacketCONNECT && !ack)) {
    peerSignature_ = packet->GetConnectionSignature();
  }
  if (type != kPacketSYN) {
    if (peerSessionId_ != 0 && peerSessionId_ != packet->GetSessionId()) {
      // A CONNECT of a new session means the peer started again: this connection is over.
      if (type == kPacketCONNECT && !ack) Fault(NET_FAULT_CONNRESET);
      return;
    }
    if (peerSessionId_ == 0 && type == kPacketCONNECT) peerSessionId_ = packet->GetSessionId();
  }
  if (packet->HasFlag(FLAG_ACK_WANTED)) Acknowledge(packet);
  lastReceive_ = GetKitTime();
  if (packet->HasFlag(FLAG_RELIABLE)) reorder_.Offer(packet);
  switch (type) {
    case kPacketSYN:
      if (ack && IsConnecting() && connectSent_ == 0) OnSynAcknowledged();
      break;
    case kPacketCONNECT:
      OnConnectPacket(packet);
      break;
    case kPacketDATA:
      if (ack) {
        OnAck(packet);
      } else if (!packet->HasFlag(FLAG_RELIABLE)) {
        OnUnreliableData(packet);
      }
      break;
    case kPacketDISCONNECT:
      OnDisconnectPacket(packet);
      break;
    case kPacketPING:
      if (ack && ping_ != nullptr && packet->GetSequenceId() == ping_->GetSequenceId()) {
        roundTrip_.AddSample(static_cast<uint32_t>(packet->GetTimeStamp().value - ping_->GetTimeStamp().value));
      }
      break;
    default:
      break;
  }
  // Every packet the queue yields is taken out, so ids that come round again find no stale
  // entry; only DATA is delivered (CONNECT and DISCONNECT just take their place in order).
  while (PacketIn* next = reorder_.Next()) {
    if (next->GetType() == kPacketDATA) DeliverReliable(next);
    reorder_.Remove(next);
  }
}

void PRUDPEndPoint::Acknowledge(PacketIn* packet) {
  const uint8_t type = packet->GetType();
  Buffer* payload = type == kPacketCONNECT ? packet->GetPayload() : nullptr;
  auto* answer = new PacketOut(this, type, FLAG_ACK, payload);
  answer->SetSequenceId(packet->GetSequenceId());
  answer->SetPartNumber(packet->GetPartNumber());
  SendPacketOut(answer);
  answer->Release();
}

void PRUDPEndPoint::OnSynAcknowledged() {
  auto* connect = new PacketOut(this, kPacketCONNECT, FLAG_RELIABLE | FLAG_ACK_WANTED, connectPayload_);
  connect->SetConnectionSignature(stream_->GetExpectedSignature(GetURL().GetInetAddress()));
  // The whole handshake ends at the connect timeout, whatever transmissions are left.
  connect->GetTimeoutRecord()->SetExpirationTime(syn_->GetTimeoutRecord()->GetExpirationTime());
  SendPacketOut(connect);
  connect->Release();
  stream_->GetTimeoutQueue().Remove(syn_);
  connectSent_ = 1;
}

void PRUDPEndPoint::OnConnectPacket(PacketIn* packet) {
  const bool ack = packet->HasFlag(FLAG_ACK);
  if (IsConnecting() && ack) {
    Buffer* payload = packet->GetPayload();
    if (reply_ != nullptr && payload != nullptr) reply_->Assign(*payload);
    OnAck(packet);
    SetState(kConnected);
  } else if (!ack) {
    SetAccepted();  // the peer connected to us, also while we connect to it
  }
  if (ping_ == nullptr) MakePing();
}

void PRUDPEndPoint::OnDisconnectPacket(PacketIn* packet) {
  if (packet->HasFlag(FLAG_ACK)) {
    if (IsDisconnecting()) SetState(kNotConnected);
    OnAck(packet);
    return;
  }
  const bool wasAccepted = IsAccepted();
  ClearAccepted();
  if (wasAccepted) {
    if (EndPointEventHandler* handler = GetEventHandler()) handler->OnDisconnect(this);
  }
  stream_->RemoveIfUnused(this);
}

void PRUDPEndPoint::OnUnreliableData(PacketIn* packet) {
  const int32_t gap = SequenceDifference(packet->GetSequenceId(), nextUnreliableExpected_);
  TransportStatistics& statistics = stream_->GetTransport()->GetStatistics();
  if (gap < 0) {
    // A late packet was counted lost when the ones after it arrived.
    statistics.Add(TransportStatistics::kPacketsLost, static_cast<uint32_t>(-1));
  } else {
    statistics.Add(TransportStatistics::kPacketsLost, static_cast<uint32_t>(gap));
    nextUnreliableExpected_ = static_cast<uint16_t>(packet->GetSequenceId() + 1);
  }
  if (EndPointEventHandler* handler = GetEventHandler()) handler->OnData(this, packet->GetPayload());
}

void PRUDPEndPoint::DiscardMessage() {
  if (message_ != nullptr) message_->Release();
  message_ = nullptr;
  nextPart_ = kFirstPartNumber;
  discarding_ = true;
}

void PRUDPEndPoint::DeliverReliable(PacketIn* packet) {
  Buffer* payload = packet->GetPayload();
  const uint32_t size = payload != nullptr ? payload->GetLength() : 0;
  const uint8_t part = packet->GetPartNumber();
  if (discarding_) {
    // The rest of a discarded message, up to its last fragment, is no message of its own.
    if (part == 0) discarding_ = false;
    return;
  }
  const bool started = message_ == nullptr;
  if (started) message_ = payload != nullptr ? new Buffer(*payload) : new Buffer(0);
  if (part != 0 && part != nextPart_) {
    DiscardMessage();
    return;
  }
  if (!started) {
    const uint32_t limit = stream_->GetSettings().maxMessageSize;
    if (uint64_t{message_->GetLength()} + size > limit) {
      if (EventLog::GetInstance().Passes(kLogWarning)) {
        Corvane::Trace(kLogWarning, "PRUDPEndPoint discarded a fragmented message growing past %u bytes", limit);
      }
      DiscardMessage();
      return;
    }
    if (payload != nullptr) message_->Append(*payload);
  }
  if (part == 0) {
    Buffer* message = message_;
    message_ = nullptr;
    nextPart_ = kFirstPartNumber;
    if (EndPointEventHandler* handler = GetEventHandler()) handler->OnData(this, message);
    message->Release();
    return;
  }
  nextPart_ = nextPart_ == 0xFF ? kFirstPartNumber : static_cast<uint8_t>(nextPart_ + 1);
}

}  // namespace Corvane
