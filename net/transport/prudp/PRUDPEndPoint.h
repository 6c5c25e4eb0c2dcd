#pragma once
// One connection to one peer stream over PRUDP: the handshake (SYN, CONNECT) and the close
// (DISCONNECT), reliable sends through a sliding window with retransmission, fragmentation
// of long reliable messages and their reassembly, in-order delivery, acknowledgements,
// keep-alive PINGs, the round-trip estimate and the faults of a silent or reset peer.
//
//   Corvane::PRUDPEndPoint* peer = stream.CreateEndPoint(url);       // referenced
//   peer->SetEventHandler(&station);
//   peer->Connect(result, payload, nullptr, OnConnected, context, 5000);
//   ...  // OnConnected(peer, success, context) once the peer answered
//   peer->Send(result, message, Corvane::PRUDPEndPoint::kSendReliable);
//   stream.ReleaseEndPoint(peer);
//
// Every entry point takes the kit's main lock; the synchronous forms of Connect and
// Disconnect (no callback) wait outside it, running the kit's scheduler between sleeps.

#include <cstdint>

#include "net/transport/prudp/EndPoint.h"
#include "net/transport/prudp/ReorderQueue.h"
#include "net/transport/prudp/RoundTripEstimator.h"
#include "net/transport/prudp/SlidingWindow.h"

namespace Corvane {

class PacketIn;
class PacketOut;

class PRUDPEndPoint : public EndPoint {
 public:
  enum State : uint32_t { kNotConnected = 0, kConnecting = 1, kConnected = 2, kDisconnecting = 3, kFaulty = 4 };

  /// Send options.
  static constexpr uint32_t kSendReliable = 1u << 0;
  static constexpr uint32_t kSendSecondary = 1u << 1;
  static constexpr uint32_t kSendUrgent = 1u << 3;

  /// Result codes.
  static constexpr uint32_t kNotAllowedInState = 0x80050002u;
  static constexpr uint32_t kConnectionFailed = 0x80050007u;
  static constexpr uint32_t kWaitTimedOut = 0x80050008u;
  static constexpr uint32_t kCongested = 0x8005000Du;
  static constexpr uint32_t kMessageTooLarge = 0x8001000Au;

  /// A time-out that never passes, and the time it stands for.
  static constexpr uint32_t kNoTimeout = 0xFFFFFFFFu;
  static constexpr uint32_t kNoTimeoutMs = 10000000;
  /// What a period or silence limit of −1 means: disabled.
  static constexpr uint32_t kDisabled = 0xFFFFFFFFu;
  /// The retransmission time-out of a DISCONNECT while data is pending.
  static constexpr uint32_t kDisconnectRetransmitMs = 500;
  /// The ping's timer when pings are off (period 0 or −1).
  static constexpr uint32_t kIdlePingTimerMs = 1000;
  /// The sleep between scheduler passes of a synchronous wait.
  static constexpr uint32_t kWaitSleepMs = 50;
  /// Header bytes a packet adds besides the estimate's overhead (the largest payload of one
  /// packet is the datagram size less both).
  static constexpr uint32_t kPayloadReserve = 8;
  /// The first part number of a fragmented message; 0 marks the last.
  static constexpr uint8_t kFirstPartNumber = 1;

  /// The outcome of a Connect or Disconnect with a callback, on the kit's main lock.
  using CompletionCallback = void (*)(PRUDPEndPoint* endPoint, const Result& result, void* context);

  /// Copies the stream type's ping period, silence limit, window size and initial round-trip
  /// time, makes the window, reorder queue and SYN, and picks its own session id.
  PRUDPEndPoint(PRUDPStream* stream, const StationURL& url);
  /// Only the stream destroys an end point (after it left the stream's map).
  ~PRUDPEndPoint() override;

  bool IsNotConnected() const { return state_ == kNotConnected; }
  bool IsConnecting() const { return state_ == kConnecting; }
  bool IsDisconnecting() const { return state_ == kDisconnecting; }
  bool IsFaulty() const { return state_ == kFaulty; }
  bool IsConnected() const { return state_ == kConnected; }
  bool IsAccepted() const { return accepted_ != 0; }
  bool IsNotAccepted() const { return accepted_ == 0; }
  void SetAccepted() { accepted_ = 1; }
  void ClearAccepted() { accepted_ = 0; }

  void DisablePing() { SetPingPeriod(kDisabled); }
  /// Stores the period and, when a ping exists, makes it again with the new timer.
  void SetPingPeriod(uint32_t ms);
  void SetMaxSilence(uint32_t ms) { maxSilence_ = ms; }
  uint32_t GetPingPeriod() const { return pingPeriod_; }
  uint32_t GetMaxSilence() const { return maxSilence_; }

