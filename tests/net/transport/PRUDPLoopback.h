#pragma once
// Two PRUDP stations on 127.0.0.1 with real sockets (through whichever socket driver the
// test installed), and the traffic plan of the fault runs: numbered reliable messages of
// mixed sizes, fragmented ones among them, checked to arrive once each and in order.

#include <cstdint>
#include <cstring>
#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/udp/UDPTransport.h"
#include "tests/net/transport/PRUDPPair.h"

namespace prudp_test {

/// One station: a transport listening on the loopback and its PRUDP stream, whose manager
/// accepts every peer, giving its end point `accepted` (the recording handler by default).
struct LoopbackStation {
  explicit LoopbackStation(Corvane::EndPointEventHandler* accepted = nullptr) : manager(accepted ? *accepted : handler) {
    transport.Listen(0, &port, false, 0);
    stream.SetLocalPortOverride(port);
    uint8_t id = 0;
    stream.Register(PRUDPPair::kStreamId, id);
    stream.SetEventHandler(&manager);
  }
  ~LoopbackStation() { transport.StopListeningAll(); }
  Corvane::StationURL URL() const {
    return PRUDPPair::URLOf(Corvane::InetAddress(u"127.0.0.1", port));
  }

  Corvane::UDPTransport transport;
  uint16_t port = 0;
  Corvane::PRUDPStream stream{Corvane::kStreamTypeGame, &transport};
  RecordingEndPointHandler handler;
  RecordingManager manager;
};

/// Settings that make a loopback run quick: short timers, a short silence limit.
inline void ShortenTimers(Corvane::StreamSettings& settings) {
  settings.initialRoundTripTime = 20;
  settings.SetPingPeriod(100);
  settings.SetMaxSilence(1500);
}

/// The size of message i: small, near a packet, and fragmented ones in turn.
inline uint32_t PlannedSize(uint32_t i) {
  constexpr uint32_t kSizes[] = {64, 900, 963, 964, 3000, 17, 16384};
  return kSizes[i % (sizeof(kSizes) / sizeof(kSizes[0]))];
}

/// Message i: its number in the first four bytes, then bytes that depend on it.
inline Corvane::Buffer* PlannedMessage(uint32_t i) {
  const uint32_t size = PlannedSize(i);
  auto* buffer = new Corvane::Buffer(size);
  buffer->Write(&i, sizeof(i));
  for (uint32_t n = sizeof(i); n < size; ++n) {
    const auto byte = static_cast<uint8_t>(i * 31 + n);
    buffer->Write(&byte, 1);
  }
  return buffer;
}

/// Whether the received messages are exactly messages 0 .. count − 1, in order.
inline bool ArrivedOnceInOrder(const std::vector<std::vector<uint8_t>>& received, uint32_t count) {
  if (received.size() != count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    Corvane::Buffer* expected = PlannedMessage(i);
    const bool same = received[i].size() == expected->GetLength() &&
                      std::memcmp(received[i].data(), expected->GetData(), expected->GetLength()) == 0;
    expected->Release();
    if (!same) return false;
  }
  return true;
}

}  // namespace prudp_test
