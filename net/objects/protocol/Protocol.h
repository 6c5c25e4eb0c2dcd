#pragma once
// A kit component that peers call by a 7-bit protocol id: server protocols run requests,
// client protocols read the responses to the calls they made. The protocol request
// broker finds them by their key (the id, with bit 7 for servers).
//
//   protocol.SetBroker(&broker);
//   protocol.SetProtocolId(5);
//   protocol.Initialize();          // with option kRegisterWithBroker: registered
//
// The end point, principal and connection of the request being served are kept while it
// runs.

#include <cstdint>

#include "net/kit/components/SystemComponent.h"

namespace Corvane {

class ByteStream;
class CallContext;
class EndPoint;
class ProtocolRequestBroker;

class Protocol : public SystemComponent {
 public:
  /// Options: registered while started and traffic counted; requests run without the
  /// store lock; no response is ever sent.
  static constexpr uint32_t kRegisterWithBroker = 0x1;
  static constexpr uint32_t kWithoutStoreLock = 0x2;
  static constexpr uint32_t kNeverRespond = 0x8;
  /// A response's outcome flag.
  static constexpr uint8_t kResponseSucceeded = 1;
  static constexpr uint8_t kResponseFailed = 0;
  /// The id a protocol has before it is given one.
  static constexpr uint8_t kNoId = 0;

  explicit Protocol(uint32_t options);
  const char16_t* GetTypeName() const override { return u"Protocol"; }

  void SetProtocolId(uint8_t id) { id_ = id; }
  uint8_t GetProtocolId() const { return id_; }
  void SetBroker(ProtocolRequestBroker* broker) { broker_ = broker; }
  ProtocolRequestBroker* GetBroker() const { return broker_; }
  /// True when every bit of the mask is set.
  bool HasOptions(uint32_t mask) const { return (options_ & mask) == mask; }

  /// 1 for server protocols: their key has bit 7.
  virtual uint32_t IsServer() const { return 0; }
  virtual void OnEndPointDisconnected(EndPoint* /*endPoint*/) {}
  virtual void OnEndPointEvent(EndPoint* /*endPoint*/, uint32_t /*value*/) {}
  /// A copy for a child broker; none by default.
  virtual Protocol* CloneForBroker() { return nullptr; }
  /// A client protocol reads a success response's body into the context.
  virtual bool ReadResponse(ByteStream& /*stream*/, CallContext& /*context*/) { return true; }

  /// A response to one of this client's calls: its outcome, call id and body.
  void ProcessResponse(ByteStream& stream, EndPoint* endPoint);

 protected:
  bool BeginInitialization() override;
  bool BeginTermination() override;
  /// The request being served (null, 0, 0 when none).
  void SetCurrentCaller(EndPoint* endPoint, uint32_t principal, uint32_t connection) {
    currentEndPoint_ = endPoint;
    currentPrincipal_ = principal;
    currentConnection_ = connection;
  }
  EndPoint* GetCurrentEndPoint() const { return currentEndPoint_; }

 private:
  uint8_t id_ = kNoId;
  ProtocolRequestBroker* broker_ = nullptr;
  uint32_t options_;
  EndPoint* currentEndPoint_ = nullptr;
  uint32_t currentPrincipal_ = 0;
  uint32_t currentConnection_ = 0;
};

}  // namespace Corvane
