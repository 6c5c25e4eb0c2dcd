#pragma once
// The authored emitter as an effect set stores it: the 852-byte emitter data record, with
// the 60-byte scale-block source it may point at and the 8-byte entries of its particle
// event lists. Pointer words are relocated at load and hold addresses inside the effect set
// that holds the record; the first emitter made from a record caches its shared runtime
// definition in the record's runtime word.
//
//   const auto* record = reinterpret_cast<const zyn::EmitterDataRecord*>(bytes + offset);
//   if ((record->flagsA & zyn::EmitterDataRecord::kEnabled) == 0) ...   // never yields a definition

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/world/emitters/ProbeDescriptor.h"
#include "engine/world/emitters/SurfaceHit.h"

namespace zyn {

struct EmitterDefinition;

/// A scale block as authored (found in emitter data; level logic pushes them onto instances).
struct EmitterScaleSource {
  uint8_t unread0[4];
  float scales[5];   // +4
  float vectorA[3];  // +24
  float vectorB[3];  // +36
  uint8_t enabled;   // +48
  uint8_t unread49[5];
  uint16_t key;    // +54, matched when an instance's blocks are searched
  uint8_t flags;   // +56, bit 0 copied into the built block
  uint8_t unread57[3];
};
static_assert(sizeof(EmitterScaleSource) == 60);
static_assert(offsetof(EmitterScaleSource, scales) == 4 && offsetof(EmitterScaleSource, vectorA) == 24);
static_assert(offsetof(EmitterScaleSource, vectorB) == 36 && offsetof(EmitterScaleSource, enabled) == 48);
static_assert(offsetof(EmitterScaleSource, key) == 54 && offsetof(EmitterScaleSource, flags) == 56);

/// One particle event: the normalised age it fires at and its value.
struct EmitterEventEntry {
  float time;
  float value;
};
static_assert(sizeof(EmitterEventEntry) == 8);

/// A particle event list as the record holds it.
struct EmitterEventList {
  int32_t count;
  Ptr32<const EmitterEventEntry> entries;
};
static_assert(sizeof(EmitterEventList) == 8);

struct EmitterDataRecord {
  /// flags A.
  static constexpr uint8_t kEnabled = 0x01;
  static constexpr uint8_t kAllowedInNetworkGames = 0x02;
  /// Counts of the record's arrays and the most of each the definition keeps.
  static constexpr int kTrackCount = 26;
  static constexpr int kTrackKeys = 16;
  static constexpr int kGradientKeys = 32;
  static constexpr int kStoredVectors = 10;
  static constexpr int kMostShapePoints = 64;
  static constexpr int kMostEvents = 32;
  static constexpr int kMostProbes = 8;
  /// The stored vectors in record order, as vector numbers of the definition.
  static constexpr int kStoredVectorNumbers[kStoredVectors] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 3};
  /// The record offsets of tracks 0-25.
  static constexpr uint16_t kTrackOffsets[kTrackCount] = {412, 416, 440, 420, 424, 428, 432, 436, 484,
                                                          448, 460, 464, 456, 488, 492, 496, 444, 452,
                                                          468, 472, 476, 480, 500, 504, 508, 512};

