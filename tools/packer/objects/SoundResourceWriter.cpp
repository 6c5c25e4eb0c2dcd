/*
 * Builds a sound resource as a tree of node records in one ByteLayout, either through the writer's
 * methods or from a text description. Each node method appends its data block, wraps it in a
 * record through Record and returns that record's offset, which a parent then takes as a child;
 * children must therefore be written before their parents. Finish copies the layout and makes a
 * chosen node the root by filling in the definition at the front. ReadSoundResource drives all of
 * this from text, one node per line, with the last node as the root.
 */
#include "tools/packer/objects/SoundResourceWriter.h"

#include <cstddef>
#include <map>
#include <sstream>

#include "engine/sound/plex/SoundPlexData.h"

namespace packer {

namespace {

using zyn::SoundNodeKind;

// Appends a block as it stands in memory and returns its offset. A pointer member has to go in as
// null and be set afterwards with Point, because only a relocation can express its target. T may
// also be a bare float or integer when that is the whole block.
template <typename T>
uint32_t AppendBlock(ByteLayout& layout, const T& block) {
  const uint32_t at = layout.Append(sizeof(T));
  layout.Put(at, block);
  return at;
}

}  // namespace

// The definition has to be the first thing appended, because Finish writes it at fixed offsets
// from 0.
SoundResourceWriter::SoundResourceWriter(uint32_t resourceId) : resourceId_(resourceId) {
  layout.Append(sizeof(zyn::SoundDefinition));
}

// Shared last step of the node methods: ties a kind to a block that has already been appended. The
// offset returned is that of the record, not of the block, and it is what parents and Finish
// expect.
uint32_t SoundResourceWriter::Record(int32_t kind, uint32_t block) {
  const uint32_t at = layout.Append(sizeof(zyn::SoundNodeRecord));
  layout.Put<int32_t>(at + offsetof(zyn::SoundNodeRecord, kind), kind);
  layout.Point(at + offsetof(zyn::SoundNodeRecord, data), block);
  layout.Put<uint32_t>(at + offsetof(zyn::SoundNodeRecord, resourceId), resourceId_);
  return at;
}

// Writes a table of four-byte pointer words, one for each offset, in the given order. Envelope
// also uses it for curve blocks, so the targets need not be node records.
uint32_t SoundResourceWriter::RecordArray(const std::vector<uint32_t>& records) {
  const uint32_t at = layout.Append(records.size() * 4);
  for (size_t i = 0; i < records.size(); ++i) layout.Point(at + static_cast<uint32_t>(i * 4), records[i]);
  return at;
}

uint32_t SoundResourceWriter::Silence(float seconds) { return Record(zyn::kSoundNodeSilence, AppendBlock(layout, seconds)); }

// The block holds the id of the resource referred to, while Record stamps the node with the id of
// the resource being built.
uint32_t SoundResourceWriter::Reference(uint32_t resourceId) {
  return Record(zyn::kSoundNodeReference, AppendBlock(layout, resourceId));
}

uint32_t SoundResourceWriter::Indirection(uint32_t record) {
  // The child pointer is the second word of the block; the first is not written here.
  const uint32_t block = layout.Append(8);
  layout.Point(block + 4, record);
  return Record(zyn::kSoundNodeIndirection, block);
}

uint32_t SoundResourceWriter::Wave(uint32_t waveId, uint16_t priority, bool fromStart) {
  zyn::SoundWaveBlock block{waveId, priority, static_cast<uint8_t>(fromStart ? 1 : 0), 0};
  return Record(zyn::kSoundNodeWave, AppendBlock(layout, block));
}

// The entry table goes in first so that the block can point at it. `passes` shares its field with
// the mode of RandomList, and the node kind tells which one it is.
uint32_t SoundResourceWriter::Sequence(const std::vector<uint32_t>& entries, int8_t passes, bool overlapNext) {
  const uint32_t array = RecordArray(entries);
  const uint32_t block = layout.Append(sizeof(zyn::SoundListBlock));
  layout.Put<uint32_t>(block, static_cast<uint32_t>(entries.size()));
  layout.Point(block + offsetof(zyn::SoundListBlock, entries), array);
  layout.Put<int8_t>(block + offsetof(zyn::SoundListBlock, passCountOrMode), passes);
  layout.Put<uint8_t>(block + offsetof(zyn::SoundListBlock, overlapNext), overlapNext ? 1 : 0);
  return Record(zyn::kSoundNodeSequence, block);
}

uint32_t SoundResourceWriter::RandomList(const std::vector<uint32_t>& entries, int8_t mode,
                                         const std::vector<uint32_t>& weights, uint32_t memory) {
  const uint32_t array = RecordArray(entries);
  // The 0 for empty weights is only a placeholder: the pointer is set further down only when there
  // are weights, and weightCount of 0 marks their absence.
  const uint32_t weightArray = weights.empty() ? 0 : layout.AppendArray(weights);
  const uint32_t block = layout.Append(sizeof(zyn::SoundListBlock));
  layout.Put<uint32_t>(block, static_cast<uint32_t>(entries.size()));
  layout.Point(block + offsetof(zyn::SoundListBlock, entries), array);
  layout.Put<int8_t>(block + offsetof(zyn::SoundListBlock, passCountOrMode), mode);
  layout.Put<uint32_t>(block + offsetof(zyn::SoundListBlock, memory), memory);
  layout.Put<uint32_t>(block + offsetof(zyn::SoundListBlock, weightCount), static_cast<uint32_t>(weights.size()));
  if (!weights.empty()) layout.Point(block + offsetof(zyn::SoundListBlock, weights), weightArray);
  return Record(zyn::kSoundNodeRandomList, block);
}

// `delays` holds pairs that are copied in order into SoundDelay elements of 8 bytes, so pair 2
// starts 16 bytes into the array. Without delays the block gets a count of 0 and no pointer.
uint32_t SoundResourceWriter::Overlap(const std::vector<uint32_t>& layers, float duration, uint16_t stopReason,
                                      const std::vector<std::pair<float, float>>& delays) {
  const uint32_t array = RecordArray(layers);
  uint32_t delayArray = 0;
  if (!delays.empty()) {
    delayArray = layout.Append(delays.size() * sizeof(zyn::SoundDelay));
    for (size_t i = 0; i < delays.size(); ++i) {
      layout.Put(delayArray + static_cast<uint32_t>(i * 8), zyn::SoundDelay{delays[i].first, delays[i].second});
    }
  }
  const uint32_t block = layout.Append(sizeof(zyn::SoundOverlapBlock));
  layout.Put<uint32_t>(block, static_cast<uint32_t>(layers.size()));
  layout.Point(block + offsetof(zyn::SoundOverlapBlock, layers), array);
  layout.Put<float>(block + offsetof(zyn::SoundOverlapBlock, duration), duration);
  layout.Put<uint16_t>(block + offsetof(zyn::SoundOverlapBlock, stopReason), stopReason);
  layout.Put<uint32_t>(block + offsetof(zyn::SoundOverlapBlock, delayCount), static_cast<uint32_t>(delays.size()));
  if (!delays.empty()) layout.Point(block + offsetof(zyn::SoundOverlapBlock, delays), delayArray);
  return Record(zyn::kSoundNodeOverlap, block);
}

// The entries lie directly behind the header in the same allocation, so no pointer leads to them
// and nothing may be appended in between. Entry i starts at sizeof(SoundSelectorBlock) + i *
// sizeof(SoundSelectorEntry).
uint32_t SoundResourceWriter::Selector(uint16_t source, uint16_t symbol,
                                       const std::vector<SoundSelectorEntrySource>& entries) {
  const uint32_t block = layout.Append(sizeof(zyn::SoundSelectorBlock) + entries.size() * sizeof(zyn::SoundSelectorEntry));
  layout.Put<uint16_t>(block, source);
  layout.Put<uint16_t>(block + 2, symbol);
  layout.Put<uint32_t>(block + 8, static_cast<uint32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto at = block + static_cast<uint32_t>(sizeof(zyn::SoundSelectorBlock) + i * sizeof(zyn::SoundSelectorEntry));
    layout.Put(at, zyn::SoundSelectorEntry{entries[i].resourceId, {0, 0}, entries[i].key});
  }
  return Record(zyn::kSoundNodeSelector, block);
}

// Takes the same entry source as Selector and also stores the entries inline, but the header and
// entry layouts differ: the count is at byte 4 here and at byte 8 there.
uint32_t SoundResourceWriter::MaterialList(const std::vector<SoundSelectorEntrySource>& entries) {
  const uint32_t block = layout.Append(sizeof(zyn::SoundMaterialBlock) + entries.size() * sizeof(zyn::SoundMaterialEntry));
  layout.Put<uint32_t>(block + 4, static_cast<uint32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto at = block + static_cast<uint32_t>(sizeof(zyn::SoundMaterialBlock) + i * sizeof(zyn::SoundMaterialEntry));
    layout.Put(at, zyn::SoundMaterialEntry{entries[i].resourceId, entries[i].key});
  }
  return Record(zyn::kSoundNodeMaterialList, block);
}

// Two-element arrays such as delay, volume, pitch and lifetime hold a base value followed by its
// spread.
uint32_t SoundResourceWriter::Assignment(uint32_t child, const SoundAssignmentSource& s) {
  zyn::SoundAssignmentBlock b{};
  b.delayBase = s.delay[0];
  b.delaySpread = s.delay[1];
  b.volumeBase = s.volume[0];
  b.volumeSpread = s.volume[1];
  b.pitchBase = s.pitch[0];
  b.pitchSpread = s.pitch[1];
  b.levelThree = s.levelThree;
  b.lifetimeBase = s.lifetime[0];
  b.lifetimeSpread = s.lifetime[1];
  b.levels[0] = s.levels[0];
  b.levels[1] = s.levels[1];
  b.entry = s.entry;
  b.instanceLimit = s.instanceLimit;
  b.limitBits = s.limitBits;
  b.nearPan = s.nearPan;
  b.lfeLevel = s.lfeLevel;
  b.maxDistance = s.maxDistance;
  b.minDistance = s.minDistance;
  b.curve = s.curve;
  b.type = s.type;
  for (int i = 0; i < 16; ++i) b.speakerLevels[i] = s.speakerLevels[i];
  // Both pointers go in as null. `child` gets its relocation once the block has an offset, while
  // `instances` stays null in the written data.
  b.child = nullptr;
  b.instances = nullptr;
  const uint32_t block = AppendBlock(layout, b);
  layout.Point(block + offsetof(zyn::SoundAssignmentBlock, child), child);
  return Record(zyn::kSoundNodeAssignment, block);
}

// Each curve becomes a points block and a curve block that refers to it. As the two kinds
// alternate in the layout, the curve blocks are not contiguous, and their offsets are collected
// for a pointer table.
uint32_t SoundResourceWriter::Envelope(uint32_t child, const std::vector<SoundEnvelopeCurveSource>& curves) {
  std::vector<uint32_t> curveBlocks;
  for (const SoundEnvelopeCurveSource& curve : curves) {
    const uint32_t points =
        layout.Append(sizeof(zyn::SoundEnvelopePoints) + curve.points.size() * sizeof(zyn::SoundEnvelopePoint));
    // The points block opens with two words of -1 and the point count, 12 bytes in all. The points
    // follow at 12 bytes each, so point 2 starts at 12 + 24 = 36.
    layout.Put<int32_t>(points, -1);
    layout.Put<int32_t>(points + 4, -1);
    layout.Put<uint32_t>(points + 8, static_cast<uint32_t>(curve.points.size()));
    for (size_t i = 0; i < curve.points.size(); ++i) {
      const SoundEnvelopePointSource& p = curve.points[i];
      layout.Put(points + 12 + static_cast<uint32_t>(i * 12), zyn::SoundEnvelopePoint{p.time, p.value, p.flags});
    }
    const uint32_t block = layout.Append(sizeof(zyn::SoundEnvelopeCurve));
    layout.Put<uint16_t>(block, curve.target);
    layout.Put<uint16_t>(block + 2, curve.hold);
    layout.Point(block + 4, points);
    curveBlocks.push_back(block);
  }
  const uint32_t array = RecordArray(curveBlocks);
  const uint32_t block = layout.Append(sizeof(zyn::SoundEnvelopeBlock));
  layout.Point(block, child);
  layout.Put<uint32_t>(block + 4, static_cast<uint32_t>(curves.size()));
  layout.Point(block + 8, array);
  return Record(zyn::kSoundNodeEnvelope, block);
}

// The controllers are reserved as one array before any curve is appended, so the curve data lands
// behind them. The count is stored in one byte, so callers must pass at most 255 controllers.
uint32_t SoundResourceWriter::Reaction(uint32_t child, uint8_t flags, const std::vector<SoundControllerSource>& controllers) {
  const uint32_t array = layout.Append(controllers.size() * sizeof(zyn::SoundController));
  for (size_t i = 0; i < controllers.size(); ++i) {
    const SoundControllerSource& c = controllers[i];
    const auto at = array + static_cast<uint32_t>(i * sizeof(zyn::SoundController));
    layout.Put<uint16_t>(at, c.control);
    layout.Put<uint8_t>(at + 2, c.stopBits);
    layout.Put<uint8_t>(at + 3, c.disabled);
    layout.Put<float>(at + 16, c.inputLow);
    layout.Put<float>(at + 20, c.inputHigh);
    layout.Put<float>(at + 24, c.outputLow);
    layout.Put<float>(at + 28, c.outputHigh);
    // The count is in points, not floats: a curve of (0, 1) and (2, 3) is stored as 0, 1, 2, 3
    // with a count of 2.
    layout.Put<uint32_t>(at + 32, static_cast<uint32_t>(c.curve.size()));
    if (!c.curve.empty()) {
      std::vector<float> points;
      for (const auto& [x, y] : c.curve) points.insert(points.end(), {x, y});
      layout.Point(at + 36, layout.AppendArray(points));
    }
  }
  const uint32_t block = layout.Append(sizeof(zyn::SoundReactionBlock));
  layout.Point(block, child);
  layout.Put<uint8_t>(block + 4, flags);
  layout.Put<uint8_t>(block + 5, static_cast<uint8_t>(controllers.size()));
  if (!controllers.empty()) layout.Point(block + 8, array);
  return Record(zyn::kSoundNodeReaction, block);
}

uint32_t SoundResourceWriter::Effect(uint32_t child, uint16_t kind, const std::vector<float>& parameters) {
  std::vector<float> padded = parameters;
  // The parameter array always has eight floats: three given values are followed by five zeros,
  // and values past the eighth are cut off.
  padded.resize(8, 0.0f);
  const uint32_t params = layout.AppendArray(padded);
  const uint32_t block = layout.Append(sizeof(zyn::SoundEffectNodeBlock));
  layout.Point(block, child);
  layout.Put<uint16_t>(block + 4, kind);
  layout.Point(block + 8, params);
  return Record(zyn::kSoundNodeEffect, block);
}

uint32_t SoundResourceWriter::Oscillator(float rate, float duration, int8_t waveform) {
  zyn::SoundOscillatorBlock block{rate, duration, waveform, {0, 0, 0}};
  return Record(zyn::kSoundNodeOscillator, AppendBlock(layout, block));
}

uint32_t SoundResourceWriter::Stream(const std::string& name, uint32_t channels, uint8_t priority, uint8_t playMode,
                                     bool cull) {
  const uint32_t text = layout.AppendText(name);
  // The name is null in the copied block and is linked by the Point call below, once the block's
  // offset is known.
  zyn::SoundStreamBlock block{nullptr, playMode, static_cast<uint8_t>(cull ? 1 : 0), priority, 0, channels};
  const uint32_t at = AppendBlock(layout, block);
  layout.Point(at + offsetof(zyn::SoundStreamBlock, name), text);
  return Record(zyn::kSoundNodeStream, at);
}

uint32_t SoundResourceWriter::Multiplex(uint32_t resourceId, uint32_t track) {
  return Record(zyn::kSoundNodeMultiplex, AppendBlock(layout, zyn::SoundMultiplexBlock{resourceId, track}));
}

// Builds a resource of its own in a separate layout, not a node of a SoundResourceWriter.
ByteLayout MultiplexResourceData(const std::string& name, const std::vector<uint32_t>& trackChannels, uint8_t priority,
                                 uint8_t playMode) {
  ByteLayout out;
  const uint32_t head = out.Append(sizeof(zyn::MultiplexResource));
  out.Put<uint8_t>(head + offsetof(zyn::MultiplexResource, playMode), playMode);
  out.Put<uint8_t>(head + offsetof(zyn::MultiplexResource, priority), priority);
  out.Put<uint32_t>(head + offsetof(zyn::MultiplexResource, trackCount), static_cast<uint32_t>(trackChannels.size()));
  // No pointer to the channel array is written, so it has to follow the header directly; the name
  // is appended only after it.
  out.AppendArray(trackChannels);
  out.Point(head, out.AppendText(name));
  return out;
}

// Writes a node of any kind from ready-made words. They are copied as plain values without
// relocations, so they cannot hold pointers.
uint32_t SoundResourceWriter::Raw(int32_t kind, const std::vector<uint32_t>& words) {
  return Record(kind, layout.AppendArray(words));
}

// Works on a copy, so the writer's own layout stays unchanged. `root` must be an offset returned
// by one of the node methods.
ByteLayout SoundResourceWriter::Finish(uint32_t root, uint16_t endType) {
  ByteLayout out = layout;
  int32_t kind;
  // The kind is the first word of the root record, and the definition repeats it at offset 0.
  std::memcpy(&kind, out.bytes.data() + root, sizeof kind);
  out.Put<int32_t>(0, kind);
  // The root's data pointer exists as a relocation, so its target is looked up by the position of
  // the pointer word and noted again for the definition. The loop walks the writer's list while
  // Point works on the copy, which keeps the list stable during the iteration.
  for (const RecordPointer& pointer : layout.pointers) {
    if (pointer.offset == root + offsetof(zyn::SoundNodeRecord, data)) out.Point(4, pointer.target);
  }
  out.Put<uint32_t>(8, resourceId_);
  out.Put<uint16_t>(offsetof(zyn::SoundDefinition, endType), endType);
  out.Put<uint16_t>(offsetof(zyn::SoundDefinition, useCount), 0);
  return out;
}

// Each line reads NAME KIND and arguments, and may refer only to names defined above it, which
// rules out cycles. `out` is written only on success.
bool ReadSoundResource(const std::string& text, uint32_t resourceId, ByteLayout* out, std::string* problem) {
  SoundResourceWriter writer(resourceId);
  std::map<std::string, uint32_t> nodes;
  std::istringstream lines(text);
  std::string line;
  uint32_t root = 0;
  bool any = false;
  int number = 0;
  auto fail = [&](const std::string& why) {
    *problem = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in a problem matches the text.
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string name, kind;
    if (!(in >> name)) continue;
    if (!(in >> kind)) return fail("a node needs a kind");
    // Takes all remaining words as node names. An unknown name or an empty list gives false.
    auto children = [&](std::vector<uint32_t>* out) {
      std::string child;
      while (in >> child) {
        const auto found = nodes.find(child);
        if (found == nodes.end()) return false;
        out->push_back(found->second);
      }
      return !out->empty();
    };
    auto child = [&](uint32_t* out) {
      std::string named;
      // The name is looked up with count first because operator[] would add an unknown name to the
      // map.
      if (!(in >> named) || nodes.count(named) == 0) return false;
      *out = nodes[named];
      return true;
    };
    uint32_t record = 0;
    if (kind == "wave") {
      uint32_t id = 0;
      uint32_t priority = 0;
      if (!(in >> id)) return fail("wave ID [PRIORITY]");
      in >> priority;
      record = writer.Wave(id, static_cast<uint16_t>(priority));
    } else if (kind == "silence") {
      float seconds = 0.0f;
      if (!(in >> seconds)) return fail("silence SECONDS");
      record = writer.Silence(seconds);
    } else if (kind == "reference") {
      uint32_t id = 0;
      if (!(in >> id)) return fail("reference ID");
      record = writer.Reference(id);
    } else if (kind == "sequence" || kind == "random") {
      // The number is the pass count for a sequence and the mode for a random list.
      int value = 0;
      std::vector<uint32_t> entries;
      if (!(in >> value) || !children(&entries)) return fail(kind + " NUMBER NAME... (names defined above)");
      record = kind == "sequence" ? writer.Sequence(entries, static_cast<int8_t>(value))
                                  : writer.RandomList(entries, static_cast<int8_t>(value));
    } else if (kind == "overlap") {
      float duration = 0.0f;
      std::vector<uint32_t> layers;
      if (!(in >> duration) || !children(&layers)) return fail("overlap DURATION NAME...");
      record = writer.Overlap(layers, duration);
    } else if (kind == "assign") {
      uint32_t sub = 0;
      SoundAssignmentSource source;
      if (!child(&sub) || !(in >> source.volume[0] >> source.volume[1] >> source.pitch[0] >> source.pitch[1])) {
        return fail("assign CHILD VOLUME VOLSPREAD PITCH PITCHSPREAD [TYPE MAX MIN] [limit N refuse|oldest]");
      }
      std::string word;
      // The word after the pitch values is either TYPE or "limit". In "2 50 5 limit 3 oldest" the
      // 2 is parsed as the type, 50 and 5 become the distances, and the next word read is "limit".
      if (in >> word && word != "limit") {
        std::istringstream type(word);
        if (!(type >> source.type) || !(in >> source.maxDistance >> source.minDistance)) {
          return fail("assign ... TYPE MAX MIN");
        }
        // Reading at the end of the line leaves a string unchanged, so without the clear the type
        // word would remain and be refused below as unexpected.
        word.clear();
        in >> word;
      }
      if (word == "limit") {
        // At most N of it at once: a further one is refused, or the oldest stops for it.
        uint32_t limit = 0;
        std::string mode;
        // The limit is held in one byte, hence 255 at most, and 0 is refused.
        if (!(in >> limit >> mode) || limit == 0 || limit > 255 || (mode != "refuse" && mode != "oldest")) {
          return fail("assign ... limit N refuse|oldest (N 1-255)");
        }
        source.instanceLimit = static_cast<uint8_t>(limit);
        source.limitBits = mode == "oldest" ? zyn::kLimitModeStopOldest : zyn::kLimitModeRefuse;
      } else if (!word.empty()) {
        return fail("assign ... unexpected \"" + word + "\"");
      }
      record = writer.Assignment(sub, source);
    } else if (kind == "envelope") {
      uint32_t sub = 0;
      SoundEnvelopeCurveSource curve;
      // One statement describes a single curve, and every word after the target is one of its
      // points.
      if (!child(&sub) || !(in >> curve.target)) return fail("envelope CHILD TARGET T:V...");
      std::string point;
      while (in >> point) {
        const size_t colon = point.find(':');
        if (colon == std::string::npos) return fail("envelope point T:V");
        // The text before the first colon is the time and the rest the value: "0.5:1" gives time
        // 0.5 and value 1, with flags 0.
        curve.points.push_back({std::stof(point.substr(0, colon)), std::stof(point.substr(colon + 1)), 0});
      }
      if (curve.points.empty()) return fail("envelope needs points");
      record = writer.Envelope(sub, {curve});
    } else if (kind == "oscillator") {
      float rate = 0.0f, duration = 0.0f;
      int waveform = 0;
      if (!(in >> rate >> duration >> waveform)) return fail("oscillator RATE DURATION WAVEFORM");
      record = writer.Oscillator(rate, duration, static_cast<int8_t>(waveform));
    } else if (kind == "stream") {
      std::string stream;
      // The priority of 50 stays when the line ends after the channels, since an extraction that
      // finds nothing left to read does not touch its variable.
      uint32_t channels = 0, priority = 50;
      if (!(in >> stream >> channels)) return fail("stream NAME CHANNELS [PRIORITY]");
      in >> priority;
      record = writer.Stream(stream, channels, static_cast<uint8_t>(priority));
    } else if (kind == "multiplex") {
      uint32_t id = 0, track = 0;
      if (!(in >> id >> track)) return fail("multiplex ID TRACK");
      record = writer.Multiplex(id, track);
    } else {
      return fail("unknown kind \"" + kind + "\"");
    }
    // Reusing a name affects only later lines; parents written earlier keep pointing at the old
    // record.
    nodes[name] = record;
    // Each node replaces the last as root, so the top of the tree has to be on the final node
    // line.
    root = record;
    any = true;
  }
  // Text with only blank lines and comments ends here, as Finish needs a real record to copy from.
  if (!any) {
    *problem = "no nodes";
    return false;
  }
  *out = writer.Finish(root);
  return true;
}

}  // namespace packer
