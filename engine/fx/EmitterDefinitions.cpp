/*
 * Turns emitter data records inside loaded resources into runtime definitions that are shared by
 * use count. AcquireEmitterDefinition checks the record against its resource, builds the
 * definition on first use and stores it in the record, so later calls find it there;
 * ReleaseEmitterDefinition frees it with the last use. The build copies and converts most values,
 * but the definition keeps its record pointer and some queries read through it, so they need the
 * resource still loaded. The counters and the list of definitions are shared globals without
 * locking.
 */
#include "engine/fx/EmitterDefinitions.h"

#include <cstring>
#include <type_traits>

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/fx/EffectsNetwork.h"
#include "engine/fx/EmitterEvaluation.h"
#include "engine/instance/objects/LoadedSpan.h"
#include "engine/resource/DTPDataSection.h"
#include "engine/world/emitters/EmitterDataRecord.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

/// The record offset of each parameter; 38 and 40 share one float.
constexpr uint16_t kParameterOffsets[EmitterDefinition::kParameterCount] = {
    60,  64,  248, 76,  80,  84,  68,  72,  140, 144, 148, 132, 136, 152, 156,
    240, 100, 244, 160, 164, 168, 172, 176, 180, 184, 188, 204, 208, 212, 216,
    260, 264, 120, 104, 92,  96,  108, 112, 256, 268, 256, 228, 236, 124, 128};

// Numbers of the definition vectors that are converted from degrees to radians during the build.
constexpr int kRadianVectors[] = {3, 7, 8, 9, 10};

// Also holds the head of the list of live definitions, not just the statistics.
EmitterDefinitionCounters g_counters;

// Extracts `count` bits starting at bit `first`: byte 0x58 with first 3 and count 4 gives 11.
uint8_t Bits(uint8_t byte, int first, int count) { return static_cast<uint8_t>((byte >> first) & ((1u << count) - 1)); }

// Works on keys that are already in place. When all are equal, constant is 1 and value is the
// first key scaled; otherwise constant is 0 and value is -1, so check constant before using value.
template <int N>
void CopyKeys(uint32_t& constant, float& value, uint8_t (&keys)[N]) {
  constant = 1;
  for (int i = 1; i < N; ++i) constant &= keys[i] == keys[0] ? 1u : 0u;
  value = constant != 0 ? keys[0] * EmitterDefinition::kKeyScale : -1.0f;
}

/// A null word, or one whose array of `bytes` lies inside the resource on its element's alignment.
template <class T>
bool WordInside(Ptr32<T> word, uintptr_t bytes, const uint8_t* base, uint32_t size) {
  // A void pointer has no element alignment, so it is treated as bytes and accepts any address.
  constexpr uintptr_t kAlignment = alignof(std::conditional_t<std::is_void_v<T>, uint8_t, T>);
  // An empty array is checked as one byte, so a word that is not null must point into the resource
  // even when its count is 0.
  return word.Word() == 0 ||
         (word.Word() % kAlignment == 0 &&
          SpanInsideSection(reinterpret_cast<const void*>(word.Word()), bytes == 0 ? 1 : bytes, 1, base, size));
}

// Bytes taken by a count held between 0 and `most`: a count of 12 with most 8 and 4 bytes each
// gives 32, and a count of -1 gives 0.
uintptr_t Clamped(int32_t count, int32_t most, uintptr_t each) {
  return static_cast<uintptr_t>(count < 0 ? 0 : (count > most ? most : count)) * each;
}

/// The probes the emitter runs and the surface entries each of them points at.
bool ProbesLieInside(const EmitterDataRecord& r, const uint8_t* base, uint32_t size) {
  const uintptr_t bytes = Clamped(r.probeCount, EmitterDataRecord::kMostProbes, sizeof(ProbeDescriptor));
  // The probe array has to pass before the loop below, which reads each probe to find its surface
  // entries.
  if (!WordInside(r.probes, bytes, base, size)) return false;
  const ProbeDescriptor* probes = r.probes.Get();
  for (uintptr_t i = 0; probes != nullptr && i < bytes / sizeof(ProbeDescriptor); ++i)
    if (!WordInside(probes[i].surfaces, probes[i].surfaceCount * sizeof(SurfaceEntry), base, size)) return false;
  return true;
}

