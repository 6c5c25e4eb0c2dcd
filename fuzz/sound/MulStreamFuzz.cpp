// ".mul" files over arbitrary bytes: the header check, then the packets fed in pieces the
// input picks through the parser into channel rings, while kit reads at offsets the input
// picks are served from them, first peeking (the kit still opening), then consuming. No
// crash, no read or write past a ring or buffer, no hang.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sound/stream/MulHeader.h"
#include "engine/sound/stream/MulPackets.h"
#include "engine/sound/stream/RingBuffer.h"
#include "engine/sound/stream/StreamChannel.h"
#include "engine/sound/stream/StreamMemory.h"

namespace {

constexpr uint32_t kFileRingPiece = 4096;
constexpr uint32_t kKitReadMax = 4096;

class ChannelSink final : public zyn::MulPacketSink {
 public:
  ChannelSink(zyn::StreamChannel* channels, uint32_t count) : count_(count) {
    for (uint32_t c = 0; c < count; ++c) rings_[c] = channels[c].ring;
  }
  uint32_t ReceiveAudio(zyn::IRingBuffer& fileRing, uint32_t n) override {
    uint32_t fed = 0;
    return demux_.Receive(fileRing, n, rings_, count_, &fed);
  }
  uint32_t WriteCinematicData(zyn::IRingBuffer& fileRing, uint32_t n) override {
    const uint32_t take = n < 100 ? n : 100;  // a small cinematic buffer
    fileRing.Read(nullptr, take);
    return take;
  }

 private:
  zyn::RingBuffer* rings_[zyn::kMulMaxChannels] = {};
  uint32_t count_;
  zyn::MulAudioDemux demux_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < zyn::kMulHeaderBlock + 8) return 0;
  zyn::MulHeader header;
  std::memcpy(&header, data, sizeof header);
  if (zyn::CheckMulHeader(header) != nullptr) return 0;
  const uint32_t blockBytes = zyn::StreamBlockBytes();
  std::vector<std::vector<uint8_t>> storage(header.channelCount, std::vector<uint8_t>(blockBytes));
  zyn::StreamChannel channels[zyn::kMulMaxChannels];
  for (uint32_t c = 0; c < header.channelCount; ++c) {
    channels[c].ring = new zyn::RingBuffer(storage[c].data(), blockBytes, &channels[c].ringLock);
    channels[c].dataSize = header.ChannelDataSize(c);
    channels[c].loopBack = header.channelLoopBack[c];
  }
  // The last 8 bytes of the header block pick the piece sizes and the kit's reads.
  uint32_t picks[2];
  std::memcpy(picks, data + zyn::kMulHeaderBlock - sizeof picks, sizeof picks);
  std::vector<uint8_t> a(kFileRingPiece), b(kFileRingPiece + 16);
  zyn::RingBufferChain fileRing;
  fileRing.AddBuffer(a.data(), static_cast<uint32_t>(a.size()));
  fileRing.AddBuffer(b.data(), static_cast<uint32_t>(b.size()));
  zyn::MulPacketParser parser;
  ChannelSink sink(channels, header.channelCount);
  std::vector<uint8_t> kitBuffer(kKitReadMax);
  size_t at = zyn::kMulHeaderBlock;
  uint32_t idle = 0;
  for (uint32_t pass = 0; idle < 64; ++pass) {
    const uint32_t piece = 1 + ((picks[0] >> (pass % 24)) & 0x1FFF);
    uint32_t step = piece < fileRing.Free() ? piece : fileRing.Free();
    if (step > size - at) step = static_cast<uint32_t>(size - at);
    fileRing.Write(data + at, step);
    at += step;
    const uint32_t before = fileRing.Stored();
    parser.Parse(fileRing, &sink);
    idle = (step == 0 && fileRing.Stored() == before) ? idle + 1 : 0;
    for (uint32_t c = 0; c < header.channelCount; ++c) {
      zyn::StreamChannel& channel = channels[c];
      channel.ready = pass > (picks[1] & 15);
      zyn::KitAsyncRead read;
      read.handle = &channel;
      const uint32_t jump = (picks[1] >> ((pass + c) % 20)) & 0xFFF;
      read.offset = channel.kitReadPosition + (pass % 3 == 0 ? jump : 0);
      read.sizeBytes = 1 + ((picks[1] >> (pass % 16)) & (kKitReadMax - 1));
      read.buffer = kitBuffer.data();
      zyn::ServeKitRead(&channel, &read);
      if (read.result.load() == zyn::kKitOk && read.bytesRead > read.sizeBytes) __builtin_trap();
    }
  }
  for (uint32_t c = 0; c < header.channelCount; ++c) delete channels[c].ring;
  return 0;
}
