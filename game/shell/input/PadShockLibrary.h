#pragma once
// A pad-shock library: authored rumble effects, each a few channels of timed points,
// found by name.
//
//   const char* error = nullptr;
//   PadShockLibrary* library = PadShockLibrary::Create(bytes, size, &error);
//   const PadShockEffect* effect = library->Find("explosion_big");
//   float v = library->Sample(*effect, channel, time, scale, &ended);
//
// File layout (little-endian): u32 unused; u32 effect count; count x {u32 unused,
// u32 offset of the effect record}, sorted by name ignoring case. Effect record: name at
// 8 (zero-terminated before 72); u32 channel count at 72; u32 loop mode at 76 (1 loops);
// f32 loop start at 80; f32 loop end at 84; channels from 96, one after the other, each
// {u32 point count; u32 kind (1 linear, 2 step); u32; f32 bias; f32 gain; count x (f32
// time, f32 value)}. Every offset, count and name is checked when the library is made.

#include <cstddef>
#include <cstdint>

namespace zyn {

constexpr uint32_t kPadShockNameOffset = 8;
constexpr uint32_t kPadShockNameEnd = 72;
constexpr uint32_t kPadShockChannelsOffset = 96;
constexpr uint32_t kPadShockChannelHeaderSize = 20;
constexpr uint32_t kPadShockPointSize = 8;

enum PadShockChannelKind : uint32_t { kPadShockLinear = 1, kPadShockStep = 2 };

struct PadShockEffect {
  const char* name;
  uint32_t channelCount;
  uint32_t loopMode;        ///< 1 loops between loopStart and loopEnd
  float loopStart;
  float loopEnd;
  uint32_t channelsOffset;  ///< first channel header in the library's bytes
};

class PadShockLibrary {
 public:
  /// Copies and checks the file; null with `*error` set when it is broken.
  static PadShockLibrary* Create(const uint8_t* bytes, size_t size, const char** error);
  ~PadShockLibrary();
  PadShockLibrary(const PadShockLibrary&) = delete;
  PadShockLibrary& operator=(const PadShockLibrary&) = delete;

  /// Binary search by name ignoring case; null when absent.
  const PadShockEffect* Find(const char* name) const;
  /// Number of effects.
  uint32_t GetEffectCount() const { return count_; }

  /// Kind of channel `channel` of an effect.
  uint32_t GetChannelKind(const PadShockEffect& effect, uint32_t channel) const;
  /// The channel's value at `time` (scaled); sets `*ended` when the time is past its last point.
  float Sample(const PadShockEffect& effect, uint32_t channel, float time, float scale, bool* ended) const;

 private:
  PadShockLibrary() = default;
  uint32_t ChannelOffset(const PadShockEffect& effect, uint32_t channel) const;
  uint32_t ReadU32(uint32_t offset) const;
  float ReadF32(uint32_t offset) const;

  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  uint32_t count_ = 0;
  PadShockEffect* effects_ = nullptr;
};

}  // namespace zyn
