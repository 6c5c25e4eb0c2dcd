#pragma once
// Writes an effect set as the effects system reads it: the set's head, its 852-byte emitter
// data records and, behind them, each record's tracks, scale-block source, shape points,
// particle event lists and 36-byte probe descriptors with their 16-byte surface entries, its
// 656-byte light definitions, its 12-byte wind
// sources with their 180-byte nodes and its 36-byte flash entries, every one reached through
// a relocated pointer word (the runtime word of each record is left 0).
//
//   packer::EffectEmitterSource flame;
//   flame.record.flagsA = zyn::EmitterDataRecord::kEnabled;
//   flame.tracks[4] = packer::ConstantTrack(255);
//   packer::ByteLayout set = packer::WriteEffectSet({.dtpId = 900, .emitters = {flame}});

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/world/emitters/EffectSetRecord.h"
#include "engine/world/emitters/FlashEntry.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/WindSources.h"

namespace packer {

using EmitterTrackKeys = std::array<uint8_t, zyn::EmitterDataRecord::kTrackKeys>;

/// A surface probe and the surface entries its hits choose from (its descriptor's count and
/// pointer words are written from them).
struct EffectProbeSource {
  zyn::ProbeDescriptor descriptor{};
  std::vector<zyn::SurfaceEntry> surfaces;
};

struct EffectEmitterSource {
  /// The record's plain fields; its pointer words are written from the arrays below.
  zyn::EmitterDataRecord record{};
  std::array<std::optional<EmitterTrackKeys>, zyn::EmitterDataRecord::kTrackCount> tracks;  ///< by track number
  std::optional<zyn::EmitterScaleSource> scaleSource;
  std::vector<std::array<float, 2>> shapePoints;
  std::array<std::vector<zyn::EmitterEventEntry>, 2> events;
  std::vector<EffectProbeSource> probes;  ///< the count comes from record.probeCount
  std::vector<zyn::ParticleSurfaceEntry> surfaces;  ///< the surface table of particle hits
};

using EffectLightBytes = std::array<uint8_t, zyn::EffectSetRecord::kLightDefinitionBytes>;

/// A light definition's authored values: how its light slides along its ray and the dynamic
/// light it makes (a point light lit in play, its falloff falling evenly to the edge).
struct EffectLightSource {
  uint8_t mode = 0;         ///< 0: a ray of `range` from marker A; 1: from marker A to marker B
  int16_t range = 0;        ///< 0 with mode 0: a standalone light at the marker
  int16_t markerA = 0;      ///< 0: the instance's place
  uint16_t markerB = 0;
  int8_t priority = 0;
  int16_t lifetime = -1;    ///< frames; -1 for ever
  int16_t fadeIn = 0;       ///< frames; positive starts it dark
  int16_t fadeOut = 0;
  float startRadius = 1.0f;
  uint16_t endRadius = 0;
  uint8_t startColour[3] = {255, 255, 255};
  uint8_t endColour[3] = {255, 255, 255};
  float intensity = 1.0f;
};

/// The 656 bytes of the definition: its fields, then the dynamic light's parameter block as
/// the light record's bytes from its disabled flag on.
EffectLightBytes WriteLightDefinition(const EffectLightSource& light);

struct EffectSetSource {
  uint8_t flags = 0;
  uint32_t dtpId = 0;
  std::vector<EffectEmitterSource> emitters;
  std::vector<EffectLightBytes> lights;
  std::vector<WindSourceContents> winds;
  std::vector<zyn::FlashEntry> flashes;
};

/// An effect resource: what an FX instance of its id plays, a fragment command list (16-bit
/// words; the end word is added as it is written) behind an 8-byte head whose playing set is
/// the caller's.
struct EffectResourceSource {
  uint32_t dtpId = 0;
  std::vector<uint16_t> commands;
};

/// Sixteen keys of one value.
EmitterTrackKeys ConstantTrack(uint8_t key);
/// The record's float at a record offset of the float block (60 ... 268).
float& RecordFloat(zyn::EmitterDataRecord& record, uint32_t offset);

/// The set at the layout's start, its arrays behind it.
ByteLayout WriteEffectSet(const EffectSetSource& set);
/// The resource's head at the layout's start, its command list behind it.
ByteLayout WriteEffectResource(const EffectResourceSource& resource);

}  // namespace packer
