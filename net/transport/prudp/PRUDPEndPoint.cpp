/*
 * Runs the connection to one peer: connecting and disconnecting, splitting messages,
 * retransmission with back-off, keep-alive and faults. Data and disconnect packets go through
 * SendPacketOut, which passes reliable ones through the sliding window and hands others straight
 * to the transport. SendPacket sets the time-out and queues the timer; OnAck then removes the
 * packet and lets the next one go, or OnTimeout repeats it up to a limit. A failure found while
 * sending is parked in pendingFault_ and carried out when the ping timer next fires. SetState also
 * completes a waiting callback.
 */
#include "net/transport/prudp/PRUDPEndPoint.h"

#include <algorithm>

#include "net/kit/core/MainLockHold.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/jobs/Scheduler.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/text/StringStream.h"
#include "net/kit/time/KitClock.h"
#include "net/transport/adapter/TransportAdapter.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/udp/RootTransport.h"
#include "platform/threads/Thread.h"

namespace Corvane {

namespace {

// Timers are looked at once a service period, and round trips under a millisecond measure
// 0: a base time-out below the period would resend every packet still in flight at each
// service, and a base of 0 takes the back-off away, so that twenty transmissions would end
// a connection within half a second of the peer pausing.
constexpr uint32_t kMinBaseTimeOutMs = static_cast<uint32_t>(PRUDPStream::kServicePeriodMs);

// The session id is the low byte of the clock and never 0: a clock of 0x1234 gives 0x34, 0x1200
// gives 1.
uint8_t PickSessionId() {
  const auto low = static_cast<uint8_t>(GetKitTime() & 0xFF);
  return low != 0 ? low : 1;
}

}  // namespace

PRUDPEndPoint::PRUDPEndPoint(PRUDPStream* stream, const StationURL& url)
    : EndPoint(stream, url),
      window_(static_cast<uint16_t>(stream->GetSettings().CopyForEndPoint().windowSize)),
      ownSessionId_(PickSessionId()) {
  const EndPointSettings settings = stream->GetSettings().CopyForEndPoint();
  pingPeriod_ = settings.pingPeriod;
  maxSilence_ = settings.maxSilence;
  roundTrip_.Init(settings.initialRoundTripTime);
  syn_ = new PacketOut(this, kPacketSYN, FLAG_ACK_WANTED, nullptr);
}

PRUDPEndPoint::~PRUDPEndPoint() {
  TimeoutQueue& timeouts = stream_->GetTimeoutQueue();
  DropPing();
  timeouts.Remove(syn_);
  syn_->Release();
  // Timers must leave the queue before the window lets its packets go. Ids are 16 bits wide and
  // wrap, hence the test with != instead of <: low 65534 and next 1 visits 65534, 65535 and 0.
  for (uint16_t id = window_.GetLowId(); window_.GetCount() != 0 && id != window_.GetNextId(); ++id) {
    if (PacketOut* packet = window_.Find(id)) timeouts.Remove(packet);
  }
  window_.Purge();
  reorder_.Clear();
  if (message_ != nullptr) message_->Release();
  if (connectPayload_ != nullptr) connectPayload_->Release();
  SetConnectionID(0);
  SetPrincipalID(0);
  GetTransportAdapter().OnEndPointClosed(GetURL());
}

uint32_t PRUDPEndPoint::GetMaxPayload() const {
  return stream_->GetTransport()->GetMaxDatagramSize() - Packet::kOverheadBytes - kPayloadReserve;
}

void PRUDPEndPoint::SetPingPeriod(uint32_t ms) {
  MainLockHold hold;
  pingPeriod_ = ms;
  if (ping_ == nullptr) return;
  // The queued timer still carries the old period, so the ping is rebuilt; without a ping, storing
  // the value is enough.
  DropPing();
  MakePing();
}

void PRUDPEndPoint::MakePing() {
  ping_ = new PacketOut(this, kPacketPING, FLAG_ACK_WANTED, nullptr);
  // With pings off the timer still runs, because KeepAliveCheck also carries out pending faults
  // and watches for silence.
  const bool idle = pingPeriod_ == 0 || pingPeriod_ == kDisabled;
  ping_->GetTimeoutRecord()->SetRetransmitTimeOut(idle ? kIdlePingTimerMs : pingPeriod_);
  stream_->GetTimeoutQueue().Add(ping_);
}

void PRUDPEndPoint::DropPing() {
  if (ping_ == nullptr) return;
  stream_->GetTimeoutQueue().Remove(ping_);
  ping_->Release();
  ping_ = nullptr;
}

const char* PRUDPEndPoint::GetStateName(uint32_t state) {
  switch (state) {
    case kNotConnected: return "NotConnected";
    case kConnecting: return "Connecting";
    case kConnected: return "Connected";
    case kDisconnecting: return "Disconnecting";
    case kFaulty: return "Faulty";
    default: return "Unknown";
  }
}

void PRUDPEndPoint::DescribeState(StringStream& line) const {
  line.Append(" state ").Append(GetStateName(state_)).Append(" round trip ").Append(GetRoundTrip()).Append(" ms");
  if (pendingFault_ != NET_FAULT_NONE) line.Append(" pending fault ").Append(GetFaultReasonName(pendingFault_));
}

void PRUDPEndPoint::SetState(uint32_t state) {
  const uint32_t previous = state_;
  state_ = state;
  // Without a callback nothing is cleared here; a blocking Connect or Disconnect clears the
  // pending operation itself after its wait.
  if (callback_ == nullptr) return;
  bool success = false;
  // Success means Connecting to Connected, or Disconnecting to NotConnected; any other change
  // fails the pending operation.
  if (previous == kConnecting) success = state == kConnected;
  if (previous == kDisconnecting) success = state == kNotConnected;
  CompletionCallback callback = callback_;
  void* context = context_;
  // Cleared before the call, so that a callback which starts a new Connect or Disconnect does not
  // have its new entries wiped afterwards.
  ClearPendingOperation();
  callback(this, Result(success ? kOutcomeSuccess : kConnectionFailed), context);
}

void PRUDPEndPoint::FailPendingOperation() {
  MainLockHold hold;
  // Faulty is a success for neither operation, so the callback receives kConnectionFailed.
  if (callback_ != nullptr) SetState(kFaulty);
}

void PRUDPEndPoint::ClearPendingOperation() {
  if (connectPayload_ != nullptr) connectPayload_->Release();
  connectPayload_ = nullptr;
  reply_ = nullptr;
  callback_ = nullptr;
  context_ = nullptr;
}

bool PRUDPEndPoint::WaitWhileInState(uint32_t state, uint32_t timeoutMs) {
  const uint64_t deadline = GetKitTime() + timeoutMs;
  for (;;) {
    {
      // The lock covers only the state test; held through the dispatch and the sleep, it would
      // keep out the code that changes the state.
      MainLockHold hold;
      if (state_ != state) return true;
    }
    if (timeoutMs != kNoTimeout && GetKitTime() > deadline) {
      SignalErrorCode(kErrorTimeout);
      return false;
    }
    Scheduler::DispatchCurrent(0);
    platform::SleepMs(kWaitSleepMs);
  }
}

void PRUDPEndPoint::Connect(Result& result, Buffer* payload, Buffer* reply, CompletionCallback callback,
                            void* context, uint32_t timeoutMs) {
  {
    MainLockHold hold;
    // An end point that is disconnecting or faulty is refused as well, unless it is accepted.
    if (IsConnecting() || IsConnected() || (IsNotAccepted() && !IsNotConnected())) {
      result = Result(kNotAllowedInState);
      return;
    }
    connectSent_ = 0;
    // This must precede storing the callback: SetState would otherwise complete the new operation
    // at once, as a failure.
    SetState(kConnecting);
    if (payload != nullptr) payload->AddRef();
    connectPayload_ = payload;
    // The payload is referenced until the operation is cleared, but the reply buffer is not, so
    // the caller must keep it alive until then.
    reply_ = reply;
    callback_ = callback;
    context_ = context;
    const uint32_t limit = timeoutMs == kNoTimeout ? kNoTimeoutMs : timeoutMs;
    // One SYN serves every attempt; each attempt has its own transmissions and back-off.
    syn_->ResetTransmissionCount();
    // The deadline ends the retransmissions of the SYN in OnTimeout, even when transmissions are
    // left.
    syn_->GetTimeoutRecord()->SetExpirationTime(Time{GetKitTime() + limit});
    syn_->SetPeerAddress(GetURL().GetInetAddress());
    SendPacket(syn_);
    if (callback != nullptr) {
      result = Result(kOutcomeSuccess);
      return;
    }
  }
  // The block above has released the lock, so the state can change during the wait. Any end other
  // than Connected gives kWaitTimedOut, including a SYN that ran out of transmissions early.
  WaitWhileInState(kConnecting, timeoutMs);
  MainLockHold hold;
  ClearPendingOperation();
  if (!IsConnected()) {
    SetState(kNotConnected);
    result = Result(kWaitTimedOut);
    return;
  }
  result = Result(kOutcomeSuccess);
}

void PRUDPEndPoint::Disconnect(Result& result, CompletionCallback callback, void* context, uint32_t timeoutMs) {
  {
    MainLockHold hold;
    if (!IsConnected()) {
      result = Result(kNotAllowedInState);
      return;
    }
    SetState(kDisconnecting);
    callback_ = callback;
    context_ = context;
    auto* disconnect = new PacketOut(this, kPacketDISCONNECT, FLAG_RELIABLE | FLAG_ACK_WANTED, nullptr);
    TimeoutRecord* record = disconnect->GetTimeoutRecord();
    record->SetExpirationDelay(timeoutMs == kNoTimeout ? kNoTimeoutMs : timeoutMs);
    // SendPacket computes no time-out while it holds a DISCONNECT back behind pending data, so
    // this value sets how often it tries again.
    record->SetRetransmitTimeOut(kDisconnectRetransmitMs);
    stream_->GetTimeoutQueue().Add(disconnect);
    result = SendPacketOut(disconnect);
    disconnect->Release();
    if (!result.IsSuccess() || callback != nullptr) return;
  }
  WaitWhileInState(kDisconnecting, timeoutMs);
  MainLockHold hold;
  ClearPendingOperation();
  if (!IsNotConnected()) {
    SetState(kNotConnected);
    result = Result(kWaitTimedOut);
    return;
  }
  result = Result(kOutcomeSuccess);
}

void PRUDPEndPoint::Send(Result& result, Buffer* message, uint32_t options) {
  MainLockHold hold;
  if (!IsConnected() && !IsAccepted()) {
    result = Result(kNotAllowedInState);
    return;
  }
  uint8_t flags = (options & kSendReliable) != 0 ? FLAG_RELIABLE | FLAG_ACK_WANTED : 0;
  if ((options & kSendSecondary) != 0) flags |= FLAG_SECONDARY;
  const bool urgent = (options & kSendUrgent) != 0;
  const uint32_t length = message != nullptr ? message->GetLength() : 0;
  if (length > GetMaxPayload()) {
    // Only reliable messages are split; an unreliable one above the payload limit is refused
    // whole.
    if ((flags & FLAG_RELIABLE) == 0) {
      result = Result(kMessageTooLarge);
      return;
    }
    SendFragments(result, *message, flags, urgent);
    return;
  }
  auto* packet = new PacketOut(this, kPacketDATA, flags, message);
  packet->SetUrgent(urgent);
  result = SendPacketOut(packet);
  packet->Release();
}

void PRUDPEndPoint::SendFragments(Result& result, Buffer& message, uint8_t flags, bool urgent) {
  const uint32_t piece = GetMaxPayload();
  const uint32_t length = message.GetLength();
  uint8_t part = kFirstPartNumber;
  for (uint32_t offset = 0; offset < length; offset += piece) {
    const uint32_t size = std::min(piece, length - offset);
    auto* buffer = new Buffer(stream_->GetTransport()->GetMaxDatagramSize());
    buffer->Write(message.GetData() + offset, size);
    auto* packet = new PacketOut(this, kPacketDATA, flags, buffer);
    buffer->Release();
    const bool last = offset + size == length;
    // Part number 0 marks the last part, so the count wraps from 0xFF to kFirstPartNumber. With a
    // payload limit of 1000, a message of 2500 bytes goes out as 1000, 1000 and 500, the last
    // numbered 0.
    packet->SetPartNumber(last ? 0 : part);
    packet->SetUrgent(urgent);
    if (!last) part = part == 0xFF ? kFirstPartNumber : static_cast<uint8_t>(part + 1);
    result = SendPacketOut(packet);
    packet->Release();
    // The refused part has already set the pending fault, so sending the remaining parts would
    // serve no purpose.
    if (!result.IsSuccess()) return;
  }
}

Result PRUDPEndPoint::SendPacketOut(PacketOut* packet) {
  packet->SetPeerAddress(GetURL().GetInetAddress());
  packet->SetSignature(peerSignature_);
  packet->SetSessionId(ownSessionId_);
  TransportStatistics& statistics = stream_->GetTransport()->GetStatistics();
  if (packet->HasFlag(FLAG_RELIABLE)) {
    statistics.Add(TransportStatistics::kReliableXmit, 1);
    // Only a packet not yet transmitted enters the window. A refusal is treated as a time-out
    // fault, raised when the ping timer next fires.
    if (packet->GetTransmissionCount() == 0 && !window_.Push(packet)) {
      pendingFault_ = NET_FAULT_TIMEOUT;
      if (EventLog::GetInstance().Passes(kLogError)) {
        StringStream text;
        text.Append("[[Error Code == Transport::CongestedEndPoint (").Append(kCongested).Append(")]]   EndPoint: ");
        text.Append(GetURL().GetURL()).Append(" is congested. A fault is signaled.");
        Corvane::Trace(kLogError, text);
      }
      return Result(kCongested);
    }
    // The window chooses what goes out, which need not be this packet. Success therefore means
    // accepted, not sent: a waiting packet leaves when an acknowledgement makes room.
    if (PacketOut* next = window_.NextToSend()) {
      lastSend_ = GetKitTime();
      SendPacket(next);
    }
    return Result(kOutcomeSuccess);
  }
  if (!packet->HasFlag(FLAG_ACK)) {
    statistics.Add(TransportStatistics::kUnreliableXmit, 1);
    // Only unreliable data draws from this counter; a ping gets its id in KeepAliveCheck.
    if (packet->GetType() == kPacketDATA) packet->SetSequenceId(nextUnreliableSend_++);
  }
  SendToTransport(packet);
  return Result(kOutcomeSuccess);
}

void PRUDPEndPoint::SendToTransport(PacketOut* packet) {
  stream_->GetTransport()->Send(localPort_, stream_->GetType(), stream_->GetStreamId(), GetURL().GetStreamID(), packet,
                                false);
}

void PRUDPEndPoint::SendPacket(PacketOut* packet) {
  TimeoutQueue& timeouts = stream_->GetTimeoutQueue();
  // A DISCONNECT waits until the data ahead of it is done: it goes back to the queue uncounted,
  // and each time-out tries again.
  if (packet->GetType() == kPacketDISCONNECT && window_.HasPendingData()) {
    timeouts.Add(packet);
    return;
  }
  packet->CountTransmission();
  const uint32_t n = packet->GetTransmissionCount();
  const StreamSettings& settings = stream_->GetSettings();
  const float factor = n < settings.backOffThreshold ? settings.earlyBackOffFactor : settings.lateBackOffFactor;
  // The count is at least 1 here, so the product is not 0. The third transmission with a base of
  // 200 ms, if above the minimum, and a factor of 1.5 waits 3 * 200 * 1.5 = 900 ms.
  const uint32_t product = n * std::max(roundTrip_.GetBaseTimeOut(), kMinBaseTimeOutMs);
  const auto timeOut = static_cast<uint32_t>(static_cast<float>(product) * factor);
  if (n > 1) stream_->GetTransport()->GetStatistics().Add(TransportStatistics::kReliableRexmit, 1);
  packet->GetTimeoutRecord()->SetRetransmitTimeOut(timeOut);
  timeouts.Add(packet);
  SendToTransport(packet);
}

void PRUDPEndPoint::OnAck(PacketIn* ack) {
  PacketOut* packet = window_.Find(ack->GetSequenceId());
  // An acknowledgement for an id no longer in the window, such as a duplicate, is ignored.
  if (packet == nullptr) return;
  // After several transmissions it is unclear which one was acknowledged, so such packets give no
  // round-trip sample.
  if (packet->GetTransmissionCount() < stream_->GetSettings().roundTripSampleLimit) {
    roundTrip_.AddSample(static_cast<uint32_t>(ack->GetTimeStamp().value - packet->GetTimeStamp().value));
  }
  // The timer goes first, while the window still holds the packet.
  stream_->GetTimeoutQueue().Remove(packet);
  window_.Acknowledged(ack->GetSequenceId());
  if (PacketOut* next = window_.NextToSend()) {
    lastSend_ = GetKitTime();
    SendPacket(next);
  }
}

void PRUDPEndPoint::OnTimeout(PacketOut* packet) {
  if (packet->GetType() == kPacketPING) {
    KeepAliveCheck();
    return;
  }
  if (packet->GetTransmissionCount() < stream_->GetSettings().maxTransmissions &&
      !packet->GetTimeoutRecord()->IsExpired()) {
    SendPacket(packet);
    return;
  }
  const uint8_t type = packet->GetType();
  // An unanswered DISCONNECT ends in NotConnected, which SetState reports as success; for an
  // unanswered SYN or CONNECT the same state is a failure.
  if (type == kPacketDISCONNECT && IsDisconnecting()) SetState(kNotConnected);
  if ((type == kPacketSYN || type == kPacketCONNECT) && IsConnecting()) SetState(kNotConnected);
  pendingFault_ = NET_FAULT_TIMEOUT;
}

void PRUDPEndPoint::KeepAliveCheck() {
  if (pendingFault_ != NET_FAULT_NONE) {
    Fault(pendingFault_);
    // Returning is required: for a connected or accepted end point Fault has dropped the ping, and
    // the code below would use a null ping_.
    return;
  }
  const uint64_t now = GetKitTime();
  if (maxSilence_ != kDisabled && now - lastReceive_ > maxSilence_) {
    Fault(NET_FAULT_TIMEOUT);
    return;
  }
  if (now - lastSend_ > pingPeriod_ && stream_->GetSettings().pingsEnabled != 0) {
    ping_->SetSequenceId(static_cast<uint16_t>(ping_->GetSequenceId() + 1));
    if (pingPeriod_ != 0 && pingPeriod_ != kDisabled) SendPacketOut(ping_);
  }
  // The ping is queued again whether or not it was sent, which keeps these checks going.
  stream_->GetTimeoutQueue().Add(ping_);
}

void PRUDPEndPoint::SignalFault(uint32_t reason, bool now) {
  MainLockHold hold;
  if (now) {
    Fault(reason);
  } else {
    // Deferred to the ping timer, so the handler is not called from within the caller's own call.
    pendingFault_ = reason;
  }
}

void PRUDPEndPoint::Fault(uint32_t reason) {
  if (IsConnected() || IsAccepted()) {
    SetState(kFaulty);
    DropPing();
    if (EndPointEventHandler* handler = GetEventHandler()) handler->OnFault(this, reason);
    ClearAccepted();
    // Comes last because the stream may remove this end point; no member is used after it.
    stream_->RemoveIfUnused(this);
  } else if (IsConnecting() || IsDisconnecting()) {
    // A connection still opening or closing has no OnFault call; the waiting caller or the
    // callback learns of the end through the state.
    SetState(kNotConnected);
  }
}

}  // namespace Corvane
