/*
 * Effects are gathered in the order they are added, and Write turns them into one block: a count,
 * a table of entries sorted by name, then the effect bodies. Each body is a head followed by its
 * channels, each channel head by its points. Only the entry table holds offsets; inside a body the
 * counts in the heads tell where the next piece begins.
 */
#include "tools/packer/PadShockWriter.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "engine/padshock/PadShockBank.h"

namespace packer {
namespace {

// Appends a record's bytes as the engine lays it out.
template <typename Record>
void Append(std::vector<uint8_t>& bytes, const Record& record) {
  const size_t at = bytes.size();
  bytes.resize(at + sizeof record);
  std::memcpy(bytes.data() + at, &record, sizeof record);
}

}  // namespace

PadShockEffectSource& PadShockWriter::AddEffect(const std::string& name) {
  effects_.emplace_back();
  // Cutting the name one byte short of the field leaves a closing zero when Write copies it into
  // the zeroed head.
  effects_.back().name = name.substr(0, zyn::kPadShockNameBytes - 1);
  return effects_.back();
}

std::vector<uint8_t> PadShockWriter::Write() const {
  // Pointers are sorted instead of the effects, so effects_ keeps its order and Write can be
  // const.
  std::vector<const PadShockEffectSource*> sorted;
  for (const PadShockEffectSource& effect : effects_) sorted.push_back(&effect);
  std::sort(sorted.begin(), sorted.end(), [](const PadShockEffectSource* a, const PadShockEffectSource* b) {
    return strcasecmp(a->name.c_str(), b->name.c_str()) < 0;
  });

  std::vector<uint8_t> bytes(8 + sizeof(zyn::PadShockEntry) * sorted.size());
  const uint32_t count = uint32_t(sorted.size());
  std::memcpy(bytes.data() + 4, &count, sizeof count);
  for (size_t i = 0; i < sorted.size(); ++i) {
    const PadShockEffectSource& effect = *sorted[i];
    // The size before the head is appended is where this effect starts, counted from the start of
    // the block.
    const zyn::PadShockEntry entry = {0, uint32_t(bytes.size())};
    std::memcpy(bytes.data() + 8 + i * sizeof entry, &entry, sizeof entry);
    zyn::PadShockEffectHead head = {};
    std::memcpy(head.name, effect.name.data(), effect.name.size());
    head.channelCount = int32_t(effect.channels.size());
    head.loopMode = effect.loopMode;
    head.loopStart = effect.loopStart;
    head.loopEnd = effect.loopEnd;
    Append(bytes, head);
    for (const PadShockChannelSource& channel : effect.channels) {
      const zyn::PadShockChannelHead channelHead = {int32_t(channel.points.size()), channel.kind, 0, channel.offset,
                                                    channel.scale};
      Append(bytes, channelHead);
      for (const PadShockPoint& point : channel.points) Append(bytes, zyn::PadShockPoint{point.time, point.value});
    }
  }
  return bytes;
}

}  // namespace packer
