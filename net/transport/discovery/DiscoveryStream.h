#pragma once
// The small stream (stream type 6, id 1) that brings LAN discovery's connectionless USER
// packets to their owner, the session discovery, through its message handler; and the
// derivation of the discovery cipher's key, the same on every station of one build.
//
//   class SessionDiscovery : public Corvane::DiscoveryMessageHandler { ... };
//   Corvane::DiscoveryStream stream(discovery);
//   transport.GetStreamSlotTable().RegisterStream(&stream, 1, id);
//   Corvane::Key key;
//   Corvane::DeriveDiscoveryKey(Corvane::DiscoverySeedKey(), key);
//   twofish.SetKey(key);

#include <cstdint>

#include "net/transport/keys/Key.h"
#include "net/transport/streams/Stream.h"

namespace Corvane {

class Buffer;
class StationURL;

/// The owner of the discovery stream: the session discovery of the session layer.
class DiscoveryMessageHandler {
 public:
  virtual ~DiscoveryMessageHandler() = default;
  /// A discovery message (null payload: none) from the sender; false refuses it.
  virtual bool HandleDiscoveryMessage(Buffer* payload, const StationURL& sender) = 0;
};

class DiscoveryStream : public Stream {
 public:
  /// The stream id discovery registers its stream under.
  static constexpr uint8_t kStreamId = 1;

  explicit DiscoveryStream(DiscoveryMessageHandler& owner) : Stream(kStreamTypeSessionDiscovery), owner_(owner) {}

  /// Hands the payload and a URL of the packet's source address and port to the owner;
  /// false when the owner refuses it.
  bool ReceivePacket(uint16_t localPort, uint8_t sourceStreamId, PacketIn* packet) override;
  void Service() override {}

 private:
  DiscoveryMessageHandler& owner_;
};

/// The fixed seed every station of this build derives the discovery key from.
const Key& DiscoverySeedKey();
/// The seed's text keys a signature generator (1000 iterations), which derives 32 bytes of
/// the seed's text again as hexadecimal; those 64 characters are the key.
void DeriveDiscoveryKey(const Key& seed, Key& out);

}  // namespace Corvane
