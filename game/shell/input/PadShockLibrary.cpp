/*
 * Parses a bank of rumble effects once and then samples it by time without further bounds checks.
 * Create copies the bytes, checks each effect with CheckEffect and fills a table whose names and
 * channel offsets refer to that copy, so effects are valid only as long as their library. Find
 * looks an effect up, and Sample walks to one of its channels and evaluates the points there. The
 * reads after Create rely on its checks and on channel numbers below the effect's channelCount.
 */
#include "game/shell/input/PadShockLibrary.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "engine/core/memory/UnalignedWords.h"

namespace zyn {
namespace {

// Checks one effect record and its channels; fills `effect` when sound.
const char* CheckEffect(const uint8_t* bytes, size_t size, uint64_t offset, PadShockEffect* effect) {
  // The first test keeps the subtraction in the second from wrapping below zero.
  if (offset > size || size - offset < kPadShockChannelsOffset) return "effect record outside the file";
  const char* name = reinterpret_cast<const char*>(bytes + offset + kPadShockNameOffset);
  // The terminator must lie within the name field, because Find later compares the name as a plain
  // C string.
  if (std::memchr(name, 0, kPadShockNameEnd - kPadShockNameOffset) == nullptr) return "effect name not terminated";
  effect->name = name;
  effect->channelCount = LoadU32(bytes, offset + 72);
  effect->loopMode = LoadU32(bytes, offset + 76);
  effect->loopStart = LoadF32(bytes, offset + 80);
  effect->loopEnd = LoadF32(bytes, offset + 84);
  effect->channelsOffset = uint32_t(offset + kPadShockChannelsOffset);
  // A loop that does not move forward would spin for ever.
  if (effect->loopMode == 1 && !(effect->loopEnd > effect->loopStart)) return "loop end not after loop start";
  uint64_t channel = effect->channelsOffset;
  for (uint32_t c = 0; c < effect->channelCount; ++c) {
    if (channel > size || size - channel < kPadShockChannelHeaderSize) return "channel outside the file";
    const uint64_t points = LoadU32(bytes, channel);
    // Computed in 64 bits, so a huge point count cannot wrap to a small length and pass the test.
    const uint64_t length = kPadShockChannelHeaderSize + points * kPadShockPointSize;
    if (size - channel < length) return "channel points outside the file";
    channel += length;
  }
  return nullptr;
}

}  // namespace

PadShockLibrary* PadShockLibrary::Create(const uint8_t* bytes, size_t size, const char** error) {
  *error = nullptr;
  // The upper limit lets every offset inside the file fit the 32-bit fields.
  if (bytes == nullptr || size < 8 || size > UINT32_MAX) {
    *error = "library shorter than its header";
    return nullptr;
  }
  const uint64_t count = LoadU32(bytes, 4);
  // Dividing the space instead of multiplying the count avoids overflow: a 40-byte file has room
  // for at most (40 - 8) / 8 = 4 entries.
  if (count > (size - 8) / 8) {
    *error = "effect table outside the file";
    return nullptr;
  }
  PadShockLibrary* library = new PadShockLibrary();
  library->bytes_ = new uint8_t[size];
  std::memcpy(library->bytes_, bytes, size);
  library->size_ = size;
  library->count_ = uint32_t(count);
  library->effects_ = new PadShockEffect[count > 0 ? count : 1]();
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t offset = LoadU32(library->bytes_, 8 + uint64_t(i) * 8 + 4);
    if (const char* fault = CheckEffect(library->bytes_, size, offset, &library->effects_[i])) {
      *error = fault;
      // The destructor frees both arrays, so a fault in a later effect leaks nothing.
      delete library;
      return nullptr;
    }
  }
  return library;
}

PadShockLibrary::~PadShockLibrary() {
  delete[] effects_;
  delete[] bytes_;
}

// Relies on the file's table being sorted by name ignoring case, the same order strcasecmp uses.
const PadShockEffect* PadShockLibrary::Find(const char* name) const {
  uint32_t low = 0;
  uint32_t high = count_;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const int order = strcasecmp(effects_[middle].name, name);
    if (order == 0) return &effects_[middle];
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

uint32_t PadShockLibrary::ReadU32(uint32_t offset) const { return LoadU32(bytes_, offset); }
float PadShockLibrary::ReadF32(uint32_t offset) const { return LoadF32(bytes_, offset); }

uint32_t PadShockLibrary::ChannelOffset(const PadShockEffect& effect, uint32_t channel) const {
  uint32_t offset = effect.channelsOffset;
  // Channels vary in length, so earlier ones are stepped over: with 3 points the first takes 20 +
  // 3 * 8 = 44 bytes, and a start at 296 puts the second at 340.
  for (uint32_t c = 0; c < channel; ++c) offset += kPadShockChannelHeaderSize + ReadU32(offset) * kPadShockPointSize;
  return offset;
}

uint32_t PadShockLibrary::GetChannelKind(const PadShockEffect& effect, uint32_t channel) const {
  return ReadU32(ChannelOffset(effect, channel) + 4);
}

// The flag is only ever set, not cleared, so the caller must initialise it.
float PadShockLibrary::Sample(const PadShockEffect& effect, uint32_t channel, float time, float scale,
                              bool* ended) const {
  const uint32_t offset = ChannelOffset(effect, channel);
  const uint32_t count = ReadU32(offset);
  const uint32_t kind = ReadU32(offset + 4);
  const float bias = ReadF32(offset + 12);
  const float gain = ReadF32(offset + 16);
  const uint32_t points = offset + kPadShockChannelHeaderSize;
  auto pointTime = [&](uint32_t i) { return ReadF32(points + i * kPadShockPointSize); };
  auto pointValue = [&](uint32_t i) { return ReadF32(points + i * kPadShockPointSize + 4); };
  // An empty channel has ended at any time; a time exactly on the last point still gives that
  // point's value.
  if (count == 0 || time > pointTime(count - 1)) {
    *ended = true;
    return 0.0f;
  }
  if (time < pointTime(0)) return 0.0f;
  uint32_t last = 0;
  while (last + 1 < count && pointTime(last + 1) <= time) ++last;
  // A step holds its point's value until the next point and skips gain, bias and clamping.
  if (kind == kPadShockStep) return pointValue(last) * scale;
  if (kind != kPadShockLinear) return 0.0f;
  float value = pointValue(last);
  if (last + 1 < count) {
    const float span = pointTime(last + 1) - pointTime(last);
    // Points (0, 0.2) and (0.5, 1.0) at time 0.25 give 0.2 + 0.8 * 0.5 = 0.6. The span test avoids
    // dividing by zero; after the last point's time is reached its value stands alone.
    if (span > 0.0f) value += (pointValue(last + 1) - value) * ((time - pointTime(last)) / span);
  }
  value = value * gain + bias;
  // The clamp to 0..1 comes before the scale, so a scale above 1 can still exceed 1.
  value = std::min(value, 1.0f);
  if (value < 0.0f) value = 0.0f;
  return value * scale;
}

}  // namespace zyn
