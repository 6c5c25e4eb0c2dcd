#pragma once
// The transport-facing side of a station's connection manager: the streams it opens end
// points on, whether it connects directly and through the routing relay, and the incoming
// connections it accepts (through an optional validator). `Connect` runs a connection job
// that tries the peer's URLs within a deadline.
//
//   Corvane::ConnectionManager manager(true, false);   // direct connections only
//   manager.AddStream(&stream);
//   manager.Connect(call, payload, nullptr, peerURLs, &endPoint, 10000);
//   ... // the call completes: succeeded with endPoint set, failed or cancelled
//
// The session layer's station connection manager derives from it.

#include <cstdint>

#include "net/kit/errors/Result.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/prudp/TransportEventHandler.h"
#include "net/transport/streams/StreamTable.h"
#include "net/transport/urls/StationURLList.h"

namespace Corvane {

class CallContext;
class EndPointEventHandler;
class PRUDPEndPoint;

class ConnectionManager : public TransportEventHandler {
 public:
  /// Checks a peer's connection payload; may write what the accepted end point answers
  /// into `answer`. False refuses.
  using ConnectionValidator = bool (*)(void* user, Buffer* payload, Buffer& answer, PRUDPEndPoint* endPoint);
  /// The size of the validator's answer buffer.
  static constexpr uint32_t kValidatorAnswerBytes = 1024;

  ConnectionManager(bool direct, bool routed) : direct_(direct), routed_(routed) {}
  ~ConnectionManager() override = default;

  /// Handles the stream: its connection requests come here, and end points are opened on
  /// it by URL.
  void AddStream(PRUDPStream* stream);
  /// Starts and registers the call, then queues a connection job over the URLs that ends by
  /// completing the call (the end point written to `out` on success). False when the call
  /// cannot be started.
  bool Connect(CallContext& call, Buffer* payload, Buffer* reply, const StationURLList& urls, PRUDPEndPoint** out,
               uint32_t timeoutMs);
  /// Closes the end point (5 s); the call completes with the outcome and the end point is
  /// released.
  bool Disconnect(CallContext& call, PRUDPEndPoint* endPoint);
  /// The end point of the first handled stream that accepts the URL, referenced, with the
  /// manager's end-point handler; null when none.
  PRUDPEndPoint* CreateEndPointForURL(const StationURL& url);
  /// Sends the end point's datagrams through the routing relay, without pings or silence
  /// limit; nothing without a relay address.
  void RouteEndPoint(PRUDPEndPoint* endPoint);
  /// Routes the end point and asks NAT traversal to reach its address through the relay.
  void PrepareRoutedConnect(PRUDPEndPoint* endPoint);

  bool AllowsDirectConnections() const { return direct_; }
  bool AllowsRoutedConnections() const { return routed_; }
  /// Stored only when routed connections are allowed.
  void SetRoutingAddress(const InetAddress& relay);
  const InetAddress& GetRoutingAddress() const { return relay_; }
  void SetAccepting(bool accepting) { accepting_ = accepting; }
  void SetValidator(ConnectionValidator validator, void* user) {
    validator_ = validator;
    validatorUser_ = user;
  }
  /// The handler accepted and created end points get (the object-duplication protocol).
  void SetEndPointHandler(EndPointEventHandler* handler) { endPointHandler_ = handler; }

  bool OnConnectionRequest(PRUDPStream* stream, const StationURL& url, Buffer* payload,
                           PRUDPEndPoint* endPoint) override;

 protected:
  /// Accepts without a validator; otherwise runs it and puts its answer in the payload.
  virtual bool ValidateConnection(Buffer* payload, PRUDPEndPoint* endPoint);

 private:
  static void Disconnected(PRUDPEndPoint* endPoint, const Result& result, void* context);

  StreamTable streams_;
  InetAddress relay_;
  ConnectionValidator validator_ = nullptr;
  void* validatorUser_ = nullptr;
  EndPointEventHandler* endPointHandler_ = nullptr;
  bool direct_;
  bool routed_;
  bool accepting_ = true;
};

}  // namespace Corvane