  uint8_t unread0[36];
  uint8_t flagsA;  // +36
  uint8_t flagsB;  // +37
  uint8_t flagsC;  // +38
  uint8_t flagsD;  // +39
  uint8_t flagsE;  // +40
  uint8_t flagsF;  // +41
  uint8_t flagsG;  // +42
  uint8_t flagsH;  // +43
  uint8_t flagsI;  // +44
  uint8_t unread45[7];
  uint8_t collisionBits;  // +52
  uint8_t kindBits;       // +53
  int16_t masterLimit;    // +54
  uint8_t modeBits;       // +56
  uint8_t unread57;
  uint16_t hookValue;  // +58
  float floats[53];    // +60 ... +268
  int32_t baseCount;   // +272
  uint8_t randomExtraCount;  // +276
  uint8_t unread277[3];
  uint8_t sheetColumns;  // +280
  uint8_t sheetRows;     // +281
  uint8_t firstFrame;    // +282, 1-based, 0 = none
  uint8_t lastFrame;     // +283, 1-based, 0 = none
  uint8_t mostResponses;     // +284
  uint8_t collisionInterval; // +285
  uint8_t unread286[2];
  float vectors[kStoredVectors][3];  // +288
  uint32_t baseColour;               // +408, bytes red, green, blue, alpha
  Ptr32<const uint8_t> tracks[kTrackCount];  // +412, in offset order (see kTrackOffsets)
  Ptr32<const void> referenceA;  // +516
  Ptr32<const void> referenceB;  // +520
  int32_t eventTargets[2];       // +524
  uint8_t unread532[8];
  Ptr32<EmitterDefinition> runtime;            // +540, written at run time
  Ptr32<const EmitterScaleSource> scaleSource;  // +544
  /// The sound resource a hit of the record's particles or probes plays (a layout of this
  /// program's own, in a free word; 0 none).
  uint32_t impactSound;  // +548
  uint32_t gradients[2][kGradientKeys];  // +552
  int32_t shapePointCount;               // +808
  Ptr32<const float> shapePoints;        // +812, pairs of floats
  EmitterEventList events[2];            // +816
  uint8_t option35;  // +832
  uint8_t flag22;    // +833
  uint8_t unread834[2];
  uint8_t probeCount;  // +836
  uint8_t unread837[3];
  Ptr32<const ProbeDescriptor> probes;  // +840
  /// The surface table of particle hits (a layout of this program's own, in the record's
  /// last free words): the entry count and the 8-byte entries.
  uint16_t surfaceCount;  // +844
  uint8_t unread846[2];
  Ptr32<const ParticleSurfaceEntry> surfaces;  // +848

  /// The float at a record offset of the float block (60 ... 268).
  float FloatAt(uint32_t offset) const { return floats[(offset - kFloatsOffset) / 4]; }
  /// The track pointer of track `track` (0-25).
  Ptr32<const uint8_t> Track(int track) const { return tracks[(kTrackOffsets[track] - kTracksOffset) / 4]; }

  static constexpr uint32_t kFloatsOffset = 60;
  static constexpr uint32_t kTracksOffset = 412;
};
static_assert(sizeof(EmitterDataRecord) == 852);
static_assert(offsetof(EmitterDataRecord, flagsA) == 36 && offsetof(EmitterDataRecord, flagsI) == 44);
static_assert(offsetof(EmitterDataRecord, collisionBits) == 52 && offsetof(EmitterDataRecord, masterLimit) == 54);
static_assert(offsetof(EmitterDataRecord, modeBits) == 56 && offsetof(EmitterDataRecord, hookValue) == 58);
static_assert(offsetof(EmitterDataRecord, floats) == EmitterDataRecord::kFloatsOffset);
static_assert(offsetof(EmitterDataRecord, baseCount) == 272 && offsetof(EmitterDataRecord, randomExtraCount) == 276);
static_assert(offsetof(EmitterDataRecord, sheetColumns) == 280 && offsetof(EmitterDataRecord, lastFrame) == 283);
static_assert(offsetof(EmitterDataRecord, vectors) == 288 && offsetof(EmitterDataRecord, baseColour) == 408);
static_assert(offsetof(EmitterDataRecord, tracks) == EmitterDataRecord::kTracksOffset);
static_assert(offsetof(EmitterDataRecord, referenceA) == 516 && offsetof(EmitterDataRecord, eventTargets) == 524);
static_assert(offsetof(EmitterDataRecord, runtime) == 540 && offsetof(EmitterDataRecord, scaleSource) == 544);
static_assert(offsetof(EmitterDataRecord, impactSound) == 548);
static_assert(offsetof(EmitterDataRecord, gradients) == 552 && offsetof(EmitterDataRecord, shapePointCount) == 808);
static_assert(offsetof(EmitterDataRecord, shapePoints) == 812 && offsetof(EmitterDataRecord, events) == 816);
static_assert(offsetof(EmitterDataRecord, option35) == 832 && offsetof(EmitterDataRecord, flag22) == 833);
static_assert(offsetof(EmitterDataRecord, probeCount) == 836 && offsetof(EmitterDataRecord, probes) == 840);
static_assert(offsetof(EmitterDataRecord, surfaceCount) == 844 && offsetof(EmitterDataRecord, surfaces) == 848);

}  // namespace zyn
