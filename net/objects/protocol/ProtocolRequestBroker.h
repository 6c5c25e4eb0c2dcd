#pragma once
// Finds the protocol a protocol message is meant for by its first byte (the protocol id,
// bit 7 set in requests) and runs the request on the server protocol, answering on the
// end point it came from, or hands the response to the client protocol that waits for it.
// The object-duplication protocol's DOPROTOCOL messages reach the duplicated-object
// protocol server through ProcessDOProtocolCall instead.
//
//   Corvane::ProtocolRequestBroker broker(nullptr);
//   broker.RegisterProtocol(server);                   // key: id | 0x80
//   broker.OnMessage(endPoint, buffer);                // a job processes it later
//
// Registration and look-ups take the store lock; requests run inside the call policy.

#include <cstdint>
#include <map>

#include "net/kit/threads/SingleThreadCallPolicy.h"
#include "net/transport/protocol/ProtocolMethodOperation.h"
#include "net/transport/protocol/ProtocolTrafficCounters.h"

namespace Corvane {

class ByteStream;
class CallProtocolMethodOperation;
class EndPoint;
class PRUDPEndPoint;
class Protocol;
class ServerProtocol;

class ProtocolRequestBroker : public ProtocolMessageProcessor {
 public:
  /// Key bit 7: a request to a server protocol.
  static constexpr uint8_t kRequestBit = 0x80;
  static constexpr uint8_t kProtocolIdMask = 0x7F;
  /// Requests to protocol 1 without a server are dropped silently.
  static constexpr uint8_t kSilentProtocolId = 1;
  /// The outcome of a request no protocol serves, or a method none knows.
  static constexpr uint32_t kOutcomeUnknownProtocol = 0x80010002u;

  explicit ProtocolRequestBroker(ProtocolRequestBroker* parent);
  ~ProtocolRequestBroker() override;
  ProtocolRequestBroker(const ProtocolRequestBroker&) = delete;
  ProtocolRequestBroker& operator=(const ProtocolRequestBroker&) = delete;

  /// False when the protocol's key is taken.
  bool RegisterProtocol(Protocol& protocol);
  void UnregisterProtocol(Protocol& protocol);
  /// The protocol of the key, or a copy of the parent's registered here; null when none.
  Protocol* FindProtocol(uint8_t key);

  /// Queues a job that processes the message with the end point.
  void OnMessage(PRUDPEndPoint& endPoint, Buffer* buffer);
  /// The job's work: a request is run and answered, a response handed to its client.
  void ProcessMessage(Buffer& message, EndPoint& endPoint, ProtocolMethodOperation& operation) override;
  /// Runs a request (the stream after its key) with the attempt on the operation stack;
  /// true when its response, written into `response`, is to be sent.
  bool ServeRequest(uint8_t key, ByteStream& request, ByteStream& response, EndPoint* endPoint,
                    CallProtocolMethodOperation& attempt);
  /// The DOPROTOCOL path: the stream stands at the call id; the response (outcome flag,
  /// call id, body) is written when `send` is set.
  void ProcessDOProtocolCall(ServerProtocol* server, ByteStream& request, ByteStream& response, bool& send,
                             EndPoint* endPoint);
  /// A DOPROTOCOL message from the stream's call id on: run with its operation on the
  /// operation stack; its response is discarded (the sender's context is cancelled when
  /// dropped; a migration answers with CALL_OUTCOME).
  /// True when the request was postponed: it is to run again after `delayMs`.
  bool RunDOProtocolCall(ServerProtocol* server, ByteStream& request, EndPoint* endPoint, uint32_t& delayMs);
  /// Every protocol hears of the end point, then the calls pending on it fail.
  void OnEndPointDisconnected(EndPoint& endPoint);
  void OnEndPointEvent(EndPoint& endPoint, uint32_t value);

  /// The operation of the request being run, or null.
  CallProtocolMethodOperation* GetCurrentOperation() const { return current_; }
  /// Sets the outcome of the request being run (nothing without one).
  void SetCurrentOutcome(uint32_t outcome);
  ProtocolCounterTable& GetCounters() { return counters_; }

 private:
  /// Runs a request: its protocol's Dispatch, or the unknown-protocol answer.
  void ProcessRequest(uint8_t key, ByteStream& request, ByteStream& response, bool& send, EndPoint* endPoint);
  void ProcessResponse(uint8_t key, ByteStream& stream, EndPoint& endPoint);
  /// The outcome flag (and code), the call id and, on success, the body already written.
  void WriteResponseHead(ByteStream& response, uint32_t callId);
  template <typename Tell>
  void TellProtocols(EndPoint& endPoint, Tell tell);

  ProtocolCounterTable counters_{u"Protocol"};
  std::map<uint8_t, Protocol*> registry_;
  SingleThreadCallPolicy callPolicy_;
  ProtocolRequestBroker* parent_;
  EndPoint* currentEndPoint_ = nullptr;
  CallProtocolMethodOperation* current_ = nullptr;
};

}  // namespace Corvane