// Unpacks the record's bit fields into one byte per option, so readers index options instead of
// masking record bytes. The indices are a contract with those readers: CountEmitterDefinition, for
// one, takes the placement class from options[3].
void BuildOptions(EmitterDefinition& d, const EmitterDataRecord& r) {
  uint8_t* o = d.options;
  o[0] = Bits(r.flagsA, 0, 1);
  o[1] = Bits(r.flagsC, 6, 1);
  o[2] = Bits(r.kindBits, 3, 4);
  o[3] = Bits(r.modeBits, 2, 2);
  // Set only when both bit fields are nonzero; either one alone leaves the option at 0.
  o[4] = (Bits(r.collisionBits, 0, 3) != 0 && Bits(r.flagsF, 3, 4) != 0) ? 1 : 0;
  o[5] = Bits(r.flagsD, 1, 1);
  o[6] = Bits(r.flagsD, 2, 1);
  o[7] = r.randomExtraCount;
  o[8] = Bits(r.modeBits, 0, 2);
  o[9] = Bits(r.modeBits, 4, 2);
  o[10] = Bits(r.flagsG, 2, 1);
  for (int i = 0; i < 4; ++i) o[11 + i] = Bits(r.flagsG, 3 + i, 1);
  o[15] = r.sheetColumns;
  o[16] = r.sheetRows;
  // A sheet of 4 columns and 2 rows has last cell 7; one with a zero dimension would give -1 and
  // is held at 0.
  const int lastCell = r.sheetColumns * r.sheetRows - 1 > 0 ? r.sheetColumns * r.sheetRows - 1 : 0;
  // Stored frames count from 1 and options from 0, with a stored 0 also meaning cell 0. On an
  // 8-cell sheet, first 3 and last 12 become 2 and 7.
  int first = r.firstFrame == 0 ? 0 : r.firstFrame - 1;
  first = first > lastCell ? lastCell : first;
  // A stored last frame of 0 leaves 0 here, even when the first frame is higher; otherwise the
  // last is raised to at least the first.
  int last = 0;
  if (r.lastFrame != 0) {
    last = r.lastFrame - 1 < first ? first : r.lastFrame - 1;
    last = last > lastCell ? lastCell : last;
  }
  o[17] = static_cast<uint8_t>(first);
  o[18] = static_cast<uint8_t>(last);
  o[19] = Bits(r.flagsH, 0, 1);
  o[20] = Bits(r.collisionBits, 3, 3);
  o[21] = Bits(r.collisionBits, 6, 1);
  o[22] = Bits(r.kindBits, 0, 3);
  o[23] = Bits(r.flagsG, 7, 1);
  for (int i = 0; i < 3; ++i) o[24 + i] = Bits(r.flagsH, 4 + i, 1);
  // Held to the same limit that ProbesLieInside uses, so the option never counts a probe whose
  // location was not checked.
  o[27] = r.probeCount > EmitterDataRecord::kMostProbes ? EmitterDataRecord::kMostProbes : r.probeCount;
  o[28] = Bits(r.flagsE, 2, 1);
  o[29] = Bits(r.flagsE, 4, 1);
  o[30] = Bits(r.flagsD, 3, 1);
  o[31] = Bits(r.flagsD, 4, 1);
  o[32] = Bits(r.flagsD, 5, 1);
  o[33] = Bits(r.flagsH, 1, 1);
  o[34] = Bits(r.flagsE, 3, 1);
  o[35] = r.option35;
  o[36] = Bits(r.flagsC, 5, 1);
  o[37] = 0;
}

// Packs five separate record bits side by side and then shifts the group to its place in the
// definition's flags.
uint32_t RecordFlags(const EmitterDataRecord& r) {
  const uint32_t bits = Bits(r.flagsD, 6, 1) | Bits(r.flagsD, 7, 1) << 1 | Bits(r.flagsE, 0, 1) << 2 |
                        Bits(r.flagsE, 1, 1) << 3 | Bits(r.flag22, 0, 1) << 4;
  return bits << EmitterDefinition::kFirstRecordFlag;
}

}  // namespace

EmitterDefinitionCounters& GetEmitterDefinitionCounters() { return g_counters; }

bool EmitterRecordLiesInside(const EmitterDataRecord& r, const uint8_t* base, uint32_t size) {
  // Comes first because every later check reads fields of the record itself.
  if (!SpanInsideSection(&r, 1, sizeof r, base, size)) return false;
  for (int t = 0; t < EmitterDataRecord::kTrackCount; ++t)
    if (!WordInside(r.tracks[t], EmitterDataRecord::kTrackKeys, base, size)) return false;
  // Event, shape point and probe counts are held to their limits before the check. The build
  // applies the same limits to events and shape points, so what is checked here matches what is
  // read there; change both together.
  for (const EmitterEventList& list : r.events)
    if (!WordInside(list.entries, Clamped(list.count, EmitterDataRecord::kMostEvents, sizeof(EmitterEventEntry)), base, size))
      return false;
  return WordInside(r.referenceA, 1, base, size) && WordInside(r.referenceB, 1, base, size) &&
         WordInside(r.scaleSource, sizeof(EmitterScaleSource), base, size) &&
         WordInside(r.shapePoints, Clamped(r.shapePointCount, EmitterDataRecord::kMostShapePoints, 2 * sizeof(float)), base, size) &&
         ProbesLieInside(r, base, size) &&
         WordInside(r.surfaces, static_cast<uint32_t>(r.surfaceCount) * sizeof(ParticleSurfaceEntry), base, size);
}

