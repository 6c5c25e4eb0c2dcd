#include "tools/packer/PadShockWriter.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "game/shell/input/PadShockLibrary.h"

namespace packer {
namespace {

void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

void PutF32(std::vector<uint8_t>& bytes, size_t offset, float value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

}  // namespace

PadShockEffectSource& PadShockWriter::AddEffect(const std::string& name) {
  effects_.emplace_back();
  effects_.back().name = name.substr(0, zyn::kPadShockNameEnd - zyn::kPadShockNameOffset - 1);
  return effects_.back();
}

std::vector<uint8_t> PadShockWriter::Write() const {
  std::vector<const PadShockEffectSource*> sorted;
  for (const PadShockEffectSource& effect : effects_) sorted.push_back(&effect);
  std::sort(sorted.begin(), sorted.end(), [](const PadShockEffectSource* a, const PadShockEffectSource* b) {
    return strcasecmp(a->name.c_str(), b->name.c_str()) < 0;
  });

  std::vector<uint8_t> bytes(8 + 8 * sorted.size());
  PutU32(bytes, 4, uint32_t(sorted.size()));
  for (size_t i = 0; i < sorted.size(); ++i) {
    const PadShockEffectSource& effect = *sorted[i];
    const size_t record = bytes.size();
    PutU32(bytes, 8 + 8 * i + 4, uint32_t(record));
    bytes.resize(record + zyn::kPadShockChannelsOffset, 0);
    std::memcpy(bytes.data() + record + zyn::kPadShockNameOffset, effect.name.data(), effect.name.size());
    PutU32(bytes, record + 72, uint32_t(effect.channels.size()));
    PutU32(bytes, record + 76, effect.loopMode);
    PutF32(bytes, record + 80, effect.loopStart);
    PutF32(bytes, record + 84, effect.loopEnd);
    for (const PadShockChannelSource& channel : effect.channels) {
      const size_t at = bytes.size();
      bytes.resize(at + zyn::kPadShockChannelHeaderSize + channel.points.size() * zyn::kPadShockPointSize, 0);
      PutU32(bytes, at, uint32_t(channel.points.size()));
      PutU32(bytes, at + 4, channel.kind);
      PutF32(bytes, at + 12, channel.bias);
      PutF32(bytes, at + 16, channel.gain);
      for (size_t p = 0; p < channel.points.size(); ++p) {
        PutF32(bytes, at + zyn::kPadShockChannelHeaderSize + p * 8, channel.points[p].time);
        PutF32(bytes, at + zyn::kPadShockChannelHeaderSize + p * 8 + 4, channel.points[p].value);
      }
    }
  }
  return bytes;
}

}  // namespace packer
