#pragma once
// The packet stream of a ".mul" file, from file offset 8192: packets of a 16-byte header
// {type, payload size, 8 bytes not read}, the payload, then zero padding to the next 16-byte
// boundary. Type 0 is audio, 1 cinematic data, 2 and 3 are skipped. An audio payload is a
// run of sub-packets {size, channel, 8 bytes not read} each followed by that many bytes of
// the channel's data; a channel's bytes in order form its sound bank.
//
//   MulPacketParser parser;                        // per stream
//   per frame: parser.Parse(fileRing, &sink);      // sink: the stream's audio and cinematic sides
//
//   MulAudioDemux demux;                           // per stream's sound handler
//   taken = demux.Receive(fileRing, n, rings, channelCount, &fed);
//
// Both keep their place between calls: a payload or sub-packet may end mid-read.

#include <cstdint>

#include "engine/sound/stream/RingBuffer.h"

namespace zyn {

/// Packet types.
enum MulPacketType : uint32_t {
  kMulPacketAudio = 0,
  kMulPacketCinematic = 1,
  kMulPacketSkipped2 = 2,
  kMulPacketSkipped3 = 3,
};
inline constexpr uint32_t kMulPacketHeaderBytes = 16;
inline constexpr uint32_t kMulPacketAlign = 16;

/// Where a stream's payloads go; each takes at most `n` bytes from the ring and answers how
/// many it took.
class MulPacketSink {
 public:
  virtual ~MulPacketSink() = default;
  /// Audio payload bytes; null sink side: discarded.
  virtual uint32_t ReceiveAudio(IRingBuffer& fileRing, uint32_t n) = 0;
  /// Cinematic payload bytes.
  virtual uint32_t WriteCinematicData(IRingBuffer& fileRing, uint32_t n) = 0;
};

class MulPacketParser {
 public:
  enum State : int32_t {
    kExpectHeader = 1,
    kAudio = 2,
    kCinematic = 3,
    kSkip3 = 4,
    kSkip2 = 5,
  };

  /// Splits the ring's bytes into the sink's sides (null: every payload discarded). Ends
  /// when the ring is empty, a side takes nothing, or an unknown packet type was dropped.
  void Parse(IRingBuffer& fileRing, MulPacketSink* sink);
  /// Back to expecting a header at a 16-byte boundary (a new stream, or reading from the
  /// loop-back offset).
  void Reset();
  State GetState() const { return state_; }

 private:
  /// Consumes what is held of the padding still owed; true when none is owed.
  bool SkipPadding(IRingBuffer& fileRing);
  void Consume(IRingBuffer& fileRing, void* destination, uint32_t n);

  State state_ = kExpectHeader;
  uint32_t bytesLeft_ = 0;
  uint32_t paddingLeft_ = 0;
  uint32_t consumed_ = 0;  // bytes taken since the packets began, modulo the alignment
};

/// Splits audio payload bytes into the channels' rings by their sub-packets. A sub-packet of
/// a channel the stream does not have is discarded.
class MulAudioDemux {
 public:
  enum State : int32_t { kExpectSubHeader = 1, kPayload = 2 };

  /// Takes at most `n` bytes from `fileRing`; `fed` gets a bit per channel that received data.
  uint32_t Receive(IRingBuffer& fileRing, uint32_t n, RingBuffer* const* rings, uint32_t channelCount,
                   uint32_t* fed);
  void Reset() { state_ = kExpectSubHeader; bytesLeft_ = 0; channel_ = 0; }

 private:
  State state_ = kExpectSubHeader;
  uint32_t bytesLeft_ = 0;
  uint32_t channel_ = 0;
};

}  // namespace zyn