void BuildScaleBlock(EmitterScaleBlock& block, const EmitterScaleSource* source) {
  block = EmitterScaleBlock{};
  // A missing or disabled source leaves the block at its defaults, with nothing remaining from an
  // earlier build.
  if (source == nullptr || source->enabled == 0) return;
  // Only this one flag is carried over; other bits of the source are dropped.
  block.flags = source->flags & EmitterScaleBlock::kFlagScalesParticles;
  for (int i = 0; i < EmitterScaleBlock::kScaleCount; ++i) block.scales[i] = source->scales[i];
  block.vectorA = {source->vectorA[0], source->vectorA[1], source->vectorA[2], 0.0f};
  block.vectorB = {source->vectorB[0], source->vectorB[1], source->vectorB[2], 0.0f};
  block.hasVectorA = (source->vectorA[0] != 0.0f || source->vectorA[1] != 0.0f || source->vectorA[2] != 0.0f) ? 1 : 0;
  block.hasVectorB = (source->vectorB[0] != 0.0f || source->vectorB[1] != 0.0f || source->vectorB[2] != 0.0f) ? 1 : 0;
}

// Rebuilds the derived fields from the record and can run again on a definition in use, since the
// use count in flags is kept. The order matters: keys and vectors are filled first, then the
// values and flags computed from them. Without a record it changes nothing.
void BuildEmitterDefinition(EmitterDefinition& d) {
  if (d.record == nullptr) return;
  const EmitterDataRecord& r = *d.record;
  d.referenceA = r.referenceA.Get();
  d.referenceB = r.referenceB.Get();
  d.flags &= ~EmitterDefinition::kFlagVector4Computed;

  // Clears just the five record bits before setting them again, so the use count and the other
  // flags survive a rebuild.
  constexpr uint32_t kRecordFlagBits = 0x1Fu << EmitterDefinition::kFirstRecordFlag;
  d.flags = (d.flags & ~kRecordFlagBits) | RecordFlags(r);
  // Channel 0 comes from the lowest byte: a colour of 0x00FF8040 gives 0x40, 0x80, 0xFF and 0x00,
  // each times the key scale.
  for (int c = 0; c < 4; ++c) d.baseColour[c] = static_cast<float>((r.baseColour >> (8 * c)) & 0xFF) * EmitterDefinition::kKeyScale;

  // The table gives byte offsets into the record; params[2], the distance that emitter culling
  // reads, comes from offset 248.
  for (int p = 0; p < EmitterDefinition::kParameterCount; ++p) d.params[p] = r.FloatAt(kParameterOffsets[p]);
  BuildOptions(d, r);
  d.integers[0] = r.baseCount;
  d.integers[1] = r.eventTargets[0];
  d.integers[2] = r.eventTargets[1];

  for (int t = 0; t < EmitterDataRecord::kTrackCount; ++t) {
    EmitterTrack& track = d.tracks[t];
    const uint8_t* keys = r.Track(t).Get();
    // A track without keys becomes all zeros, which CopyKeys then reports as constant with value
    // 0.
    if (keys != nullptr) std::memcpy(track.keys, keys, sizeof track.keys);
    else std::memset(track.keys, 0, sizeof track.keys);
    CopyKeys(track.constant, track.constantValue, track.keys);
  }

  const uintptr_t points = Clamped(r.shapePointCount, EmitterDataRecord::kMostShapePoints, 1);
  // Cleared first so that entries past the stored count read as zero rather than as points from an
  // earlier build.
  std::memset(d.shapePoints, 0, sizeof d.shapePoints);
  for (uintptr_t i = 0; i < points && r.shapePoints.Get() != nullptr; ++i) {
    d.shapePoints[i].x = r.shapePoints.Get()[2 * i];
    d.shapePoints[i].y = r.shapePoints.Get()[2 * i + 1];
  }

  // Packed colours hold alpha in the top byte, then red, green, blue; channels run alpha,
  // red, green, blue.
  constexpr int kChannelShifts[4] = {24, 16, 8, 0};
  // Each gradient takes four channels in a row, so red of the second one is channel 1 * 4 + 1 = 5.
  // A packed key of 0x80FF4000 splits into alpha 0x80, red 0xFF, green 0x40 and blue 0.
  for (int g = 0; g < 2; ++g) {
    for (int c = 0; c < 4; ++c) {
      EmitterGradientChannel& channel = d.gradients[g * 4 + c];
      for (int k = 0; k < EmitterDataRecord::kGradientKeys; ++k)
        channel.keys[k] = static_cast<uint8_t>(r.gradients[g][k] >> kChannelShifts[c]);
      CopyKeys(channel.constant, channel.constantValue, channel.keys);
    }
  }

  for (int v = 0; v < EmitterDataRecord::kStoredVectors; ++v) {
    const float* stored = r.vectors[v];
    d.vectors[EmitterDataRecord::kStoredVectorNumbers[v]] = {stored[0], stored[1], stored[2], 0.0f};
  }
  // Converts in place, so it must follow the copy above and run once per build; 90 degrees become
  // about 1.571.
  for (int v : kRadianVectors) {
    Vector4& angles = d.vectors[v];
    angles = {angles.x * kDegreesToRadians, angles.y * kDegreesToRadians, angles.z * kDegreesToRadians, 0.0f};
  }
  // Receives the whole definition, so the call stands after the tracks and vectors have been
  // filled; it asks for the last track key.
  d.vectors[4] = GetScaledVector0(d, EmitterDataRecord::kTrackKeys - 1, 0.0f);

  for (int list = 0; list < 2; ++list) {
    const EmitterEventList& events = r.events[list];
    // A null entry pointer counts as no events whatever the stored count says, which keeps the
    // loop below from reading through it.
    const auto count = static_cast<int16_t>(events.entries.Get() == nullptr ? 0 : Clamped(events.count, EmitterDataRecord::kMostEvents, 1));
    d.eventCounts[list] = count;
    std::memset(d.events[list], 0, sizeof d.events[list]);
    for (int i = 0; i < count; ++i) d.events[list][i] = {events.entries.Get()[i].time, events.entries.Get()[i].value, {}};
  }

  const Vector4& v3 = d.vectors[3];
  // Both flags are cleared before being tested again, or a rebuild from another record could keep
  // a stale one.
  d.flags &= ~(EmitterDefinition::kFlagVector3NonZero | EmitterDefinition::kFlagTrack2Constant);
  if (v3.x != 0.0f || v3.y != 0.0f || v3.z != 0.0f) d.flags |= EmitterDefinition::kFlagVector3NonZero;
  if (d.tracks[2].constant != 0) d.flags |= EmitterDefinition::kFlagTrack2Constant;
  BuildScaleBlock(d.scaleBlock, r.scaleSource.Get());
}

