#pragma once
// How a PRUDP stream tells the layer above about traffic of no established connection: a
// connectionless USER packet, and a peer asking to connect, which the handler accepts or
// refuses. A stream holds at most one handler; a stream without one accepts every peer.
//
//   class Manager : public Corvane::TransportEventHandler {
//     bool OnConnectionRequest(Corvane::PRUDPStream*, const Corvane::StationURL&, Corvane::Buffer*,
//                              Corvane::PRUDPEndPoint*) override { return true; }
//   };
//   stream.SetEventHandler(&manager);

namespace Corvane {

class Buffer;
class PRUDPEndPoint;
class PRUDPStream;
class StationURL;

class TransportEventHandler {
 public:
  virtual ~TransportEventHandler() = default;
  /// A USER packet from the sender; `payload` is null when it had none. The stream releases
  /// the packet afterwards: a handler that keeps the payload takes its own reference.
  virtual void OnUserPacket(PRUDPStream*, Buffer*, const StationURL&) {}
  /// A peer's CONNECT for an end point not yet accepted; true accepts (the end point stays
  /// and gets the CONNECT), false refuses (the end point goes, the CONNECT is not answered).
  virtual bool OnConnectionRequest(PRUDPStream*, const StationURL&, Buffer*, PRUDPEndPoint*) { return false; }
};

}  // namespace Corvane
