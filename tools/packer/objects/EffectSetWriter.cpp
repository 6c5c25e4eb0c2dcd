/*
 * Turns effect sets, light definitions and effect resources from the packer's structs into bytes
 * laid out as the engine's records. The set writer reserves the fixed-size head first, then
 * appends arrays behind it and stores where they went through relocated pointer words. Its helpers
 * share one ByteLayout and pass offsets into it, which stay good while the layout grows. Records
 * that must lie in a row are reserved as one block before anything they point at is appended.
 * Array counts are taken from the source vectors where these hold entries.
 */
#include "tools/packer/objects/EffectSetWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/instance/events/FragmentCommands.h"
#include "engine/world/emitters/LightDefinition.h"
#include "engine/world/lights/LightRecord.h"

namespace packer {

namespace {

using zyn::EffectSetRecord;
using zyn::EmitterDataRecord;

constexpr uint32_t kRecordBytes = sizeof(EmitterDataRecord);

// An empty vector adds no bytes and leaves the word as it was, so a word that must read as null
// has to be 0 before this is called.
template <class T>
void PointAtValues(ByteLayout& out, uint32_t word, const std::vector<T>& values) {
  if (!values.empty()) out.Point(word, out.AppendArray(values));
}

// The descriptors in a row, then each one's surface entries, pointed at from its word.
void WriteProbes(ByteLayout& out, uint32_t word, const std::vector<EffectProbeSource>& probes) {
  if (probes.empty()) return;
  constexpr uint32_t kBytes = sizeof(zyn::ProbeDescriptor);
  // The whole row is reserved before the first surface list is appended. Otherwise the lists would
  // land between the descriptors, and the step of kBytes from one to the next would miss.
  const uint32_t at = out.Append(kBytes * probes.size());
  out.Point(word, at);
  for (size_t i = 0; i < probes.size(); ++i) {
    zyn::ProbeDescriptor descriptor = probes[i].descriptor;
    descriptor.surfaceCount = static_cast<uint16_t>(probes[i].surfaces.size());
    // The copy's own pointer means nothing in the written layout. It is cleared here, and its word
    // is put again as 32 bits at its offset before the relocation is made.
    descriptor.surfaces = nullptr;
    const auto placed = static_cast<uint32_t>(at + i * kBytes);
    out.Put(placed, descriptor);
    out.Put<uint32_t>(placed + offsetof(zyn::ProbeDescriptor, surfaces), 0);
    PointAtValues(out, placed + offsetof(zyn::ProbeDescriptor, surfaces), probes[i].surfaces);
  }
}

void WriteEmitterArrays(ByteLayout& out, uint32_t at, const EffectEmitterSource& source) {
  for (int t = 0; t < EmitterDataRecord::kTrackCount; ++t) {
    // A track that is not given keeps the 0 word that WriteEffectSet put there. A given one stores
    // its full row of keys, even when they are equal.
    if (!source.tracks[t]) continue;
    const std::vector<uint8_t> keys(source.tracks[t]->begin(), source.tracks[t]->end());
    out.Point(at + EmitterDataRecord::kTrackOffsets[t], out.AppendArray(keys));
  }
  if (source.scaleSource) {
    const uint32_t block = out.Append(sizeof(zyn::EmitterScaleSource));
    out.Put(block, *source.scaleSource);
    out.Point(at + offsetof(EmitterDataRecord, scaleSource), block);
  }
  PointAtValues(out, at + offsetof(EmitterDataRecord, shapePoints), source.shapePoints);
  // An event list is a count with its pointer word 4 bytes in. List 0 has that word at events + 4
  // and list 1, one list further on, at events + 12.
  for (int list = 0; list < 2; ++list)
    PointAtValues(out, at + offsetof(EmitterDataRecord, events) + list * sizeof(zyn::EmitterEventList) + 4,
                 source.events[list]);
  WriteProbes(out, at + offsetof(EmitterDataRecord, probes), source.probes);
  PointAtValues(out, at + offsetof(EmitterDataRecord, surfaces), source.surfaces);
}

void WriteLightsAndWinds(ByteLayout& out, uint32_t head, const EffectSetSource& set) {
  PointAtValues(out, head + offsetof(EffectSetRecord, lights), set.lights);
  PointAtValues(out, head + offsetof(EffectSetRecord, flashes), set.flashes);
  out.Put<uint16_t>(head + offsetof(EffectSetRecord, windSourceCount), static_cast<uint16_t>(set.winds.size()));
  if (set.winds.empty()) return;
  const uint32_t sources = out.Append(sizeof(zyn::WindSourceData) * set.winds.size());
  out.Point(head + offsetof(EffectSetRecord, windSources), sources);
  for (size_t i = 0; i < set.winds.size(); ++i)
    WriteWindSource(out, static_cast<uint32_t>(sources + i * sizeof(zyn::WindSourceData)), set.winds[i]);
}

}  // namespace

EmitterTrackKeys ConstantTrack(uint8_t key) {
  EmitterTrackKeys keys;
  keys.fill(key);
  return keys;
}

// Offset 60 gives floats[0], 64 gives floats[1] and 268 gives floats[52]. The caller must pass a
// multiple of 4 within that range, since the offset is turned straight into an index.
float& RecordFloat(EmitterDataRecord& record, uint32_t offset) {
  return record.floats[(offset - EmitterDataRecord::kFloatsOffset) / 4];
}

ByteLayout WriteEffectSet(const EffectSetSource& set) {
  ByteLayout out;
  const uint32_t head = out.Append(sizeof(EffectSetRecord));
  out.Put<uint8_t>(head + offsetof(EffectSetRecord, flags), set.flags);
  out.Put<uint32_t>(head + offsetof(EffectSetRecord, dtpId), set.dtpId);
  out.Put<uint16_t>(head + offsetof(EffectSetRecord, emitterCount), static_cast<uint16_t>(set.emitters.size()));
  WriteLightsAndWinds(out, head, set);
  if (set.emitters.empty()) return out;
  const uint32_t records = out.Append(kRecordBytes * set.emitters.size());
  out.Point(head + offsetof(EffectSetRecord, emitters), records);
  for (size_t i = 0; i < set.emitters.size(); ++i) {
    const EffectEmitterSource& source = set.emitters[i];
    const auto at = static_cast<uint32_t>(records + i * kRecordBytes);
    EmitterDataRecord record = source.record;
    // The vector decides the count when it has entries: three events store 3, whatever the record
    // said. An empty vector keeps the record's own count; the shape points and surfaces below
    // follow the same rule.
    record.events[0].count = source.events[0].empty() ? source.record.events[0].count : static_cast<int32_t>(source.events[0].size());
    record.events[1].count = source.events[1].empty() ? source.record.events[1].count : static_cast<int32_t>(source.events[1].size());
    if (!source.shapePoints.empty()) record.shapePointCount = static_cast<int32_t>(source.shapePoints.size());
    if (!source.surfaces.empty()) record.surfaceCount = static_cast<uint16_t>(source.surfaces.size());
    // The order matters: the whole record is put first, its pointer words are then zeroed over it,
    // and WriteEmitterArrays points them last. Putting the record later would overwrite the
    // relocated words.
    out.Put(at, record);
    // Every pointer word starts as 0 (the runtime word stays so); the arrays relocate theirs.
    for (int t = 0; t < EmitterDataRecord::kTrackCount; ++t) out.Put<uint32_t>(at + EmitterDataRecord::kTracksOffset + 4 * t, 0);
    out.Put<uint32_t>(at + offsetof(EmitterDataRecord, runtime), 0);
    out.Put<uint32_t>(at + offsetof(EmitterDataRecord, scaleSource), 0);
    out.Put<uint32_t>(at + offsetof(EmitterDataRecord, shapePoints), 0);
    out.Put<uint32_t>(at + offsetof(EmitterDataRecord, events) + 4, 0);
    out.Put<uint32_t>(at + offsetof(EmitterDataRecord, events) + 12, 0);
    out.Put<uint32_t>(at + offsetof(EmitterDataRecord, probes), 0);
    out.Put<uint32_t>(at + offsetof(EmitterDataRecord, surfaces), 0);
    WriteEmitterArrays(out, at, source);
  }
  return out;
}

EffectLightBytes WriteLightDefinition(const EffectLightSource& light) {
  zyn::LightDefinition d;
  d.mode = light.mode;
  d.range = light.range;
  d.lightValueA = light.priority;
  d.defaultMarkerA = light.markerA;
  d.markerB = light.markerB;
  d.endRadius = light.endRadius;
  d.lightValueB = light.lifetime;
  d.firstSetting = light.fadeIn;
  d.secondSetting = light.fadeOut;
  zyn::LightRecord record{};
  constexpr uint8_t kWholeRenderFlags = 0xF;
  constexpr uint8_t kLitInPlayViews = 0x5;
  record.renderFlags[0] = kWholeRenderFlags;
  record.modeFlags = kLitInPlayViews;
  record.effectiveRangeScale = 1.0f;
  record.rangeScale = 1.0f;
  record.radius = light.startRadius;
  record.intensity = light.intensity;
  for (int c = 0; c < 3; ++c) {
    record.colour[c] = light.startColour[c];
    d.endColour[c] = light.endColour[c];
  }
  // The first step gets kFalloffSteps - 1, each next step one less, and the last step 0.
  for (uint32_t step = 0; step < zyn::LightRecord::kFalloffSteps; ++step)
    record.falloff[step] = static_cast<uint8_t>(zyn::LightRecord::kFalloffSteps - 1 - step);
  // The definition holds only the tail of a light record, so a full record is filled in and copied
  // from kDynamicLightParametersOffset on. A record field in front of that offset does not reach
  // the result.
  std::memcpy(d.parameters, reinterpret_cast<const uint8_t*>(&record) + zyn::kDynamicLightParametersOffset,
              sizeof d.parameters);
  EffectLightBytes bytes;
  std::memcpy(bytes.data(), &d, sizeof d);
  return bytes;
}

ByteLayout WriteEffectResource(const EffectResourceSource& resource) {
  // The head: the set that plays it (0: the caller's), then the word of its command list.
  constexpr uint32_t kHeadBytes = 8;
  constexpr uint32_t kCommandListWord = 4;
  ByteLayout out;
  const uint32_t head = out.Append(kHeadBytes);
  std::vector<uint16_t> list = resource.commands;
  // The end word also keeps the list from being empty, so a resource without commands still gets a
  // valid pointer to a list that ends at once.
  list.push_back(zyn::FragmentCommandHead::kEnd);
  out.Point(head + kCommandListWord, out.AppendArray(list));
  return out;
}

}  // namespace packer
