/*
 * Hands an arriving discovery packet's payload and source address to the owner, and derives the
 * discovery key from the built-in seed. Stations must agree on the seed, the iteration count and
 * the derived length, since all three feed the derivation.
 */
#include "net/transport/discovery/DiscoveryStream.h"

#include "net/transport/packets/PacketIn.h"
#include "net/transport/signature/TransportSignatureGenerator.h"
#include "net/transport/urls/StationURL.h"

namespace Corvane {

namespace {

// The program's discovery seed: stations of one build find each other's sessions only
// when they share it.
constexpr uint8_t kDiscoverySeed[] = {0x56, 0x61, 0x6C, 0x6C, 0x6F, 0x72, 0x6E, 0x2D,
                                      0x4C, 0x41, 0x4E, 0x2D, 0x31, 0x30, 0x33, 0x37};
constexpr uint32_t kDerivationIterations = 1000;
constexpr uint32_t kDerivedBytes = 32;
constexpr uint32_t kKeyCharacters = 64;

}  // namespace

bool DiscoveryStream::ReceivePacket(uint16_t, uint8_t, PacketIn* packet) {
  StationURL sender;
  sender.SetInetAddress(packet->GetPeerAddress());
  Buffer* payload = packet->GetPayload();
  // Only an accepted packet is released, and only after the handler has returned, because the
  // payload was obtained from that packet.
  if (!owner_.HandleDiscoveryMessage(payload, sender)) return false;
  packet->Release();
  return true;
}

const Key& DiscoverySeedKey() {
  static const Key seed(kDiscoverySeed, sizeof(kDiscoverySeed));
  return seed;
}

void DeriveDiscoveryKey(const Key& seed, Key& out) {
  const String seedText = seed.ToHexString();
  TransportSignatureGenerator generator(seedText.GetText(), kDerivationIterations);
  const String derived = generator.GenerateHexKey(seedText.GetText(), kDerivedBytes);
  uint8_t ansi[kKeyCharacters] = {};
  uint32_t length = 0;
  // The 32 derived bytes make 64 digits, which fill the array without a terminator. The key holds
  // the digits' character codes, not the bytes they spell: an 'a' goes in as 0x61.
  for (const char16_t* c = derived.GetText(); c != nullptr && *c != u'\0' && length < kKeyCharacters; ++c) {
    ansi[length++] = static_cast<uint8_t>(*c);  // hexadecimal digits: ANSI as they are
  }
  out.Assign(ansi, length);
}

}  // namespace Corvane
