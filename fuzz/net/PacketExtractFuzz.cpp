// Reads arbitrary datagrams as PRUDP packets the way the transport does: one packet from
// the front, the consumed bytes removed, the next one, until a packet is dropped. The first
// input byte picks the stream type's settings: bundling on or off, zlib, a keyed Twofish
// cipher, and a checksum base byte other than the writer's. No crash, no hang, no access
// outside the buffers, and the datagram keeps its length after every read.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/net/DiscardedEventLog.h"
#include "net/kit/log/Log.h"
#include "net/kit/streams/Buffer.h"
#include "net/kit/streams/ByteStream.h"
#include "net/transport/ciphers/TwofishEncryption.h"
#include "net/transport/compression/ZLibCompression.h"
#include "net/transport/packets/PacketIn.h"
#include "net/transport/streams/StreamSettings.h"

namespace {

constexpr char kHexKey[] = "0123456789abcdef0123456789ABCDEF00112233445566778899aabbccddeeff";
// Datagrams are at most about a thousand bytes; a few more cover the size checks.
constexpr size_t kMaxDatagram = 2048;
constexpr uint8_t kBundling = 1, kZlib = 2, kTwofish = 4, kOtherBase = 8;

struct Codecs {
  Corvane::ZLibCompression zlib;
  Corvane::TwofishEncryption twofish;
};

// Every stream type's record gets the variant: the datagram's own bytes pick the type.
void Configure(Codecs& codecs, uint8_t variant) {
  for (uint32_t type = 0; type < Corvane::kStreamTypeSlots; ++type) {
    Corvane::StreamSettings& s = Corvane::StreamSettings::ForInstance(type, 0);
    s = Corvane::StreamSettings();
    if (variant & kBundling) s.bundling.Enable(0);
    if (variant & kZlib) s.compression = &codecs.zlib;
    if (variant & kTwofish) s.encryption = &codecs.twofish;
    if (variant & kOtherBase) s.checksumBase = static_cast<uint8_t>(Corvane::kStreamChecksumBase + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Codecs* codecs = [] {
    fuzz_net::DiscardEventLog();
    auto* made = new Codecs;
    made->twofish.SetKey(Corvane::Key(reinterpret_cast<const uint8_t*>(kHexKey), Corvane::TwofishEncryption::kKeyLength));
    return made;
  }();
  if (size < 1 || size > kMaxDatagram) return 0;
  Configure(*codecs, data[0]);
  auto* datagram = new Corvane::Buffer(static_cast<uint32_t>(size));
  if (size > 1) datagram->Write(data + 1, static_cast<uint32_t>(size - 1));
  for (;;) {
    const uint32_t length = datagram->GetLength();
    auto* packet = new Corvane::PacketIn;
    uint32_t end = 0;
    bool read = false;
    {
      Corvane::ByteStream stream(datagram);
      read = packet->Extract(stream, end);
    }
    if (datagram->GetLength() != length) std::abort();  // the reader gives the length back
    if (read && (end == 0 || end > length)) std::abort();
    packet->Release();
    if (!read) break;
    // As the transport does: the next packet starts at the front.
    std::memmove(datagram->GetData(), datagram->GetData() + end, length - end);
    datagram->SetLength(length - end);
  }
  datagram->Release();
  return 0;
}
