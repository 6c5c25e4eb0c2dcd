#pragma once
// Two stations in one process, each with its transport and PRUDP stream, joined by a
// hand-driven link over the recording socket driver: the datagrams one station sends are
// handed to the other when the test says, through a filter that may drop or hold them.
// The kit clock moves only when the test advances it. No test framework is needed, so the
// fuzz targets use it too.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/transport/packets/PacketOut.h"
#include "net/transport/inet/InetAddress.h"
#include "net/transport/prudp/EndPoint.h"
#include "net/transport/prudp/PRUDPEndPoint.h"
#include "net/transport/prudp/PRUDPStream.h"
#include "net/transport/prudp/TransportEventHandler.h"
#include "net/transport/sockets/SocketDriver.h"
#include "net/transport/udp/UDPTransport.h"
#include "net/transport/urls/StationURL.h"
#include "tests/net/kit/ManualTimeSource.h"
#include "tests/net/transport/TransportFixture.h"
#include "tests/support/RecordingSocketDriver.h"

namespace prudp_test {

/// What an end point reported to its owner.
class RecordingEndPointHandler : public Corvane::EndPointEventHandler {
 public:
  void OnData(Corvane::EndPoint*, Corvane::Buffer* message) override {
    messages.emplace_back(message != nullptr ? std::vector<uint8_t>(message->GetData(), message->GetData() + message->GetLength())
                                             : std::vector<uint8_t>());
  }
  void OnFault(Corvane::EndPoint*, uint32_t reason) override { faults.push_back(reason); }
  void OnDisconnect(Corvane::EndPoint*) override { ++disconnects; }

  std::vector<std::vector<uint8_t>> messages;
  std::vector<uint32_t> faults;
  uint32_t disconnects = 0;
};

/// A connection manager stand-in: accepts (or refuses) peers, giving each accepted end point
/// its handler, and keeps the USER packets it was handed.
class RecordingManager : public Corvane::TransportEventHandler {
 public:
  explicit RecordingManager(Corvane::EndPointEventHandler& handler) : handler_(handler) {}
  void OnUserPacket(Corvane::PRUDPStream*, Corvane::Buffer* payload, const Corvane::StationURL& sender) override {
    userPayloads.push_back(payload);
    senders.push_back(sender);
  }
  bool OnConnectionRequest(Corvane::PRUDPStream*, const Corvane::StationURL& url, Corvane::Buffer*,
                           Corvane::PRUDPEndPoint* endPoint) override {
    requests.push_back(url);
    if (accept && endPoint->GetEventHandler() == nullptr) endPoint->SetEventHandler(&handler_);
    return accept;
  }

  bool accept = true;
  std::vector<Corvane::Buffer*> userPayloads;  // compared with null only: the stream releases them
  std::vector<Corvane::StationURL> senders;
  std::vector<Corvane::StationURL> requests;

 private:
  Corvane::EndPointEventHandler& handler_;
};

/// A message of n bytes counting up from `seed`.
inline Corvane::Buffer* MakeMessage(uint32_t n, uint8_t seed = 0) {
  auto* buffer = new Corvane::Buffer(n > 0 ? n : 1);
  for (uint32_t i = 0; i < n; ++i) {
    const auto byte = static_cast<uint8_t>(seed + i);
    buffer->Write(&byte, 1);
  }
  return buffer;
}

inline std::vector<uint8_t> Bytes(uint32_t n, uint8_t seed = 0) {
  std::vector<uint8_t> bytes(n);
  for (uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i);
  return bytes;
}

/// A datagram on the link, as the filter sees it.
struct LinkDatagram {
  bool toA;
  uint32_t toAddress;
  std::vector<uint8_t> bytes;
  uint16_t toPort = 0;
  /// The PRUDP type and flags byte of its first packet.
  uint8_t TypeAndFlags() const { return bytes.size() > 2 ? bytes[2] : 0; }
};

/// A datagram of one packet from A's stream id to B's stream of the id, in the session, as
/// A's transport would have written it.
inline LinkDatagram PacketToB(uint8_t type, uint8_t flags, uint32_t signature, uint8_t fromStreamId, uint32_t payload = 0,
                              uint8_t session = 0, uint8_t toStreamId = 1, uint16_t sequenceId = 0, uint8_t part = 0) {
  constexpr uint8_t kGameByte = Corvane::kStreamTypeGame << 4;
  Corvane::PacketOut* packet = transport_test::MakePacket(type, Corvane::InetAddress(), payload, 0x5C);
  packet->SetTypeAndFlags(static_cast<uint8_t>(type | flags));
  packet->SetSignature(signature);
  packet->SetSource(static_cast<uint8_t>(kGameByte | fromStreamId));
  packet->SetDestination(static_cast<uint8_t>(kGameByte | toStreamId));
  packet->SetSessionId(session);
  packet->SetSequenceId(sequenceId);
  packet->SetPartNumber(part);
  Corvane::ByteStream stream;
  // A packet the fixture cannot write is a broken test (or fuzz harness): stop at once.
  if (!packet->Serialize(stream)) std::abort();
  packet->Release();
  Corvane::Buffer* bytes = stream.GetBuffer();
  return {false, 0, std::vector<uint8_t>(bytes->GetData(), bytes->GetData() + bytes->GetLength())};
}

class PRUDPPair {
 public:
  static constexpr uint16_t kPort = 4242;  // the recording driver's port for every socket
  static constexpr uint8_t kStreamId = 1;