// An id of 0 keeps the data id the definition already has. A null record is stored too, but the
// build then returns early and the earlier derived values remain.
void SetEmitterData(EmitterDefinition& definition, EmitterDataRecord* record, int32_t id) {
  if (id != 0) definition.dtpId = id;
  definition.record = record;
  BuildEmitterDefinition(definition);
}

// Runs once per use, not once per definition, so three uses of one definition count as 3. It reads
// the built options, so the definition must be built before the first call and still allocated at
// the last.
void CountEmitterDefinition(const EmitterDefinition& definition, int32_t delta) {
  switch (definition.options[3]) {
    case 0: g_counters.placementClass0 += delta; break;
    case 1: g_counters.placementClass1 += delta; break;
    default: g_counters.placementOther += delta; break;
  }
  if (IsKind6Or7(definition)) g_counters.kinds6And7 += delta;
}

EmitterDefinition* AcquireEmitterDefinition(EmitterDataRecord* record, int32_t dtpId) {
  uint32_t size = 0;
  // The resource's base and size are the bounds for every containment check below.
  const auto* resource = static_cast<const uint8_t*>(FindDTPData(static_cast<uint32_t>(dtpId), &size));
  if (record == nullptr || resource == nullptr) return nullptr;
  // Nothing of the record is read, not even its flags or its definition word, before the
  // record is known to lie inside the resource named with it.
  if (!SpanInsideSection(record, 1, sizeof *record, resource, size)) {
    ++g_counters.refused;
    Log("Effects: emitter record of data %d lies outside its effect set; no definition", dtpId);
    return nullptr;
  }
  // A record that is disabled or not allowed in a network game gives null without counting as
  // refused; that counter covers only records failing the containment checks.
  if ((record->flagsA & EmitterDataRecord::kEnabled) == 0) return nullptr;
  if (!GetEffectsNetwork().IsOffline() && (record->flagsA & EmitterDataRecord::kAllowedInNetworkGames) == 0) return nullptr;

  EmitterDefinition* definition = record->runtime.Get();
  if (definition == nullptr) {
    // The full pointer check runs only when a definition is built; later acquisitions reuse the
    // one stored in the record.
    if (!EmitterRecordLiesInside(*record, resource, size)) {
      ++g_counters.refused;
      Log("Effects: emitter record of data %d points outside its effect set; no definition", dtpId);
      return nullptr;
    }
    definition = static_cast<EmitterDefinition*>(GameHeap().AllocAligned(alignof(EmitterDefinition), sizeof(EmitterDefinition), kMemMisc));
    if (definition == nullptr) return nullptr;
    // Zeroing sets the use count and the previous link to 0 and null, which the list insertion and
    // the count below rely on.
    std::memset(static_cast<void*>(definition), 0, sizeof(EmitterDefinition));
    definition->next = g_counters.head;
    if (g_counters.head != nullptr) g_counters.head->previous = definition;
    g_counters.head = definition;
    if (++g_counters.live > g_counters.highWater) g_counters.highWater = g_counters.live;
    ++g_counters.built;
    record->runtime = definition;
    SetEmitterData(*definition, record, dtpId);
  } else if (definition->UseCount() >= EmitterDefinition::kMostUses) {
    return nullptr;
  }
  // The count is ORed in unshifted beside the flag bits, so the old count must be masked out first
  // and the new one must fit the mask.
  definition->flags = (definition->flags & ~EmitterDefinition::kUseCountMask) | (definition->UseCount() + 1);
  CountEmitterDefinition(*definition, 1);
  return definition;
}

