/*
 * Checks a private copy of a bank file once, then reads effects and channels from it by offset
 * with unaligned loads. Create tests the header and table, CheckEffect each record and
 * CheckChannel each channel; a check returns null or a fixed message, and the first message
 * rejects the whole bank. Names and offsets kept in the effects refer to the bank's own bytes, so
 * they are valid only while the bank lives.
 */
#include "engine/padshock/PadShockBank.h"

#include <cmath>
#include <cstring>

#include "engine/core/memory/UnalignedWords.h"

namespace zyn {
namespace {

constexpr uint64_t kBankHeaderSize = 8;

// ASCII letters folded to lower case, then byte values compared.
int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a);
    unsigned char y = static_cast<unsigned char>(*b);
    // The direction of the fold is part of the sort order: '_' (95) comes before 'a' (97) but
    // would come after 'A' (65), so the file's table must be sorted with the same lower-case fold
    // for Find to work.
    if (x >= 'A' && x <= 'Z') x = uint8_t(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = uint8_t(y - 'A' + 'a');
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Checks one channel at `offset` and moves `offset` past it.
const char* CheckChannel(const uint8_t* bytes, uint64_t size, uint64_t* offset) {
  // The offset is compared with the size first, because the unsigned subtraction after it would
  // wrap for an offset past the end.
  if (*offset > size || size - *offset < sizeof(PadShockChannelHead)) return "channel outside the file";
  const int32_t points = int32_t(LoadU32(bytes, *offset + offsetof(PadShockChannelHead, pointCount)));
  if (points < 0) return "negative point count";
  // The sum is done in 64 bits, so even the largest positive count cannot overflow it. Three
  // points give 20 + 3 * 8 = 44 bytes.
  const uint64_t length = sizeof(PadShockChannelHead) + uint64_t(points) * sizeof(PadShockPoint);
  if (size - *offset < length) return "channel points outside the file";
  for (int32_t i = 0; i < points; ++i) {
    if (!std::isfinite(LoadF32(bytes, *offset + sizeof(PadShockChannelHead) + uint64_t(i) * sizeof(PadShockPoint))))
      return "point time not a finite number";
  }
  *offset += length;
  return nullptr;
}

// Checks one effect record and its channels; fills `effect` when sound.
const char* CheckEffect(const uint8_t* bytes, uint64_t size, uint64_t offset, PadShockEffect* effect) {
  if (offset > size || size - offset < sizeof(PadShockEffectHead)) return "effect record outside the file";
  const char* name = reinterpret_cast<const char*>(bytes + offset + offsetof(PadShockEffectHead, name));
  // The search is confined to the 64-byte field, so a name has at most 63 characters, and
  // CompareNoCase can later run to the terminator without a length.
  if (std::memchr(name, 0, kPadShockNameBytes) == nullptr) return "effect name not terminated";
  const int32_t channels = int32_t(LoadU32(bytes, offset + offsetof(PadShockEffectHead, channelCount)));
  // The motor map pairs at most eight channels; more would overrun it.
  if (channels < 0 || uint32_t(channels) > kPadShockMaxChannels) return "more than eight channels";
  // Points into the bytes passed in, which are the bank's copy and not the caller's buffer.
  effect->name = name;
  effect->channelCount = uint32_t(channels);
  effect->loopMode = int32_t(LoadU32(bytes, offset + offsetof(PadShockEffectHead, loopMode)));
  effect->loopStart = LoadF32(bytes, offset + offsetof(PadShockEffectHead, loopStart));
  effect->loopEnd = LoadF32(bytes, offset + offsetof(PadShockEffectHead, loopEnd));
  // A loop that does not move forward would wrap for ever.
  if (effect->loopMode == 1 && !(std::isfinite(effect->loopStart) && std::isfinite(effect->loopEnd) &&
                                 effect->loopEnd > effect->loopStart))
    return "loop end not after loop start";
  // Channels vary in length, so the start of one is known only after the one before it has been
  // checked. For a record at 100, channel 0 starts at 196; with three points it takes 44 bytes, so
  // channel 1 starts at 240. The narrowing to 32 bits loses nothing, since the offset never passes
  // the file size, which Create limits to UINT32_MAX.
  uint64_t channel = offset + sizeof(PadShockEffectHead);
  for (uint32_t c = 0; c < effect->channelCount; ++c) {
    effect->channelOffsets[c] = uint32_t(channel);
    if (const char* fault = CheckChannel(bytes, size, &channel)) return fault;
  }
  return nullptr;
}

}  // namespace

float PadShockChannel::Time(uint32_t i) const { return LoadF32(points, uint64_t(i) * sizeof(PadShockPoint)); }
float PadShockChannel::Value(uint32_t i) const {
  return LoadF32(points, uint64_t(i) * sizeof(PadShockPoint) + offsetof(PadShockPoint, value));
}

PadShockBank* PadShockBank::Create(const uint8_t* bytes, size_t size, const char** error) {
  *error = nullptr;
  if (bytes == nullptr || size < kBankHeaderSize || size > UINT32_MAX) {
    *error = "bank shorter than its header";
    return nullptr;
  }
  const int32_t count = int32_t(LoadU32(bytes, 4));
  // Dividing the space left avoids multiplying an unchecked count: a 40-byte file has room for (40
  // - 8) / 8 = 4 entries, so a count of 5 is refused.
  if (count < 0 || uint64_t(count) > (size - kBankHeaderSize) / sizeof(PadShockEntry)) {
    *error = "effect table outside the file";
    return nullptr;
  }
  PadShockBank* bank = new PadShockBank();
  bank->bytes_ = new uint8_t[size];
  std::memcpy(bank->bytes_, bytes, size);
  bank->count_ = uint32_t(count);
  // The array is zeroed and has at least one element, so a bank without effects is valid too; Find
  // never reads the spare element because count_ stays 0.
  bank->effects_ = new PadShockEffect[count > 0 ? count : 1]();
  for (uint32_t i = 0; i < bank->count_; ++i) {
    const uint64_t entry = kBankHeaderSize + uint64_t(i) * sizeof(PadShockEntry);
    const uint64_t offset = LoadU32(bank->bytes_, entry + offsetof(PadShockEntry, offset));
    if (const char* fault = CheckEffect(bank->bytes_, size, offset, &bank->effects_[i])) {
      *error = fault;
      delete bank;
      return nullptr;
    }
  }
  return bank;
}

PadShockBank::~PadShockBank() {
  delete[] effects_;
  delete[] bytes_;
}

const PadShockEffect* PadShockBank::Find(const char* name) const {
  if (name == nullptr) return nullptr;
  // The range is half-open, from low up to but not including high. With 5 effects the first probe
  // is 2; if the name sorts later, low becomes 3 and the next probe is 3 + (5 - 3) / 2 = 4. Among
  // equal names, the one probed first is returned.
  uint32_t low = 0;
  uint32_t high = count_;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const int order = CompareNoCase(effects_[middle].name, name);
    if (order == 0) return &effects_[middle];
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}

PadShockChannel PadShockBank::GetChannel(const PadShockEffect& effect, uint32_t channel) const {
  // Nothing is checked here: the effect must be one of this bank's and the index below its
  // channelCount. Offsets past the count are still 0 and would make the file header read as a
  // channel.
  const uint32_t offset = effect.channelOffsets[channel];
  PadShockChannel out;
  out.pointCount = LoadU32(bytes_, offset + offsetof(PadShockChannelHead, pointCount));
  out.kind = int32_t(LoadU32(bytes_, offset + offsetof(PadShockChannelHead, kind)));
  out.offset = LoadF32(bytes_, offset + offsetof(PadShockChannelHead, offset));
  out.scale = LoadF32(bytes_, offset + offsetof(PadShockChannelHead, scale));
  out.points = bytes_ + offset + sizeof(PadShockChannelHead);
  return out;
}

}  // namespace zyn
