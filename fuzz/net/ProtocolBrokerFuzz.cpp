// Any protocol message handed to the protocol request broker: any key (requests to the
// duplicated-object protocol server, to a client protocol, to no protocol), any call id,
// method id and arguments, any response. The server runs against a store of stations and
// test objects. No crash, no hang, no access beyond the received bytes.
//
// Input: the message itself, its first byte the key.

#include <cstdint>

#include "fuzz/net/DiscardedEventLog.h"
#include "fuzz/net/ObjDupWorld.h"
#include "net/kit/streams/Buffer.h"
#include "net/objects/protocol/Protocol.h"
#include "net/transport/prudp/EndPoint.h"
#include "net/transport/protocol/ProtocolMethodOperation.h"

namespace {

/// A client protocol of the server's id: responses with key 3 reach it.
class ClientOfServer final : public Corvane::Protocol {
 public:
  ClientOfServer() : Protocol(0) { SetProtocolId(Corvane::DOCoreProtocols::kDOProtocolServerId); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    fuzz_net::DiscardEventLog();
    return true;
  }();
  (void)quiet;
  // One end point for the process: no stream behind it, so nothing is sent on it.
  static auto* endPoint = new Corvane::EndPoint(nullptr, Corvane::StationURL());
  fuzz_net::ObjDupWorld world;
  ClientOfServer client;
  Corvane::ProtocolRequestBroker& broker = world.GetProtocols().GetBroker();
  broker.RegisterProtocol(client);
  auto* buffer = new Corvane::Buffer;
  buffer->Write(data, static_cast<uint32_t>(size));
  auto* operation = new Corvane::ProtocolMethodOperation;
  broker.ProcessMessage(*buffer, *endPoint, *operation);
  operation->Release();
  buffer->Release();
  world.RunReady();
  broker.UnregisterProtocol(client);
  return 0;
}
