#pragma once
// The object-duplication protocol of a kit instance: it takes every message a station
// sends about duplicated objects, checks and queues it as a processing job, and in the
// job dispatches it by type (updates, deletions, actions, remote calls and their
// answers, fetches, bundles, join and participant messages). Messages from a station
// still connecting wait on that station until its connection completes. It also holds
// the register of outgoing calls and the list of participants handed to joiners.
//
//   Corvane::ObjDupProtocol protocol(scheduler);    // ObjDupProtocol::GetInstance() == &protocol
//   protocol.OnReceive(station, buffer);             // from the transport: checked and queued
//   scheduler.Dispatch(...);                         // the job runs it
//
// Receiving only checks and queues; everything else runs in scheduler jobs under the
// store lock.

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "net/kit/errors/Result.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/calls/CallRegister.h"
#include "net/objects/protocol/ParticipationManager.h"
#include "net/objects/protocol/ReceivedMessage.h"
#include "net/transport/prudp/EndPoint.h"

namespace Corvane {

class DOProtocolServer;
class DuplicatedObject;
class JoinJob;
class PRUDPEndPoint;
class PRUDPStream;
class ProtocolRequestBroker;
class RootTransport;
class StationLinks;
class Scheduler;
class Selection;

class ObjDupProtocol : public EndPointEventHandler {
 public:
  /// The kit trace flag under which every message is traced as it is processed.
  static constexpr uint32_t kTraceMessages = 0x200;
  /// Protocol flag: welcomes carry the run-time extension's data.
  static constexpr uint32_t kFlagParseTree = 0x4;

  /// The protocol of the instance: the one made last.
  explicit ObjDupProtocol(Scheduler& scheduler);
  ~ObjDupProtocol() override;
  ObjDupProtocol(const ObjDupProtocol&) = delete;
  ObjDupProtocol& operator=(const ObjDupProtocol&) = delete;
  static ObjDupProtocol* GetInstance() { return current_.load(std::memory_order_acquire); }

  /// The transport refused both the session port and an automatic one.
  static constexpr uint32_t kErrorCannotStart = 0xE0030019u;

  /// The stream type and id under which the DO stream takes its connections on the
  /// transport (the stream part of a station URL).
  static constexpr uint32_t kDOStreamType = 1;
  static constexpr uint8_t kDOStreamId = 1;

  /// Listens on the session port of the transport, else on a port the transport chooses,
  /// and registers the DO stream there (when it runs on that transport); true at once when
  /// started already. Neither port: error 0xE0030019 and false.
  bool Start(RootTransport& transport, uint16_t sessionPort);
  /// Stops listening on whichever ports it took, and unregisters the DO stream.
  void Stop();
  /// Takes the kit's well-known port as well (a station of this machine that held it
  /// left); the DO stream is registered on the transport unless it runs already. False
  /// when the transport cannot open the port.
  bool ListenOnSessionPort(RootTransport& transport, uint16_t port);
  bool IsListeningOnSessionPort() const { return onSessionPort_; }
  /// The DO stream, whose connections the protocol takes while it is started.
  void SetDOStream(PRUDPStream* stream) { doStream_ = stream; }
  bool IsStarted() const { return onSessionPort_ || onAutomaticPort_; }
  /// The port listened on (0 when not started).
  uint16_t GetPort() const { return onSessionPort_ ? sessionPort_ : automaticPort_; }

  CallRegister& GetCallRegister() { return calls_; }
  ParticipationManager& GetParticipants() { return participants_; }
  Scheduler& GetScheduler() { return scheduler_; }
  /// The joining station's current join job (null when none).
  void SetJoinJob(JoinJob* job) { joinJob_ = job; }
  JoinJob* GetJoinJob() const { return joinJob_; }
  /// The broker and server that run DOPROTOCOL messages (ignored without them).
  void SetProtocolServer(ProtocolRequestBroker* broker, DOProtocolServer* server) {
    broker_ = broker;
    server_ = server;
  }
  /// The stations' send path: faulty end points and ends of stream are theirs.
  void SetStationLinks(StationLinks* links) { links_ = links; }
  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }

  // --- Receiving ---
  /// A stream payload from the station (empty: the local station), through the end point
  /// when there is one: dropped on a bad checksum, logged and dropped when too short,
  /// otherwise queued for processing.
  void OnReceive(DOHandle station, Buffer* buffer, EndPoint* from = nullptr);
  /// A message on an end point no station object stands for yet (a joiner's).
  void OnData(EndPoint* endPoint, Buffer* message) override { OnReceive(DOHandle(), message, endPoint); }
  /// The participants lose the end point; a station's end point starts its fault handling.
  void OnFault(EndPoint* endPoint, uint32_t reason) override;
  void OnDisconnect(EndPoint* endPoint) override;
  /// The processing job's work. True when the message was kept (waiting on its station,
  /// or a postponed DOPROTOCOL request to run again); otherwise it has been processed or
  /// dropped and the caller frees it.
  bool ProcessMessage(ReceivedMessagePtr& message);
  /// Queues the messages kept for the station, in arrival order.
  void ResumeStation(DOHandle station);
  /// Drops the messages kept for the station (its connection failed).
  void DropPostponed(DOHandle station);
  size_t GetPostponedCount(DOHandle station) const;
  /// Queues the end of the station's messages, as received from the local station.
  void PostEndOfStream(DOHandle station);

  // --- Sending ---
  /// A framed copy of the message to the end point with the send options.
  Result SendToEndPoint(PRUDPEndPoint& endPoint, ByteStream& message, uint32_t options);
  /// A framed copy of the message received from the local station.
  void DeliverLocally(ByteStream& message);
  /// The message to every station of the selection: through the kit instance's multicast
  /// interface when one is installed, else through each station's send path in turn.
  void SendToSelection(const Selection& stations, ByteStream& message, uint32_t flags);

 private:
  /// Reads the message from its type byte and acts on it.
  void Dispatch(uint8_t type, ReceivedMessage& message);
  void ProcessJoinRequest(ReceivedMessage& message);
  void ProcessJoinResponse(ByteStream& in);
  void ProcessUpdate(ReceivedMessage& message);
  void ProcessDelete(ReceivedMessage& message);
  void ProcessAction(ByteStream& in);
  void ProcessCallOutcome(ReceivedMessage& message);
  void ProcessRMCCall(ReceivedMessage& message);
  void ProcessRMCResponse(ByteStream& in);
  void ProcessFetch(ReceivedMessage& message);
  void ProcessBundle(ReceivedMessage& message);
  void ProcessDOProtocol(ReceivedMessage& message);
  void ProcessParticipantsRequest(ReceivedMessage& message);
  void ProcessParticipantsResponse(ByteStream& in);
  void ProcessEndOfStream(ByteStream& in);
  /// Queues a processing job for the message.
  void QueueMessage(ReceivedMessagePtr message, bool atFront = false);
  /// An answer through the station's send path, or the end point the request came on.
  void Reply(ReceivedMessage& request, ByteStream& answer);

  static inline std::atomic<ObjDupProtocol*> current_{nullptr};
  ObjDupProtocol* previous_;
  Scheduler& scheduler_;
  CallRegister calls_;
  ParticipationManager participants_;
  JoinJob* joinJob_ = nullptr;
  ProtocolRequestBroker* broker_ = nullptr;
  DOProtocolServer* server_ = nullptr;
  RootTransport* transport_ = nullptr;
  PRUDPStream* doStream_ = nullptr;
  /// Registers the DO stream on the port listened on, when it runs on that transport.
  void RegisterDOStream(uint16_t port);

  std::optional<uint32_t> rerunDelayMs_;  // set while the request just run was postponed
  bool onSessionPort_ = false;
  bool onAutomaticPort_ = false;
  uint16_t sessionPort_ = 0;
  uint16_t automaticPort_ = 0;
  StationLinks* links_ = nullptr;
  uint32_t flags_ = 0;
  /// Messages of stations still connecting, by station handle, in arrival order.
  std::map<uint32_t, std::deque<ReceivedMessagePtr>> postponed_;
};

/// The local station holds the object's master: a master station is set and it is the
/// local one (an unset local station holds none).
bool IsMasteredHere(const DuplicatedObject& object);

/// The message's trace text (the stream stands after its type byte afterwards).
std::string DescribeMessage(ByteStream& message);

}  // namespace Corvane