  uint32_t GetState() const { return state_; }
  /// Stores the state and completes a pending Connect or Disconnect with its outcome.
  void SetState(uint32_t state);
  /// Completes a pending Connect or Disconnect with a callback as failed (the end point
  /// becomes faulty); nothing when none is pending. The stream calls it before it destroys
  /// the end point.
  void FailPendingOperation();

  uint32_t GetLastRoundTrip() const { return roundTrip_.GetLastSample(); }
  uint32_t GetRoundTrip() const { return roundTrip_.GetRoundTrip(); }
  const RoundTripEstimator& GetRoundTripEstimator() const { return roundTrip_; }

  /// Opens the connection: the payload goes with the CONNECT, the peer's answer payload into
  /// `reply` (may be null). With a callback the result is success at once; without one the
  /// call waits up to `timeoutMs` (kNoTimeout: for ever).
  void Connect(Result& result, Buffer* payload, Buffer* reply, CompletionCallback callback, void* context,
               uint32_t timeoutMs);
  /// Closes a connected end point, once its pending data is acknowledged.
  void Disconnect(Result& result, CompletionCallback callback, void* context, uint32_t timeoutMs);
  /// A message to the peer; reliable ones longer than a packet go in numbered fragments.
  void Send(Result& result, Buffer* message, uint32_t options);
  /// With `now`, faults at once; otherwise at the next keep-alive check.
  void SignalFault(uint32_t reason, bool now);

  /// A packet the stream routed here.
  void ProcessPacket(PacketIn* packet);
  /// A timer of the stream's timeout queue fired for one of this end point's packets.
  void OnTimeout(PacketOut* packet);

  void SetLocalPort(uint16_t port) { localPort_ = port; }
  uint16_t GetLocalPort() const { return localPort_; }
  uint32_t GetPendingFaultReason() const { return pendingFault_; }
  uint32_t GetPeerSignature() const { return peerSignature_; }
  uint8_t GetOwnSessionId() const { return ownSessionId_; }
  const SlidingWindow& GetWindow() const { return window_; }
  const ReorderQueue& GetReorderQueue() const { return reorder_; }
  /// The largest payload of one packet on the stream's transport.
  uint32_t GetMaxPayload() const;

  /// "NotConnected", "Connecting", "Connected", "Disconnecting", "Faulty"; "Unknown" for
  /// any other value.
  static const char* GetStateName(uint32_t state);

 protected:
  /// The state, the round-trip estimate and a pending fault.
  void DescribeState(StringStream& line) const override;

 private:
  /// Stamps the packet for the peer and sends it, reliable ones through the window.
  Result SendPacketOut(PacketOut* packet);
  /// One transmission of a packet that must be acknowledged, with its back-off.
  void SendPacket(PacketOut* packet);
  void SendToTransport(PacketOut* packet);
  void OnAck(PacketIn* ack);
  void Acknowledge(PacketIn* packet);
  void OnSynAcknowledged();
  void OnConnectPacket(PacketIn* packet);
  void OnDisconnectPacket(PacketIn* packet);
  void OnUnreliableData(PacketIn* packet);
  void DeliverReliable(PacketIn* packet);
  /// Throws the message being assembled away with the fragments of it still to come.
  void DiscardMessage();
  void KeepAliveCheck();
  void Fault(uint32_t reason);
  void MakePing();
  void DropPing();
  /// Waits outside the lock while the end point is in `state`; false when the time-out
  /// passed first.
  bool WaitWhileInState(uint32_t state, uint32_t timeoutMs);
  void ClearPendingOperation();
  void SendFragments(Result& result, Buffer& message, uint8_t flags, bool urgent);

  uint16_t localPort_ = 0;
  ReorderQueue reorder_;
  SlidingWindow window_;
  PacketOut* ping_ = nullptr;
  PacketOut* syn_ = nullptr;
  uint8_t connectSent_ = 0;
  uint32_t maxSilence_;
  uint32_t pingPeriod_;
  uint32_t state_ = kNotConnected;
  uint8_t accepted_ = 0;
  uint32_t pendingFault_ = NET_FAULT_NONE;
  RoundTripEstimator roundTrip_;
  uint64_t lastSend_ = 0;
  uint64_t lastReceive_ = 0;
  uint16_t nextUnreliableSend_ = 0;
  uint16_t nextUnreliableExpected_ = 0;
  Buffer* message_ = nullptr;
  uint8_t nextPart_ = kFirstPartNumber;
  bool discarding_ = false;  // the fragments of a discarded message are dropped through its last
  uint32_t peerSignature_ = 0;
  uint8_t peerSessionId_ = 0;
  uint8_t ownSessionId_;
  // The Connect or Disconnect in progress.
  Buffer* connectPayload_ = nullptr;
  Buffer* reply_ = nullptr;
  CompletionCallback callback_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace Corvane
