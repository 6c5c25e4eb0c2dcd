#pragma once
// This station's side of one connection, as the layers above see it: the peer's URL, the
// handler that receives its data and faults, and the connection and principal ids under
// which its stream indexes it. The PRUDP end point is the one kind.
//
//   class Station : public Corvane::EndPointEventHandler { ... };
//   endPoint->SetEventHandler(&station);
//   endPoint->SetConnectionID(cid);      // found again by FindByConnectionID
//
// The reference count is raised and lowered only by the stream.

#include <cstdint>

#include "net/kit/errors/Result.h"
#include "net/kit/memory/RootObject.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

class Buffer;
class EndPoint;
class PRUDPStream;
class StringStream;

/// Why a connection faulted.
enum FaultReason : uint32_t {
  NET_FAULT_NONE = 0,
  /// The peer started a new session while this connection was up.
  NET_FAULT_CONNRESET = 1,
  /// Retransmission limit, silence limit, or the sliding window refused a packet.
  NET_FAULT_TIMEOUT = 2,
  NET_FAULT_UNREACHABLE = 3,
  NET_FAULT_UNKNOWN = 4,
  NET_FAULT_SIMULATED = 5,
};

/// "NET_FAULT_CONNRESET" ... for reasons 1-5, "NET_FAULT_????" for any other.
const char* GetFaultReasonName(uint32_t reason);

/// What an end point reports to its owner.
class EndPointEventHandler {
 public:
  virtual ~EndPointEventHandler() = default;
  /// A whole message (the end point keeps its reference: take one to keep it).
  virtual void OnData(EndPoint* endPoint, Buffer* message) = 0;
  virtual void OnFault(EndPoint* endPoint, uint32_t reason) = 0;
  /// The peer closed the connection it had opened.
  virtual void OnDisconnect(EndPoint* endPoint) = 0;
};

class EndPoint : public RootObject {
 public:
  /// A handler is set already.
  static constexpr uint32_t kHandlerAlreadySet = 0x8001000Eu;

  /// Keeps the stream (may be null) and a copy of the URL.
  EndPoint(PRUDPStream* stream, const StationURL& url);
  /// Clears both ids, unregistering them from the stream.
  ~EndPoint() override;
  EndPoint(const EndPoint&) = delete;
  EndPoint& operator=(const EndPoint&) = delete;

  const StationURL& GetURL() const { return url_; }
  PRUDPStream* GetStream() const { return stream_; }
  EndPointEventHandler* GetEventHandler() const { return handler_; }
  /// Stores the handler; kHandlerAlreadySet when one is set.
  Result SetEventHandler(EndPointEventHandler* handler);

  /// Moves the end point from the stream's index entry of its old non-zero id to the new one.
  void SetConnectionID(uint32_t id);
  uint32_t GetConnectionID() const { return connectionId_; }
  void SetPrincipalID(uint32_t id);
  uint32_t GetPrincipalID() const { return principalId_; }

  /// Only when every bit of the flags is traced: one trace line with the peer's URL, the
  /// connection and principal ids and the kind's own state.
  void Trace(uint32_t flags) const;

  uint32_t GetRefCount() const { return refCount_; }
  /// The stream's reference counting (`AddRefEndPoint`, `ReleaseEndPoint`).
  void RaiseRefCount() { ++refCount_; }
  void LowerRefCount() { if (refCount_ > 0) --refCount_; }

 protected:
  /// What the kind adds to the trace line.
  virtual void DescribeState(StringStream& /*line*/) const {}

  PRUDPStream* stream_;

 private:
  StationURL url_;
  EndPointEventHandler* handler_ = nullptr;
  uint32_t connectionId_ = 0;
  uint32_t principalId_ = 0;
  uint32_t refCount_ = 0;
};

}  // namespace Corvane
