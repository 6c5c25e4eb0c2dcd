#pragma once
// The header of a ".mul" stream file: the first 7,376 bytes of its 8,192-byte header block.
// Packets start at file offset 8192 (MulPackets.h). The file is loaded data: a header is
// checked (CheckMulHeader) before anything reads its counts.
//
//   MulHeader header;  memcpy(&header, block, sizeof header);
//   if (const char* fault = CheckMulHeader(header)) refuse, logging fault;

#include <cstddef>
#include <cstdint>

namespace zyn {

/// Audio channels a stream carries at most.
inline constexpr uint32_t kMulMaxChannels = 12;
/// Entries of the marker arrays; the channels' data sizes are taken from the end of the
/// position array, so markers and channels share them.
inline constexpr uint32_t kMulMarkerSlots = 1024;
/// The header block; packets follow it.
inline constexpr uint32_t kMulHeaderBlock = 8192;

struct MulHeader {
  uint32_t sampleRate;  // Hz; also the unit of the loop points and markers
  int32_t loopStart;    // sample; -1 none
  int32_t loopEnd;      // sample: playback without a loop ends when channel 0 reaches it
  uint32_t channelCount;
  uint8_t unread16[16];
  uint32_t cinematic;        // the sound track of a cinematic
  uint32_t needsCinematic;   // a cinematic handler is made for the stream
  uint32_t unread40;
  int32_t loopBackOffset;    // file offset where reading resumes after the end; -1 none
  uint8_t unread48[8];
  float duration;            // 1/30-second units
  uint8_t unread60[96];
  uint32_t channelLoopBack[kMulMaxChannels];  // loop-back offset inside each channel's data
  uint32_t markerCount;
  uint32_t markerPositions[kMulMarkerSlots];  // samples on channel 0, ascending
  int16_t markerIds[kMulMarkerSlots];
  uint8_t markerBytes[kMulMarkerSlots];

  /// Channel i's data size in bytes, kept at the end of the marker positions, downwards.
  uint32_t ChannelDataSize(uint32_t channel) const { return markerPositions[kMulMarkerSlots - 1 - channel]; }
  /// Sample rate, loop start and loop end all 0: a stream without audio.
  bool HasAudio() const { return sampleRate != 0 || loopStart != 0 || loopEnd != 0; }
};
static_assert(sizeof(MulHeader) == 7376);
static_assert(offsetof(MulHeader, cinematic) == 32 && offsetof(MulHeader, loopBackOffset) == 44);
static_assert(offsetof(MulHeader, duration) == 56 && offsetof(MulHeader, channelLoopBack) == 156);
static_assert(offsetof(MulHeader, markerCount) == 204 && offsetof(MulHeader, markerPositions) == 208);
static_assert(offsetof(MulHeader, markerIds) == 4304 && offsetof(MulHeader, markerBytes) == 6352);

/// Null for a header the stream can play, else what is wrong with it: more than 12
/// channels, markers reaching into the channels' size words, audio without a sample rate.
const char* CheckMulHeader(const MulHeader& header);

}  // namespace zyn
