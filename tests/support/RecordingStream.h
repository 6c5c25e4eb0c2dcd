#pragma once
// A transport stream that keeps what it is given, for tests, benchmarks and fuzz targets of
// the transport: every packet delivered to it (with the port and source stream id), and how
// often it was serviced. It refuses packets while `refuse` is set.
//
//   test_support::RecordingStream stream(Corvane::kStreamTypeGame);
//   uint8_t id = 0;
//   transport.GetStreamSlotTable().RegisterStream(&stream, 1, id);
//   ...
//   ASSERT_EQ(stream.packets.size(), 1u);

#include <cstdint>
#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/streams/Stream.h"

namespace test_support {

class RecordingStream : public Corvane::Stream {
 public:
  struct Received {
    uint16_t localPort;
    uint8_t sourceStreamId;
    uint8_t type;
    Corvane::InetAddress from;
    std::vector<uint8_t> payload;
  };

  explicit RecordingStream(uint32_t type) : Stream(type) {}

  bool ReceivePacket(uint16_t localPort, uint8_t sourceStreamId, Corvane::PacketIn* packet) override {
    if (refuse) return false;
    Received received{localPort, sourceStreamId, packet->GetType(), packet->GetPeerAddress(), {}};
    if (Corvane::Buffer* payload = packet->GetPayload()) {
      received.payload.assign(payload->GetData(), payload->GetData() + payload->GetLength());
    }
    packets.push_back(received);
    packet->Release();
    return true;
  }
  void Service() override { ++services; }

  std::vector<Received> packets;
  uint32_t services = 0;
  bool refuse = false;
};

}  // namespace test_support