  PRUDPPair() : previous_(Corvane::SetSocketDriver(&driver)) {
    a.Listen(0, &portA, false, 0);
    b.Listen(0, &portB, false, 0);
    streamA.SetLocalPortOverride(portA);
    streamB.SetLocalPortOverride(portB);
    uint8_t id = 0;
    streamA.Register(kStreamId, id);
    streamB.Register(kStreamId, id);
    streamA.SetEventHandler(&managerA);
    streamB.SetEventHandler(&managerB);
  }
  ~PRUDPPair() {
    a.StopListeningAll();
    b.StopListeningAll();
    Corvane::SetSocketDriver(previous_);
  }
  PRUDPPair(const PRUDPPair&) = delete;
  PRUDPPair& operator=(const PRUDPPair&) = delete;

  /// The URL with which one station reaches the other's stream.
  static Corvane::StationURL URLOf(const Corvane::InetAddress& station) {
    Corvane::StationURL url;
    url.SetInetAddress(station);
    url.SetStreamID(kStreamId);
    return url;
  }

  /// Sent datagrams not yet handed over, in order.
  std::vector<LinkDatagram> TakeSent() {
    std::vector<LinkDatagram> sent;
    for (; cursor_ < driver.calls.size(); ++cursor_) {
      const auto& call = driver.calls[cursor_];
      if (call.kind != test_support::RecordingSocketDriver::Call::kSendTo) continue;
      sent.push_back({call.address.address == addressA.GetAddress(), call.address.address, call.bytes, call.address.port});
    }
    return sent;
  }
  void Hand(const LinkDatagram& datagram) {
    Corvane::UDPTransport& to = datagram.toA ? a : b;
    auto* buffer = new Corvane::Buffer(static_cast<uint32_t>(datagram.bytes.size()));
    buffer->Write(datagram.bytes.data(), static_cast<uint32_t>(datagram.bytes.size()));
    to.ReceiveDatagram(datagram.toA ? portA : portB, *buffer, datagram.toA ? addressB : addressA);
    buffer->Release();
    to.DispatchIncoming();
  }
  /// Hands every datagram over (the answers too) until the link is quiet; the filter, when
  /// set, decides which arrive, and datagrams to neither station are lost. Returns the
  /// datagrams handed.
  uint32_t Exchange() {
    uint32_t handed = 0;
    for (int round = 0; round < kMaxRounds; ++round) {
      std::vector<LinkDatagram> sent = TakeSent();
      if (sent.empty()) break;
      for (const LinkDatagram& datagram : sent) {
        if (!datagram.toA && datagram.toAddress != addressB.GetAddress()) continue;
        if (filter && !filter(datagram)) continue;
        Hand(datagram);
        ++handed;
      }
    }
    return handed;
  }
  /// Moves the kit clock and services both streams.
  void Advance(uint64_t ms) {
    clock.now += ms;
    streamA.Service();
    streamB.Service();
  }
  /// Connects A's end point to B with a callback, exchanging until the answer; the end
  /// point is referenced.
  Corvane::PRUDPEndPoint* Connect(uint32_t timeoutMs = 5000) {
    Corvane::PRUDPEndPoint* endPoint = streamA.CreateEndPoint(URLOf(addressB));
    endPoint->SetEventHandler(&handlerA);
    Corvane::Result result;
    endPoint->Connect(result, nullptr, nullptr, &PRUDPPair::Completed, CompletionContext(), timeoutMs);
    Exchange();
    return endPoint;
  }
  /// The context that `Completed` records under (this pair, whatever derives from it).
  void* CompletionContext() { return this; }
  static void Completed(Corvane::PRUDPEndPoint*, const Corvane::Result& result, void* context) {
    static_cast<PRUDPPair*>(context)->completions.push_back(result.GetCode());
  }
  /// B's end point of A, once A connected (null before).
  Corvane::PRUDPEndPoint* PeerOfA() { return streamB.FindEndPoint(addressA, kStreamId); }

  static constexpr int kMaxRounds = 100000;

  transport_test::ScopedLoopbackKit kit{false};
  kit_test::ManualTimeSource clock;
  Corvane::ScopedKitTimeSource useClock{&clock};
  test_support::RecordingSocketDriver driver;
  Corvane::SocketDriver* previous_;
  Corvane::UDPTransport a, b;
  uint16_t portA = 0, portB = 0;
  Corvane::InetAddress addressA{u"10.0.0.1", kPort};
  Corvane::InetAddress addressB{u"10.0.0.2", kPort};
  Corvane::PRUDPStream streamA{Corvane::kStreamTypeGame, &a};
  Corvane::PRUDPStream streamB{Corvane::kStreamTypeGame, &b};
  RecordingEndPointHandler handlerA, handlerB;
  RecordingManager managerA{handlerA}, managerB{handlerB};
  std::function<bool(const LinkDatagram&)> filter;
  std::vector<uint32_t> completions;

 private:
  size_t cursor_ = 0;
};

}  // namespace prudp_test