// Undoes one successful acquire. After the last use the pointer is invalid for every holder.
void ReleaseEmitterDefinition(EmitterDefinition* definition) {
  if (definition == nullptr || definition->dtpId == 0) return;
  // Needs the definition's options, so it comes before the free.
  CountEmitterDefinition(*definition, -1);
  const uint32_t uses = (definition->UseCount() - 1) & EmitterDefinition::kUseCountMask;
  definition->flags = (definition->flags & ~EmitterDefinition::kUseCountMask) | uses;
  if (uses != 0) return;
  // The record lives inside the resource, so it is written only while that resource can still be
  // found; clearing its runtime pointer makes the next acquire build a new definition.
  if (FindDTPData(static_cast<uint32_t>(definition->dtpId)) != nullptr && definition->record != nullptr)
    definition->record->runtime = nullptr;
  definition->dtpId = 0;
  // With no previous entry this definition is the head, so the head moves on to the next one.
  if (definition->previous != nullptr) definition->previous->next = definition->next;
  else g_counters.head = definition->next;
  if (definition->next != nullptr) definition->next->previous = definition->previous;
  // Only the live count falls; the built total and the high-water mark keep their values for the
  // summary.
  --g_counters.live;
  GameHeap().Free(definition);
}

bool IsKind2Or3(const EmitterDefinition& definition) { return definition.Kind() == 2 || definition.Kind() == 3; }
bool IsKind6Or7(const EmitterDefinition& definition) { return definition.Kind() == 6 || definition.Kind() == 7; }
// List 1 gives the second stored target and any other number gives the first.
int32_t GetEventTarget(const EmitterDefinition& definition, int list) {
  return list == 1 ? definition.integers[2] : definition.integers[1];
}
// Reads bit 3 of the record byte for the second and bit 2 for the first; without a record the
// answer is false.
bool GetDataBit(const EmitterDefinition& definition, bool second) {
  return definition.record != nullptr && (definition.record->flagsH & (second ? 0x08 : 0x04)) != 0;
}
// Reads the record directly rather than the built options; a number outside 0 to 3 gives false.
bool GetDataFlag(const EmitterDefinition& definition, int n) {
  const EmitterDataRecord* r = definition.record;
  if (r == nullptr) return false;
  switch (n) {
    case 0: return (r->flagsB & 0x80) != 0;
    case 1: return (r->flagsC & 0x01) != 0;
    case 2: return (r->flagsC & 0x02) != 0;
    case 3: return (r->flagsI & 0x01) != 0;
    default: return false;
  }
}
bool HasData(const EmitterDefinition& definition) { return definition.record != nullptr; }
// Stricter than HasData: the data id must be positive and its resource must still be found, since
// the record pointer alone can outlast the resource.
bool IsLoaded(const EmitterDefinition& definition) {
  return definition.record != nullptr && definition.dtpId > 0 && FindDTPData(static_cast<uint32_t>(definition.dtpId)) != nullptr;
}

}  // namespace zyn
