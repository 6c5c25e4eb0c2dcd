/*
 * Cuts a byte stream that arrives in arbitrary pieces into packets, and audio payloads into
 * per-channel data. Both classes are state machines that remember the bytes still owed, so a call
 * can stop partway and the next one resumes there. A side that takes less than it was offered
 * leaves the rest in the ring, which holds up every packet behind it.
 */
#include "engine/sound/stream/MulPackets.h"

#include <cstring>

namespace zyn {

namespace {

struct MulPacketHeader {
  uint32_t type;
  uint32_t size;
  uint8_t unread[8];
};
static_assert(sizeof(MulPacketHeader) == kMulPacketHeaderBytes);

uint32_t Least(uint32_t a, uint32_t b) { return a < b ? a : b; }

}  // namespace

void MulPacketParser::Reset() {
  state_ = kExpectHeader;
  bytesLeft_ = 0;
  paddingLeft_ = 0;
  consumed_ = 0;
}

void MulPacketParser::Consume(IRingBuffer& fileRing, void* destination, uint32_t n) {
  fileRing.Read(destination, n);
  consumed_ = (consumed_ + n) % kMulPacketAlign;
}

bool MulPacketParser::SkipPadding(IRingBuffer& fileRing) {
  const uint32_t step = Least(paddingLeft_, fileRing.Stored());
  Consume(fileRing, nullptr, step);
  paddingLeft_ -= step;
  return paddingLeft_ == 0;
}

void MulPacketParser::Parse(IRingBuffer& fileRing, MulPacketSink* sink) {
  while (fileRing.Stored() > 0) {
    if (state_ == kExpectHeader) {
      // The header is read only when all 16 bytes are stored, so it is never split between calls.
      if (!SkipPadding(fileRing) || fileRing.Stored() < kMulPacketHeaderBytes) return;
      MulPacketHeader header;
      Consume(fileRing, &header, sizeof header);
      bytesLeft_ = header.size;
      switch (header.type) {
        case kMulPacketAudio: state_ = kAudio; break;
        case kMulPacketCinematic: state_ = kCinematic; break;
        case kMulPacketSkipped3: state_ = kSkip3; break;
        case kMulPacketSkipped2: state_ = kSkip2; break;
        default: return;  // only its header is lost
      }
    }
    uint32_t taken = 0;
    const uint32_t available = Least(fileRing.Stored(), bytesLeft_);
    if (state_ == kAudio && sink != nullptr) {
      taken = sink->ReceiveAudio(fileRing, available);
    } else if (state_ == kCinematic && sink != nullptr) {
      taken = sink->WriteCinematicData(fileRing, available);
    } else {
      fileRing.Read(nullptr, available);
      taken = available;
    }
    // Payload bytes bypass Consume, so they are added to the alignment count here.
    consumed_ = (consumed_ + taken) % kMulPacketAlign;
    bytesLeft_ -= taken;
    if (bytesLeft_ != 0) return;  // the rest comes with later reads, or the side is full
    // A 16-byte header and a 20-byte payload leave consumed_ at 4, so 12 bytes of padding are
    // owed. The outer modulo turns 16 into 0 when the payload ends on a boundary.
    paddingLeft_ = (kMulPacketAlign - consumed_) % kMulPacketAlign;
    state_ = kExpectHeader;
  }
}

uint32_t MulAudioDemux::Receive(IRingBuffer& fileRing, uint32_t n, RingBuffer* const* rings, uint32_t channelCount,
                                uint32_t* fed) {
  uint32_t taken = 0;
  for (;;) {
    if (state_ == kExpectSubHeader) {
      // A sub-header that does not fit in the bytes offered is left untaken, to be offered again.
      if (n - taken < kMulPacketHeaderBytes) break;
      uint32_t subHeader[4];
      fileRing.Read(subHeader, sizeof subHeader);
      taken += sizeof subHeader;
      bytesLeft_ = subHeader[0];
      channel_ = subHeader[1];
      state_ = kPayload;
    }
    const uint32_t want = Least(bytesLeft_, n - taken);
    uint32_t moved = 0;
    if (channel_ >= channelCount) {
      fileRing.Read(nullptr, want);  // no such channel: its bytes go nowhere
      moved = want;
    } else {
      moved = rings[channel_]->CopyFrom(fileRing, want);
      // Channel 3 sets bit value 8. The bit is set only when bytes really moved.
      if (moved > 0) *fed |= 1u << channel_;
    }
    taken += moved;
    bytesLeft_ -= moved;
    if (bytesLeft_ == 0) {
      state_ = kExpectSubHeader;
    } else if (moved == 0) {
      break;  // the channel's ring is full, or the payload's bytes are used up
    }
  }
  return taken;
}

}  // namespace zyn
